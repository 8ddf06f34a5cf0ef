/*
 * Takes the help commands from their question through the opening of a file or address to the
 * error report. The fixture's two hooks stand at the edges: Boxes records each message box and
 * replies from Answers, and Desktop records each URL and returns DesktopSucceeds. A test therefore
 * queues its answers in the order the boxes will come, calls a command, then compares Asked and
 * Opened. One test puts the real opener back with a script as xdg-open; there the error box comes
 * later, through the event loop.
 */
#include "desktop_open.h"
#include "format_text.h"
#include "help_commands.h"
#include "language_pack.h"
#include "message_box.h"
#include "open_with_shell.h"
#include "resource_ids.h"
#include "scoped_environment.h"
#include "shell_test_support.h"

#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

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
    // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return from the function and
    // cannot be used in a constructor.
    HelpTest() { EXPECT_TRUE(shell_test::WriteWhole(HelpFile(), "<html></html>")); }
    QString Executable() const { return Dir.filePath(QStringLiteral("fondix64")); }
    QString HelpFile() const { return Dir.filePath(QStringLiteral("Fondix.html")); }
    static QString Text(int id) { return LoadResourceString(id); }

    QTemporaryDir Dir;
    std::deque<int> Answers;
    std::vector<MessageBoxRequest> Asked;
    // A box nobody planned for fails the test but still gets IDCANCEL, so the command can finish
    // and front() is not called on an empty deque. Answers and Asked are declared earlier because
    // the callback uses them.
    ScopedMessageBoxHook Boxes{[this](const MessageBoxRequest& request) {
        Asked.push_back(request);
        EXPECT_FALSE(Answers.empty()) << "unexpected box: " << request.text.toStdString();
        const int answer = Answers.empty() ? IDCANCEL : Answers.front();
        if (!Answers.empty()) {
            Answers.pop_front();
        }
        return answer;
    }};
    // Read at each call through the captured this, so a test can turn the desktop's success off
    // after the fixture is built.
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
    // helpFileFound picks the question: Yes for the local file, No for the online help, or Cancel
    // when the file is there; OK or Cancel for the online help alone when it is not.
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
        // One box in each case: with {true, IDNO} the online help opens straight after the first
        // question, without StrConfirmOnlineHelp on top.
        ASSERT_EQ(Asked.size(), 1u) << c.askedId << " answered " << c.answer;
        EXPECT_EQ(Asked[0].text, Text(c.askedId));
        EXPECT_EQ(Asked[0].type, c.style);
        EXPECT_EQ(Asked[0].caption, u"shell_tests");
        EXPECT_EQ(Opened, c.opened) << c.askedId << " answered " << c.answer;
    }
    // The loop takes its expected address from the same resource as the command, so a wrong
    // address there would pass; this line pins the address itself.
    EXPECT_EQ(online.toString(), u"https://quorvel.example/fondix64/help/");
}

TEST_F(HelpTest, TheMenusOnlineHelpAsksFirstAndTheMenusLocalHelpDoesNot) {
    // One answer for each of the two calls below: the first is cancelled and opens nothing, the
    // second goes through.
    Answers = {IDCANCEL, IDOK};
    AskForOnlineHelp();
    EXPECT_TRUE(Opened.empty());
    AskForOnlineHelp();
    ASSERT_EQ(Asked.size(), 2u);
    EXPECT_EQ(Asked[1].text, Text(res::StrConfirmOnlineHelp));
    EXPECT_EQ(Opened, std::vector<QUrl>{QUrl(Text(res::StrOnlineHelpAddress))});

    // Answers is empty by now, so a question here would already fail in the Boxes hook.
    EXPECT_TRUE(ShowLocalHelp(Executable()));
    EXPECT_EQ(Asked.size(), 2u);
    EXPECT_EQ(Opened.back(), QUrl::fromLocalFile(HelpFile()));
}

TEST_F(HelpTest, AHelpFileRemovedAfterStartUpIsReportedWithItsPathAndNumber) {
    ASSERT_TRUE(QFile::remove(HelpFile()));
    // IDYES answers the question and IDOK closes the error box. AskForHelp is still told that the
    // file was found, as after a check made at start-up, so the loss has to be noticed when the
    // file is opened.
    Answers = {IDYES, IDOK};
    AskForHelp(true, Executable());
    ASSERT_EQ(Asked.size(), 2u);
    EXPECT_EQ(Asked[1].type, MB_ICONERROR | MB_OK);
    // Built from the inside out: the path goes into StrFileNotFound, the number is added behind
    // it, and the whole fills the place in StrHelpError.
    const QString detail =
        FormatText(Text(res::StrFileNotFound), {HelpFile()}) + QStringLiteral(" (Error No. = 2)");
    EXPECT_EQ(Asked[1].text, FormatText(Text(res::StrHelpError), {detail}));
    // The same message in full, because FormatText and the resource texts take part in both sides
    // of the comparison above.
    EXPECT_EQ(Asked[1].text, QStringLiteral("ヘルプを表示できません。\nファイル ") + HelpFile() +
                                 QStringLiteral(" が見つかりません。 (Error No. = 2)"));
    EXPECT_TRUE(Opened.empty()) << "nothing is handed to the desktop";
}

TEST_F(HelpTest, ADesktopThatCannotOpenIsReportedWithItsCauseInTheLanguageInForce) {
    // A folder with a program named xdg-open, and one without: the PATH decides which cause.
    QTemporaryDir withOpener;
    QTemporaryDir withoutOpener;
    const QString opener = withOpener.filePath(QStringLiteral("xdg-open"));
    ASSERT_TRUE(shell_test::WriteWhole(opener, "#!/bin/sh\nexit 3\n"));
    ASSERT_TRUE(QFile::setPermissions(opener, QFile::ReadOwner | QFile::ExeOwner));
    const auto english = fondix::language::OpenLanguagePack(shell_test::BuiltPack("ENU"));
    ASSERT_TRUE(english);
    const struct {
        const char* name;
        // A reference, since a QTemporaryDir cannot be copied; both folders are declared before
        // the table and outlive it.
        const QTemporaryDir& path;
        bool englishInForce;
        int cause;
        const char* text;
    } cases[] = {
        {"no xdg-open", withoutOpener, false, res::StrNoDesktopOpener,
         "ヘルプを表示できません。\nファイルやアドレスを開くプログラム (xdg-open) "
         "が見つかりません。 (Error No. = 31)"},
        {"xdg-open that fails", withOpener, false, res::StrDesktopOpenerFailed, nullptr},
        {"no xdg-open, in English", withoutOpener, true, res::StrNoDesktopOpener,
         "The help cannot be shown.\nNo program to open files and web addresses with "
         "(xdg-open) was found. (Error No. = 31)"},
    };
    // The hook now refuses each URL, so the cases differ in whether an xdg-open lies on the PATH
    // and in the language of the report.
    DesktopSucceeds = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shell_test::RestoreBuiltInSource restore;
        if (c.englishInForce) {
            CResourceSource::SetCurrent(*english);
        }
        // Replaces the whole PATH instead of adding to it, or an xdg-open installed on the machine
        // would spoil the cases without one.
        const ScopedEnvironment path("PATH", QFile::encodeName(c.path.path()));
        Asked.clear();
        Opened.clear();
        Answers = {IDOK};
        EXPECT_FALSE(ShowOnlineHelp());
        ASSERT_EQ(Asked.size(), 1u);
        // Text() reads the source in force, so the expected message has to be put together while
        // this case's language is still set.
        EXPECT_EQ(Asked[0].text, FormatText(Text(res::StrHelpError),
                                            {Text(c.cause) + QStringLiteral(" (Error No. = 31)")}));
        if (c.text != nullptr) {
            EXPECT_EQ(Asked[0].text, QString::fromUtf8(c.text));
        }
        EXPECT_EQ(Opened.size(), 1u);
    }
}

TEST_F(HelpTest, AnXdgOpenThatCannotOpenIsReportedWhenItEndsInTheLanguageInForce) {
    // The real desktop: xdg-open is a script on the PATH that logs its argument and ends as the
    // case says; "no method available" is its exit status 3.
    const ScopedDesktopOpenHook realDesktop{{}};
    QTemporaryDir bin;
    const QString opener = bin.filePath(QStringLiteral("xdg-open"));
    const QString log = bin.filePath(QStringLiteral("opened"));
    // The PATH holds this one folder, so the script names /bin/sh in full and gets by with printf
    // and kill, which the shell has built in.
    const ScopedEnvironment path("PATH", QFile::encodeName(bin.path()));
    const auto english = fondix::language::OpenLanguagePack(shell_test::BuiltPack("ENU"));
    const auto chinese = fondix::language::OpenLanguagePack(shell_test::BuiltPack("CHS"));
    ASSERT_TRUE(english && chinese);
    const QString local = HelpFile();
    const QString online = Text(res::StrOnlineHelpAddress);
    const struct {
        const char* name;
        // The script's last line. An exit status and a death by signal lead to different causes:
        // "exit 4" is reported with its number, while "kill -KILL $$" makes the shell end itself
        // and counts as a crash.
        const char* end;
        const CResourceSource* inForce; // null for the built-in Japanese
        bool localHelp;                 // F1 answered Yes, else the online help
        int cause;
        const char* text; // the whole message, where the case spells it out
    } cases[] = {
        {"no method available, local help", "exit 3", nullptr, true, res::StrNothingToOpenWith,
         "ヘルプを表示できません。\nファイルやアドレスを開くプログラム (xdg-open) が、開くための"
         "プログラム (ウェブ・ブラウザなど) を見つけられませんでした。 (Error No. = 31)"},
        {"no method available, in English", "exit 3", &*english, false, res::StrNothingToOpenWith,
         "The help cannot be shown.\nThe program that opens files and web addresses (xdg-open) "
         "found no program to open it with, such as a web browser. (Error No. = 31)"},
        {"another exit status, in Chinese", "exit 4", &*chinese, false, res::StrDesktopOpenerExit,
         "无法显示帮助。\n用于打开文件和网址的程序 (xdg-open) 失败，退出状态为 4。 (Error No. = "
         "31)"},
        {"killed", "kill -KILL $$", nullptr, true, res::StrDesktopOpenerCrashed, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew in each round, so the language of one case does not leak into the next: the
        // "killed" case has a null inForce, sets no source itself and follows the Chinese one.
        shell_test::RestoreBuiltInSource restore;
        if (c.inForce != nullptr) {
            CResourceSource::SetCurrent(*c.inForce);
        }
        ASSERT_TRUE(shell_test::WriteWhole(opener, "#!/bin/sh\nprintf '%s\\n' \"$1\" >>'" +
                                                       QFile::encodeName(log) + "'\n" + c.end +
                                                       "\n"));
        ASSERT_TRUE(QFile::setPermissions(opener, QFile::ReadOwner | QFile::ExeOwner));
        // The script appends with >>, so without this the lines of earlier cases would stay in the
        // log; within a case, a second start would show as a second line.
        QFile::remove(log);
        Asked.clear();
        if (c.localHelp) {
            Answers = {IDYES, IDOK};
            AskForHelp(true, Executable());
        } else {
            Answers = {IDOK};
            // True means that xdg-open was started, not that it opened anything; its failure is
            // known after it has ended and reaches the user through the box awaited below.
            EXPECT_TRUE(ShowOnlineHelp()) << "handed over: xdg-open started";
        }
        const std::size_t asked = c.localHelp ? 2 : 1;
        // The report comes when xdg-open has ended; the window goes on meanwhile.
        EXPECT_TRUE(QTest::qWaitFor([&] { return Asked.size() >= asked; }, 60'000));
        ASSERT_EQ(Asked.size(), asked);
        EXPECT_EQ(Asked.back().type, MB_ICONERROR | MB_OK);
        const QString cause = FormatText(Text(c.cause), {4}); // the one status a text shows
        EXPECT_EQ(Asked.back().text, FormatText(Text(res::StrHelpError),
                                                {cause + QStringLiteral(" (Error No. = 31)")}));
        if (c.text != nullptr) {
            EXPECT_EQ(Asked.back().text, QString::fromUtf8(c.text));
        }
        // The local file arrives as a plain path, not as a file: address. A target split at a
        // blank would leave its first piece alone in the log.
        EXPECT_EQ(shell_test::ReadWhole(log), (c.localHelp ? local : online).toUtf8() + '\n')
            << "one argument, the whole target";
    }
    EXPECT_TRUE(Opened.empty()) << "the recorder stood aside";
}

TEST_F(HelpTest, TargetsAreHandedOverWholeAsAddressesOrFiles) {
    // Blanks, a semicolon and $( ) are legal in a file name but would be split or run if the
    // target ever passed through a shell's command line.
    const QString spaced = Dir.filePath(QStringLiteral("help; $(rm -rf x) file.html"));
    ASSERT_TRUE(shell_test::WriteWhole(spaced, "x"));
    EXPECT_TRUE(OpenWithShell(spaced));
    // Has a scheme, so it must go out as an address and not be looked for as a file on disk.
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

TEST(ShellErrorDetail, UsesTheCausesTextOrTheNumberAlone) {
    // With a cause, its text stands before the number; with an empty one "System Error" takes its
    // place, so 31 still reaches the user.
    EXPECT_EQ(ShellErrorDetail(2, QStringLiteral("No such file")), u"No such file (Error No. = 2)");
    EXPECT_EQ(ShellErrorDetail(31, QString()), u"System Error (Error No. = 31)");
}
