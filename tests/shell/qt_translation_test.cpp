// Qt's own texts in the language in force: the buttons of the real message boxes.
#include "desktop_open.h"
#include "help_commands.h"
#include "language_pack.h"
#include "message_box.h"
#include "modal_box_watch.h"
#include "qt_translation.h"
#include "resource_ids.h"
#include "shell_test_support.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace fondix;
namespace res = fondix::res;

namespace {

// The texts of the buttons by role of the first message box that show() brings up, without
// their mnemonics; the box is closed with its escape button (Cancel).
std::map<QMessageBox::ButtonRole, QString> ButtonsOf(const std::function<void()>& show) {
    std::map<QMessageBox::ButtonRole, QString> buttons;
    LookAtModalBox(show, [&](QMessageBox& box) {
        for (QAbstractButton* button : box.buttons()) {
            buttons[box.buttonRole(button)] = button->text().remove(u'&');
        }
    });
    return buttons;
}

// The words the help question (message 139) quotes for its Yes and No buttons.
QStringList QuotedAnswers() {
    const QString question = platform::LoadResourceString(res::StrAskHelpKind);
    QStringList words;
    static const QRegularExpression quoted(QStringLiteral("[「“\"]([^」”\"]+)[」”\"]"));
    for (const QRegularExpressionMatch& match : quoted.globalMatch(question)) {
        words << match.captured(1);
    }
    return words;
}

class QtTranslation : public ::testing::Test {
protected:
    ~QtTranslation() override { language::InstallQtTranslation(QString()); }
    shell_test::RestoreBuiltInSource Restore;
    // Nothing is opened should a box be answered otherwise.
    platform::ScopedDesktopOpenHook Desktop{[](const QUrl&) { return true; }};
};

} // namespace

TEST_F(QtTranslation, MessageBoxButtonsSpeakTheLanguageInForce) {
    const struct {
        const char* pack; // null: the built-in Japanese
        const char* qtLanguage;
        bool english;
    } languages[] = {{nullptr, "ja", false}, {"ENU", "", true}, {"CHS", "zh_CN", false}};
    for (const auto& l : languages) {
        SCOPED_TRACE(l.pack == nullptr ? "ja" : l.pack);
        if (l.pack != nullptr) {
            const auto pack = language::OpenLanguagePack(shell_test::BuiltPack(l.pack));
            ASSERT_TRUE(pack);
            platform::CResourceSource::SetCurrent(*pack);
        }
        ASSERT_TRUE(language::InstallQtTranslation(QString::fromLatin1(l.qtLanguage)));

        // The help question names its buttons in its text: the buttons must say the same.
        const QStringList answers = QuotedAnswers();
        ASSERT_EQ(answers.size(), 2) << answers.join(u',').toStdString();
        auto help = ButtonsOf([] { help::AskForHelp(true, QStringLiteral("/nowhere/fondix64")); });
        ASSERT_EQ(help.size(), 3u);
        EXPECT_TRUE(help[QMessageBox::YesRole].startsWith(answers[0]))
            << help[QMessageBox::YesRole].toStdString();
        EXPECT_TRUE(help[QMessageBox::NoRole].startsWith(answers[1]))
            << help[QMessageBox::NoRole].toStdString();
        EXPECT_EQ(help[QMessageBox::RejectRole] == u"Cancel", l.english)
            << help[QMessageBox::RejectRole].toStdString();

        // The language-switch question: OK and Cancel.
        auto question = ButtonsOf([] {
            platform::AppMessageBox(QStringLiteral("?"),
                                    platform::MB_ICONINFORMATION | platform::MB_OKCANCEL);
        });
        ASSERT_EQ(question.size(), 2u);
        EXPECT_EQ(question[QMessageBox::RejectRole] == u"Cancel", l.english);
        EXPECT_EQ(question[QMessageBox::RejectRole], help[QMessageBox::RejectRole]);
        platform::CResourceSource::SetCurrent(
            platform::CResourceSource(platform::CResourceSource::BuiltInRoot));
    }
}

TEST_F(QtTranslation, AMissingTranslationLeavesQtsEnglishQuietly) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    EXPECT_FALSE(language::InstallQtTranslation(QStringLiteral("ja"), empty.path()));
    auto buttons = ButtonsOf([] { platform::AppMessageBox(QStringLiteral("?"), platform::MB_OK); });
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons.begin()->second, u"OK");
    // A translation in force goes when another cannot be had.
    ASSERT_TRUE(language::InstallQtTranslation(QStringLiteral("zh_CN")));
    EXPECT_FALSE(language::InstallQtTranslation(QStringLiteral("ja"), empty.path()));
    buttons = ButtonsOf([] { platform::AppMessageBox(QStringLiteral("?"), platform::MB_OK); });
    EXPECT_EQ(buttons.begin()->second, u"OK");
}
