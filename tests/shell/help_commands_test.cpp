#include "desktop_open.h"
#include "format_text.h"
#include "help_commands.h"
#include "message_box.h"
#include "open_with_shell.h"
#include "resource_ids.h"
#include "shell_test_support.h"

#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <vector>

using namespace fondix::help;
using namespace fondix::platform;
namespace res = fondix::res;

namespace {

// An executable's folder with the help document, message boxes answered from a list, and the
// desktop's handler replaced by a recorder.
class HelpTest : public ::testing::Test {
protected:
    HelpTest() { EXPECT_TRUE(shell_test::WriteWhole(HelpFile(), "<html></html>")); }
    QString Executable() const { return Dir.filePath(QStringLiteral("fondix64")); }
    QString HelpFile() const { return Dir.filePath(QStringLiteral("Fondix.html")); }
    static QString Text(int id) { return LoadResourceString(id); }

    QTemporaryDir Dir;
    std::deque<int> Answers;
    std::vector<MessageBoxRequest> Asked;
    ScopedMessageBoxHook Boxes{[this](const MessageBoxRequest& request) {
        Asked.push_back(request);
        EXPECT_FALSE(Answers.empty()) << "unexpected box: " << request.text.toStdString();
        const int answer = Answers.empty() ? IDCANCEL : Answers.front();
        if (!Answers.empty()) {
            Answers.pop_front();
        }
        return answer;
    }};
    bool DesktopSucceeds = true;
    std::vector<QUrl> Opened;
    ScopedDesktopOpenHook Desktop{[this](const QUrl& url) {
        Opened.push_back(url);
        return DesktopSucceeds;
    }};
};

} // namespace

TEST_F(HelpTest, TheHelpCommandAsksWhichHelpAndOpensTheAnswer) {
    const QUrl local = QUrl::fromLocalFile(HelpFile());
    const QUrl online(Text(res::StrOnlineHelpAddress));
    const struct {
        bool helpFileFound;
        int answer;
        int askedId;
        unsigned style;
        std::vector<QUrl> opened;
    } cases[] = {
        {true, IDYES, res::StrAskHelpKind, MB_ICONINFORMATION | MB_YESNOCANCEL, {local}},
        {true, IDNO, res::StrAskHelpKind, MB_ICONINFORMATION | MB_YESNOCANCEL, {online}},
        {true, IDCANCEL, res::StrAskHelpKind, MB_ICONINFORMATION | MB_YESNOCANCEL, {}},
        {false, IDOK, res::StrConfirmOnlineHelp, MB_ICONINFORMATION | MB_OKCANCEL, {online}},
        {false, IDCANCEL, res::StrConfirmOnlineHelp, MB_ICONINFORMATION | MB_OKCANCEL, {}},
    };
    for (const auto& c : cases) {
        Asked.clear();
        Opened.clear();
        Answers = {c.answer};
        AskForHelp(c.helpFileFound, Executable());
        ASSERT_EQ(Asked.size(), 1u) << c.askedId << " answered " << c.answer;
        EXPECT_EQ(Asked[0].text, Text(c.askedId));
        EXPECT_EQ(Asked[0].type, c.style);
        EXPECT_EQ(Asked[0].caption, u"shell_tests");
        EXPECT_EQ(Opened, c.opened) << c.askedId << " answered " << c.answer;
    }
    EXPECT_EQ(online.toString(), u"https://quorvel.example/fondix64/help/");
}

TEST_F(HelpTest, TheMenusOnlineHelpAsksFirstAndTheMenusLocalHelpDoesNot) {
    Answers = {IDCANCEL, IDOK};
    AskForOnlineHelp();
    EXPECT_TRUE(Opened.empty());
    AskForOnlineHelp();
    ASSERT_EQ(Asked.size(), 2u);
    EXPECT_EQ(Asked[1].text, Text(res::StrConfirmOnlineHelp));
    EXPECT_EQ(Opened, std::vector<QUrl>{QUrl(Text(res::StrOnlineHelpAddress))});

    EXPECT_TRUE(ShowLocalHelp(Executable()));
    EXPECT_EQ(Asked.size(), 2u);
    EXPECT_EQ(Opened.back(), QUrl::fromLocalFile(HelpFile()));
}

TEST_F(HelpTest, AHelpFileRemovedAfterStartUpIsReportedWithTheSystemsTextAndNumber) {
    ASSERT_TRUE(QFile::remove(HelpFile()));
    Answers = {IDYES, IDOK};
    AskForHelp(true, Executable());
    ASSERT_EQ(Asked.size(), 2u);
    EXPECT_EQ(Asked[1].type, MB_ICONERROR | MB_OK);
    const QString detail =
        QString::fromLocal8Bit(std::strerror(2)) + QStringLiteral(" (Error No. = 2)");
    EXPECT_EQ(Asked[1].text, FormatText(Text(res::StrHelpError), {detail}));
    EXPECT_TRUE(Asked[1].text.startsWith(u"ヘルプ・ファイルを表示できません。\n"));
    EXPECT_TRUE(Opened.empty()) << "nothing is handed to the desktop";
}

TEST_F(HelpTest, ADesktopThatCannotOpenIsReportedWithTheNumberAlone) {
    DesktopSucceeds = false;
    Answers = {IDOK};
    EXPECT_FALSE(ShowOnlineHelp());
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].text, FormatText(Text(res::StrHelpError),
                                        {QStringLiteral("System Error (Error No. = 31)")}));
    EXPECT_EQ(Opened.size(), 1u);
}

TEST_F(HelpTest, TargetsAreHandedOverWholeAsAddressesOrFiles) {
    const QString spaced = Dir.filePath(QStringLiteral("help; $(rm -rf x) file.html"));
    ASSERT_TRUE(shell_test::WriteWhole(spaced, "x"));
    EXPECT_TRUE(OpenWithShell(spaced));
    EXPECT_TRUE(OpenWithShell(QStringLiteral("mailto:fondix@quorvel.example")));
    ASSERT_EQ(Opened.size(), 2u);
    EXPECT_EQ(Opened[0], QUrl::fromLocalFile(spaced));
    EXPECT_EQ(Opened[0].toLocalFile(), spaced);
    EXPECT_EQ(Opened[1].scheme(), u"mailto");
    EXPECT_TRUE(Asked.empty());

    // An empty target (a string the pack lacks) is a file that is not there.
    Answers = {IDOK};
    EXPECT_FALSE(OpenWithShell(QString()));
    EXPECT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Opened.size(), 2u);
}

TEST(ShellErrorDetail, UsesTheSystemsTextOrTheNumberAlone) {
    EXPECT_EQ(ShellErrorDetail(2, QStringLiteral("No such file")), u"No such file (Error No. = 2)");
    EXPECT_EQ(ShellErrorDetail(31, QString()), u"System Error (Error No. = 31)");
}
