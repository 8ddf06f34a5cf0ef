// The application object end to end: start-up from the files beside the executable and the
// stored choice, the modal run of the main dialog, and the restart after a language switch.
#include "fondix_app.h"
#include "fondix_dlg.h"
#include "format_text.h"
#include "framework_ids.h"
#include "menu.h"
#include "message_box.h"
#include "process_start.h"
#include "resource_ids.h"
#include "resource_source.h"
#include "scoped_environment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <vector>

using fondix::CFondixApp;
using fondix::CFondixDlg;
namespace platform = fondix::platform;

namespace {

bool TouchFile(const QString& path, const QByteArray& data = {}) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// A folder that plays the executable's, a user profile of its own, and recorders in place of the
// process start and the message boxes.
class AppShellTest : public ::testing::Test {
protected:
    AppShellTest() {
        App.ExecutablePath = BinDir.filePath(QStringLiteral("fondix64"));
        App.SetRegistryKey(QStringLiteral("quorvel")); // start-up sets the same
    }
    ~AppShellTest() override {
        // Start-up may have changed the resource source and the C library's locale.
        platform::CResourceSource::SetCurrent(
            platform::CResourceSource(platform::CResourceSource::BuiltInRoot));
        std::setlocale(LC_ALL, "C");
    }

    QSettings Profile() const { return QSettings(App.ProfilePath(), QSettings::IniFormat); }

    // Runs the program's start-up and its modal dialog; act is called once the dialog runs.
    bool RunApp(std::function<void(CFondixDlg&)> act) {
        QTimer::singleShot(0, [this, act] {
            auto* dialog = dynamic_cast<CFondixDlg*>(App.MainWnd);
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
            if (App.MainWnd != nullptr && dialog->Widget() != nullptr &&
                dialog->Widget()->isVisible()) {
                dialog->DispatchSysCommand(platform::SC_CLOSE);
            }
        });
        return App.InitInstance();
    }

    QTemporaryDir ProfileDir;
    ScopedEnvironment ConfigHome{"XDG_CONFIG_HOME", QFile::encodeName(ProfileDir.path())};
    QTemporaryDir BinDir;
    CFondixApp App;
    int Answer = platform::IDOK;
    std::vector<QString> Boxes;
    platform::ScopedMessageBoxHook BoxHook{[this](const platform::MessageBoxRequest& request) {
        Boxes.push_back(request.text);
        return Answer;
    }};
    std::vector<std::pair<QString, QStringList>> Starts;
    platform::ScopedProcessStartHook Recorder{
        [this](const QString& program, const QStringList& arguments) {
            Starts.emplace_back(program, arguments);
            return true;
        }};
};

} // namespace

TEST_F(AppShellTest, AConfirmedSwitchStoresTheCodeAndStartsTheExecutableAgain) {
    // Packs that exist but cannot be opened: found, so their items are enabled, but Japanese
    // stays in force.
    ASSERT_TRUE(TouchFile(BinDir.filePath(QStringLiteral("fondix64ENU.rcc"))));
    ASSERT_TRUE(TouchFile(BinDir.filePath(QStringLiteral("Fondix.html"))));
    unsigned englishState = ~0u;
    unsigned japaneseState = ~0u;
    unsigned helpState = ~0u;
    EXPECT_FALSE(RunApp([&](CFondixDlg& dialog) {
        platform::CMenu& menu = *dialog.GetSystemMenu();
        englishState = menu.GetMenuState(CFondixDlg::SysCmdEnglish);
        japaneseState = menu.GetMenuState(CFondixDlg::SysCmdJapanese);
        helpState = menu.GetMenuState(CFondixDlg::SysCmdHelp);
        dialog.DispatchSysCommand(CFondixDlg::SysCmdEnglish);
    }));
    EXPECT_TRUE(App.HelpFileFound);
    EXPECT_TRUE(App.EnuPackFound);
    EXPECT_FALSE(App.ChsPackFound);
    EXPECT_EQ(japaneseState, platform::MF_CHECKED);
    EXPECT_EQ(englishState, 0u);
    EXPECT_EQ(helpState, 0u);
    EXPECT_EQ(Boxes.size(), 1u);
    EXPECT_TRUE(App.RestartRequested);
    EXPECT_EQ(App.LanguageCode, u"ENU");
    EXPECT_EQ(App.MainWnd, nullptr);
    EXPECT_EQ(Profile().value(QStringLiteral("MUI/Locale")).toString(), u"ENU");
    ASSERT_EQ(Starts.size(), 1u);
    EXPECT_EQ(Starts[0].first, App.ExecutablePath);
    EXPECT_TRUE(Starts[0].second.isEmpty());
}

TEST_F(AppShellTest, ASwitchThatCannotBeStoredIsReportedAndNothingRestarts) {
    ASSERT_TRUE(TouchFile(BinDir.filePath(QStringLiteral("fondix64ENU.rcc"))));
    // The company's folder is a file: no profile can be written, whoever runs the test.
    ASSERT_TRUE(TouchFile(ProfileDir.filePath(QStringLiteral("quorvel"))));
    bool openAfterSwitch = false;
    EXPECT_FALSE(RunApp([&](CFondixDlg& dialog) {
        dialog.DispatchSysCommand(CFondixDlg::SysCmdEnglish);
        openAfterSwitch = dialog.Widget()->isVisible();
    }));
    EXPECT_TRUE(openAfterSwitch) << "the dialog goes on in the language in force";
    ASSERT_EQ(Boxes.size(), 2u) << "the question, then the report";
    const QString english = platform::LoadResourceString(fondix::res::StrEnglish);
    EXPECT_EQ(Boxes[1],
              platform::FormatText(platform::LoadResourceString(fondix::res::StrLanguageNotSaved),
                                   {english, App.ProfilePath()}));
    EXPECT_TRUE(Boxes[1].startsWith(QStringLiteral("プログラムのスキンを 英語 に変更できません")))
        << Boxes[1].toStdString();
    EXPECT_FALSE(App.RestartRequested);
    EXPECT_TRUE(App.LanguageCode.isEmpty());
    EXPECT_TRUE(Starts.empty());
}

TEST_F(AppShellTest, ClosingWithoutASwitchWritesNothingAndStartsNothing) {
    struct Case {
        const char* stored; // null: nothing stored
        int answer;
    };
    // Cancel on the question is closing without a switch too.
    const Case cases[] = {
        {nullptr, platform::IDOK}, {"ENU", platform::IDOK}, {"", platform::IDCANCEL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored == nullptr ? "nothing stored" : c.stored);
        Profile().clear();
        if (c.stored != nullptr) {
            Profile().setValue(QStringLiteral("MUI/Locale"), QString::fromLatin1(c.stored));
        }
        Answer = c.answer;
        Boxes.clear();
        EXPECT_FALSE(RunApp([&](CFondixDlg& dialog) {
            if (c.answer == platform::IDCANCEL) {
                dialog.DispatchSysCommand(CFondixDlg::SysCmdChinese);
            }
        }));
        // No pack beside the executable: the stored English cannot be used.
        EXPECT_FALSE(App.EnuPackFound);
        EXPECT_TRUE(App.LanguageCode.isEmpty());
        EXPECT_FALSE(App.RestartRequested);
        EXPECT_EQ(Boxes.size(), c.answer == platform::IDCANCEL ? 1u : 0u);
        const QSettings profile = Profile();
        EXPECT_EQ(profile.allKeys().isEmpty(), c.stored == nullptr);
        if (c.stored != nullptr) {
            EXPECT_EQ(profile.value(QStringLiteral("MUI/Locale")).toString(),
                      QString::fromLatin1(c.stored));
        }
        EXPECT_TRUE(Starts.empty());
    }
}

// The real program, copied with its packs into a folder of its own, with a home and a profile
// of its own, started on the offscreen platform.
class ProgramProcess : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Bin.isValid() && Home.isValid());
        Exe = Bin.filePath(QStringLiteral("fondix64"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(FONDIX64_EXECUTABLE), Exe));
        for (const char* code : {"ENU", "CHS"}) {
            const QString name = QStringLiteral("fondix64%1.rcc").arg(QLatin1String(code));
            ASSERT_TRUE(QFile::copy(QStringLiteral(FONDIX_PACK_DIR "/") + name, Bin.filePath(name)))
                << name.toStdString();
        }
        Config = Home.filePath(QStringLiteral("config"));
        ASSERT_TRUE(QDir().mkpath(Config + QStringLiteral("/quorvel")));
        Profile = Config + QStringLiteral("/quorvel/fondix64.conf");
    }

    // Starts the program with arguments; true when it is still running after two seconds, as
    // a program that shows its dialog and waits for the user is. It is ended then.
    bool StaysUp(const QStringList& arguments) {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), Home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Config);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Home.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(Exe, arguments);
        if (!program.waitForStarted(10000)) {
            ADD_FAILURE() << program.errorString().toStdString();
            return false;
        }
        const bool ended = program.waitForFinished(2000);
        Output = program.readAll();
        if (ended) {
            Output += "\nexit status " + QByteArray::number(program.exitCode());
        }
        program.kill();
        program.waitForFinished(10000);
        return !ended;
    }

    QTemporaryDir Bin;
    QTemporaryDir Home;
    QString Exe;
    QString Config;
    QString Profile;
    QByteArray Output;
};

TEST_F(ProgramProcess, TheProgramStartsWithTheStoredEnglishAndLeavesTheProfileAlone) {
    const QByteArray stored("[MUI]\nLocale=ENU\n");
    ASSERT_TRUE(TouchFile(Profile, stored));
    EXPECT_TRUE(StaysUp({})) << Output.toStdString();
    QFile file(Profile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), stored);
}

TEST_F(ProgramProcess, QtsOwnOptionsAreNotTheProgramsAndChangeNothing) {
    // Given to Qt, the first would end the program at once (no such platform plugin).
    const QStringList commandLines[] = {
        {QStringLiteral("-platform"), QStringLiteral("nosuch")},
        {QStringLiteral("-reverse"), QStringLiteral("-style"), QStringLiteral("nosuch")},
        {QStringLiteral("--help")},
    };
    for (const QStringList& arguments : commandLines) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        EXPECT_TRUE(StaysUp(arguments)) << Output.toStdString();
    }
}
