/*
 * Checks that a language pack is either usable as a whole or refused, and that start-up copes with
 * both. A pack is a Qt resource file: IsSoundResourceFile judges its bytes,
 * IsCompleteResourceSource judges whether the program could run from its contents, and
 * OpenLanguagePack returns a source or nothing. StartLanguage looks for packs beside the
 * executable and stays with the built-in Japanese when the wanted one is absent or damaged. The
 * source in force and Qt's translation are shared by the whole process, so tests that change them
 * have to put them back.
 */
#include "c_locale.h"
#include "fifo_watch.h"
#include "language_pack.h"
#include "language_startup.h"
#include "qt_translation.h"
#include "rcc_layout.h"
#include "resource_ids.h"
#include "shell_test_support.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <random>

using namespace fondix::language;
using fondix::platform::CResourceSource;
namespace res = fondix::res;

TEST(LanguagePack, BothBuiltPacksOpenWithTheirOwnTexts) {
    const struct {
        const char* code;
        const char* english;
        const char* caption;
    } packs[] = {{"ENU", "English", "About"}, {"CHS", "英语", "关于"}};
    for (const auto& pack : packs) {
        const auto source = OpenLanguagePack(shell_test::BuiltPack(pack.code));
        ASSERT_TRUE(source) << pack.code;
        // Each pack words this string differently, so two packs swapped by mistake would be
        // noticed.
        EXPECT_EQ(source->String(res::StrEnglish), QString::fromUtf8(pack.english));
        EXPECT_EQ(source->LoadDialogTemplate(res::DialogAbout)->caption,
                  QString::fromUtf8(pack.caption));
        EXPECT_FALSE(source->LoadIcon(res::IconApp).isNull());
        EXPECT_TRUE(source->LoadCursor(res::CursorHand));
        // The address strings are not translated.
        EXPECT_EQ(source->String(res::StrOnlineHelpAddress),
                  CResourceSource::Current().String(res::StrOnlineHelpAddress));
    }
}

TEST(LanguagePack, EveryTranslationKeepsThePlaceholdersOfTheJapaneseText) {
    // A translated format with another set of placeholders would show wrong numbers.
    const auto placeholders = [](const QString& text) {
        QStringList found;
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text[i] == u'%') {
                qsizetype end = i + 1;
                while (end < text.size() && (text[end].isDigit())) {
                    ++end;
                }
                found << text.mid(i, end - i + 1);
                i = end;
            }
        }
        return found;
    };
    const CResourceSource& japanese = CResourceSource::Current();
    for (const char* code : {"ENU", "CHS"}) {
        const auto pack = OpenLanguagePack(shell_test::BuiltPack(code));
        ASSERT_TRUE(pack);
        for (int id = res::FirstString; id <= res::LastString; ++id) {
            EXPECT_EQ(placeholders(pack->String(id)), placeholders(japanese.String(id)))
                << code << " string " << id;
            // A menu text marks its shortcut letter with &, so a lost or doubled sign shows as a
            // different count.
            EXPECT_EQ(pack->String(id).count(u'&'), japanese.String(id).count(u'&'))
                << code << " string " << id << " keeps its menu mnemonic";
        }
    }
}

TEST(LanguagePack, NoStrictPrefixOfAPackPassesTheLayoutCheck) {
    const QByteArray whole = shell_test::ReadWhole(shell_test::BuiltPack("ENU"));
    // A pack that could not be read would come back empty, and the loop below would then pass
    // without checking anything.
    ASSERT_GT(whole.size(), 1000);
    // Without this, a check that refuses everything would pass the loop.
    EXPECT_TRUE(IsSoundResourceFile(whole));
    // Cuts the pack at each length from 0 to one byte short. The view saves a copy per length, and
    // ASSERT stops at the first failure instead of reporting thousands.
    for (qsizetype size = 0; size < whole.size(); ++size) {
        ASSERT_FALSE(IsSoundResourceFile(QByteArrayView(whole).first(size))) << size;
    }
}

TEST(LanguagePack, DamagedPacksDoNotOpen) {
    QTemporaryDir dir;
    const QByteArray whole = shell_test::ReadWhole(shell_test::BuiltPack("CHS"));
    // A fixed seed makes the same garbage in each run, so a failure can be repeated.
    std::mt19937 random(20240611);
    QByteArray garbage(4096, '\0');
    for (char& byte : garbage) {
        byte = static_cast<char>(random());
    }
    QByteArray lying = whole; // a header whose tree lies past the end of the file
    // The tree's offset is kept in bytes 8 to 11, highest byte first, so 0x7f at its top puts the
    // tree at 2130706432 or beyond.
    lying[8] = '\x7f';
    const struct {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"empty", {}},
        {"truncated by half", whole.first(whole.size() / 2)},
        {"truncated by one byte", whole.first(whole.size() - 1)},
        {"garbage", garbage},
        {"garbage after the magic", "qres" + garbage},
        {"tree past the end", lying},
        {"a text file", "101\tHello\n"},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".rcc"));
        ASSERT_TRUE(shell_test::WriteWhole(path, c.data));
        EXPECT_FALSE(OpenLanguagePack(path)) << c.name;
    }
    EXPECT_FALSE(OpenLanguagePack(dir.filePath(QStringLiteral("missing.rcc"))));
    EXPECT_FALSE(OpenLanguagePack(dir.path())); // a folder of that name
}

TEST(LanguagePack, RandomlyDamagedPacksOpenOnlyWhenComplete) {
    // Bytes changed anywhere: the check may let a pack through whose damage is only in its
    // texts, but never one the program could not use, and nothing may read out of bounds.
    QTemporaryDir dir;
    const QByteArray whole = shell_test::ReadWhole(shell_test::BuiltPack("ENU"));
    std::mt19937 random(7);
    // The three hits may land on the same byte or write the value already there, so a round can
    // leave a pack intact. That is why opening is allowed, and what is demanded is that an opened
    // pack is complete.
    for (int round = 0; round < 150; ++round) {
        QByteArray damaged = whole;
        for (int hit = 0; hit < 3; ++hit) {
            damaged[random() % damaged.size()] = static_cast<char>(random());
        }
        const QString path = dir.filePath(QStringLiteral("pack%1.rcc").arg(round));
        ASSERT_TRUE(shell_test::WriteWhole(path, damaged));
        if (const auto source = OpenLanguagePack(path)) {
            EXPECT_TRUE(IsCompleteResourceSource(*source)) << round;
        }
    }
}

TEST(LanguagePack, APackWithoutTheMainDialogDoesNotOpen) {
    // Strings and the About box only: the program could not build its window from it.
    EXPECT_FALSE(OpenLanguagePack(QStringLiteral(FONDIX_INCOMPLETE_PACK)));
    // The two ends of the completeness check: a root with nothing below it fails, and the built-in
    // resources, the fallback for a refused pack, pass.
    EXPECT_FALSE(IsCompleteResourceSource(CResourceSource(QStringLiteral(":/nothing/here"))));
    EXPECT_TRUE(IsCompleteResourceSource(CResourceSource::Current()));
}

namespace {

// An executable's folder with copies of the real packs, or damaged ones.
class StartLanguageTest : public ::testing::Test {
protected:
    // No such file is made: the path serves to find the packs, whose names add the code and ".rcc"
    // to it, as in fondix64ENU.rcc.
    QString Executable() const { return Dir.filePath(QStringLiteral("fondix64")); }
    void PutPack(const char* code, const QByteArray& data) {
        ASSERT_TRUE(shell_test::WriteWhole(
            Dir.filePath(QStringLiteral("fondix64") + QLatin1String(code) + QStringLiteral(".rcc")),
            data));
    }
    QTemporaryDir Dir;
    // Declared after Dir and so destroyed before it: the pack is out of force by the time its file
    // is deleted.
    shell_test::RestoreBuiltInSource Restore;
};

} // namespace

TEST_F(StartLanguageTest, StoredEnglishWithThePackShowsEnglish) {
    PutPack("ENU", shell_test::ReadWhole(shell_test::BuiltPack("ENU")));
    // Stored codes match in any case: "Enu" finds fondix64ENU.rcc, and the decision keeps the
    // spelling that was stored.
    const StartupDecision d = StartLanguage(Executable(), QStringLiteral("Enu"));
    EXPECT_EQ(d.languageCode, u"Enu");
    EXPECT_EQ(CResourceSource::Current().String(res::StrStart), u"Start");
    EXPECT_FALSE(d.helpFileFound);
}

TEST_F(StartLanguageTest, TruncatedOrGarbagePackStartsInJapanese) {
    const QByteArray real = shell_test::ReadWhole(shell_test::BuiltPack("ENU"));
    // The first piece still begins like a real pack and breaks off after three quarters; the
    // second is wrong from its first byte.
    for (const QByteArray& data : {real.first(real.size() * 3 / 4), QByteArray(9000, '\xA5')}) {
        PutPack("ENU", data);
        const StartupDecision d = StartLanguage(Executable(), QStringLiteral("ENU"));
        // Found means that the file is there, not that it can be used; the refusal shows in the
        // empty languageCode.
        EXPECT_TRUE(d.englishPackFound);
        EXPECT_EQ(d.languageCode, u"");
        EXPECT_EQ(CResourceSource::Current().Root(),
                  QString::fromLatin1(CResourceSource::BuiltInRoot));
        EXPECT_EQ(CResourceSource::Current().String(res::StrStart), u"スタート");
    }
}

TEST_F(StartLanguageTest, QtsOwnTextsFollowTheLanguageOfTheResources) {
    // Asks Qt afresh at each call. translate() returns the source text when no translator knows
    // it, so "Cancel" stands for English and for no translation alike.
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    StartLanguage(Executable(), QString()); // no pack beside it: Japanese
    EXPECT_NE(cancel(), u"Cancel");
    PutPack("ENU", shell_test::ReadWhole(shell_test::BuiltPack("ENU")));
    StartLanguage(Executable(), QStringLiteral("ENU"));
    EXPECT_EQ(cancel(), u"Cancel");
    PutPack("CHS", shell_test::ReadWhole(shell_test::BuiltPack("CHS")));
    StartLanguage(Executable(), QStringLiteral("CHS"));
    const QString chinese = cancel();
    StartLanguage(Executable(), QStringLiteral("JPN")); // no such choice: not Chinese any more
    EXPECT_NE(chinese, u"Cancel");
    EXPECT_NE(chinese, cancel());
    // The translator belongs to the application and not to the fixture, so it is taken off here
    // before other tests run.
    InstallQtTranslation(QString());
}

TEST_F(StartLanguageTest, FifosInThePlaceOfThePacksAndTheHelpCountAsMissing) {
    // Opened for reading, a FIFO would hold start-up until something wrote to it.
    FifoWatch english(Dir.filePath(QStringLiteral("fondix64ENU.rcc")));
    FifoWatch chinese(Dir.filePath(QStringLiteral("fondix64CHS.rcc")));
    FifoWatch help(Dir.filePath(QStringLiteral("Fondix.html")));
    // A FIFO that could not be made would also count as missing, and the test would prove nothing.
    ASSERT_TRUE(english.Made() && chinese.Made() && help.Made());
    for (const char* stored : {"ENU", "CHS"}) {
        SCOPED_TRACE(stored);
        const StartupDecision d = StartLanguage(Executable(), QString::fromLatin1(stored));
        EXPECT_FALSE(d.englishPackFound);
        EXPECT_FALSE(d.chinesePackFound);
        EXPECT_FALSE(d.helpFileFound);
        EXPECT_EQ(d.languageCode, u"");
        EXPECT_EQ(CResourceSource::Current().String(res::StrStart), u"スタート");
    }
    // Asked directly too, since StartLanguage may pass over a FIFO before it ever gets as far as
    // opening the pack.
    EXPECT_FALSE(OpenLanguagePack(Dir.filePath(QStringLiteral("fondix64ENU.rcc"))));
    EXPECT_FALSE(english.ReaderSeen());
    EXPECT_FALSE(chinese.ReaderSeen());
    EXPECT_FALSE(help.ReaderSeen());
}

TEST(CLocale, LanguagesMapToTheirLocaleOrFallBackWithoutFailing) {
    const QString english = SetCLocale(QStringLiteral("enu"));
    EXPECT_FALSE(english.isEmpty());
    // Which locales are installed depends on the machine, so a fallback such as C.UTF-8 is
    // accepted beside one of the language itself.
    EXPECT_TRUE(english.startsWith(u"en_") || english.startsWith(u"C.")) << english.toStdString();
    const QString chinese = SetCLocale(QStringLiteral("CHS"));
    EXPECT_TRUE(chinese.startsWith(u"zh_") || chinese.startsWith(u"C.")) << chinese.toStdString();
    const QString userDefault = SetCLocale(QString());
    EXPECT_FALSE(userDefault.isEmpty());
    // An unknown code ends at the same locale as an empty one, the user's default, and not at the
    // Chinese set before.
    EXPECT_EQ(SetCLocale(QStringLiteral("XYZ")), userDefault);
}
