/*
 * Feeds DecideStartup invented facts and checks what it decides, without touching the disk. Decide
 * turns a StartupCase into StartupFacts, whose two callbacks answer from the case's sets of
 * present and damaged files. The first test runs a table of stored values, interface languages and
 * files, and the next two watch which packs get opened. The last test calls InterfaceLanguagePack
 * directly with lists of languages.
 */
#include "interface_language.h"
#include "startup_decision.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace fondix::language;

namespace {

// Ends in a slash because file names are appended as they are. It must stay above the paths built
// from it, since these constants are initialised in order of definition.
const QString Dir = QStringLiteral("/opt/fondix/");
const QString Help = Dir + QStringLiteral("Fondix.html");
const QString Enu = Dir + QStringLiteral("fondix64ENU.rcc");
const QString Chs = Dir + QStringLiteral("fondix64CHS.rcc");
const QStringList Japanese{QStringLiteral("ja-JP"), QStringLiteral("ja")};
const QStringList English{QStringLiteral("en-GB")};

// The rows fill this by position, so a field added or moved in the middle shifts the values after
// it. An empty pack means the built-in Japanese resources.
struct StartupCase {
    const char* name;
    QString stored;
    QStringList uiLanguages;
    std::set<QString> files;   // files beside the executable
    std::set<QString> damaged; // packs that exist but do not open
    // Expected:
    QString pack;
    // The stored value in its own spelling ("enu" stays "enu"), and empty when the pack was chosen
    // by the interface language or there is none.
    QString languageCode;
    // The same code in capitals, "enu" giving "ENU"; empty whenever languageCode is.
    QString cLocale;
};

StartupDecision Decide(const StartupCase& c, const QString& exe, std::vector<QString>* asked) {
    // The callbacks hold references to the case, so the facts must not outlive this call.
    StartupFacts facts{
        exe,
        [&](const QString& path) { return c.files.count(path) != 0; },
        c.stored,
        c.uiLanguages,
        [&, asked](const QString& path) {
            // A pack's presence has to be asked before it is opened; this check runs in every test
            // that goes through Decide.
            EXPECT_TRUE(c.files.count(path)) << "opened a pack that is not there";
            // Noted before the result is known, so a damaged pack counts as opened too.
            if (asked) {
                asked->push_back(path);
            }
            return c.damaged.count(path) == 0;
        },
    };
    return DecideStartup(facts);
}

} // namespace

TEST(StartupDecision, ChoosesThePackTheLanguageCodeAndTheLocale) {
    const std::set<QString> all{Help, Enu, Chs};
    // A stored code that cannot be used gives way to the interface language: CHS with a damaged
    // pack yields the English pack under an English interface, and ENU with a damaged pack yields
    // none under a Japanese one. Letter case is ignored, blanks are not.
    const StartupCase cases[] = {
        {"no stored value", {}, Japanese, all, {}, {}, {}, {}},
        {"stored enu in another letter case", "enu", Japanese, all, {}, Enu, "enu", "ENU"},
        {"stored Chs", "Chs", Japanese, all, {}, Chs, "Chs", "CHS"},
        {"stored ENU without its pack", "ENU", Japanese, {Help, Chs}, {}, {}, {}, {}},
        {"stored ENU with a damaged pack", "ENU", Japanese, all, {Enu}, {}, {}, {}},
        {"unknown value", "FRA", Japanese, all, {}, {}, {}, {}},
        {"a code with blanks", " ENU", Japanese, all, {}, {}, {}, {}},
        {"english interface, no stored value", {}, English, all, {}, Enu, {}, {}},
        {"english interface, no pack", {}, English, {Chs}, {}, {}, {}, {}},
        {"english interface, stored CHS", "CHS", English, all, {}, Chs, "CHS", "CHS"},
        {"english interface, stored JPN", "JPN", English, all, {}, Enu, {}, {}},
        {"english interface, stored CHS, damaged", "CHS", English, all, {Chs}, Enu, {}, {}},
        {"chinese interface", {}, {"zh-CN"}, all, {}, Chs, {}, {}},
    };
    for (const StartupCase& c : cases) {
        const StartupDecision d = Decide(c, Dir + QStringLiteral("fondix64"), nullptr);
        EXPECT_EQ(d.resourcePack, c.pack) << c.name;
        EXPECT_EQ(d.languageCode, c.languageCode) << c.name;
        EXPECT_EQ(d.cLocaleCode, c.cLocale) << c.name;
        // Qt speaks the language of the pack in force, Japanese without one.
        const QString qtLanguage =
            c.pack == Enu ? QString()
                          : (c.pack == Chs ? QStringLiteral("zh_CN") : QStringLiteral("ja"));
        EXPECT_EQ(d.qtLanguage, qtLanguage) << c.name;
        EXPECT_EQ(d.helpFileFound, c.files.count(Help) != 0) << c.name;
        // Found means present, not usable: the damaged ENU row expects true here and still an
        // empty resourcePack.
        EXPECT_EQ(d.englishPackFound, c.files.count(Enu) != 0) << c.name;
        EXPECT_EQ(d.chinesePackFound, c.files.count(Chs) != 0) << c.name;
    }
}

TEST(StartupDecision, AnotherExecutableNameLooksForItsOwnPacksButTheSameHelpFile) {
    const QString otherEnu = Dir + QStringLiteral("puzzlesENU.rcc");
    // Both English packs are present, so taking fondix64ENU.rcc instead of puzzlesENU.rcc would
    // show. The extension .bin is dropped before the code is added.
    const StartupCase c{"renamed", "ENU", Japanese, {Help, Enu, otherEnu}, {}, {}, {}, {}};
    std::vector<QString> opened;
    const StartupDecision d = Decide(c, Dir + QStringLiteral("puzzles.bin"), &opened);
    EXPECT_TRUE(d.helpFileFound);
    EXPECT_TRUE(d.englishPackFound);
    EXPECT_FALSE(d.chinesePackFound);
    EXPECT_EQ(d.resourcePack, otherEnu);
    EXPECT_EQ(d.languageCode, u"ENU");
    EXPECT_EQ(opened, std::vector<QString>{otherEnu});
}

TEST(StartupDecision, OpensNoPackWhenNothingAsksForOne) {
    const StartupCase c{"japanese", {}, Japanese, {Help, Enu, Chs}, {}, {}, {}, {}};
    std::vector<QString> opened;
    Decide(c, Dir + QStringLiteral("fondix64"), &opened);
    EXPECT_TRUE(opened.empty());
}

TEST(InterfaceLanguage, TheFirstLanguageTheProgramHasDecides) {
    // An empty pack stands both for Japanese and for no match. German is passed over in {"de-DE",
    // "en-GB"} and English gives ENU, while {"ja-JP", "en-US"} stops at Japanese.
    const struct {
        QStringList languages;
        const char* pack;
    } cases[] = {
        {{"ja-JP", "ja"}, ""},
        {{"ja-JP", "en-US"}, ""}, // Japanese is built in
        {{"en-US"}, "ENU"},
        {{"en-AU", "ja"}, "ENU"},
        {{"de-DE", "en-GB"}, "ENU"},
        {{"fr-FR", "de"}, ""},
        {{"zh-CN"}, "CHS"},
        {{"zh"}, "CHS"},
        {{"zh-Hans-SG"}, "CHS"},
        {{"zh-TW", "en"}, "ENU"}, // traditional Chinese is not offered
        {{"zh-HK"}, ""},
        {{}, ""},
        {{"C"}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InterfaceLanguagePack(c.languages), QLatin1String(c.pack))
            << c.languages.join(u',').toStdString();
    }
}
