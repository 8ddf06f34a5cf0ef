/*
 * Exercises what happens when the program closes, together with the stored language choice that a
 * restart picks up. XDG_CONFIG_HOME points into a temporary folder, so StoreLanguage and
 * ReadStoredLanguage work on a profile of the test's own. FinishRun is told whether to restart,
 * and a hook collects each start in Starts instead of launching anything. The fixture's members
 * depend on one another, so their declared order has to stay.
 */
#include "app.h"
#include "language_startup.h"
#include "process_start.h"
#include "scoped_environment.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace fondix::language;
using fondix::platform::CWinApp;
using fondix::platform::ScopedProcessStartHook;

namespace {

// A user profile in a folder of its own, and a recorder in place of the process start.
class FinishRunTest : public ::testing::Test {
protected:
    FinishRunTest() { App.SetRegistryKey(QLatin1String(ProfileCompany)); }
    // Listing the keys tells a stored empty code from one never stored; ReadStoredLanguage gives
    // an empty string for both.
    QStringList ProfileKeys() const {
        return QSettings(App.ProfilePath(), QSettings::IniFormat).allKeys();
    }

    QTemporaryDir ProfileDir;
    // Needs ProfileDir's path, so it comes after it, and stands before App so that App is built
    // with the variable set.
    ScopedEnvironment ConfigHome{"XDG_CONFIG_HOME", QFile::encodeName(ProfileDir.path())};
    CWinApp App;
    struct Started {
        QString program;
        QStringList arguments;
    };
    std::vector<Started> Starts;
    // Stands after Starts, which its callback fills: the hook is destroyed first and cannot reach
    // a dead vector.
    ScopedProcessStartHook Recorder{[this](const QString& program, const QStringList& arguments) {
        Starts.push_back({program, arguments});
        return true;
    }};
};

} // namespace

TEST_F(FinishRunTest, ClosingWithoutASwitchWritesNothingAndStartsNothing) {
    EXPECT_EQ(ReadStoredLanguage(App), u"");
    FinishRun(false, QStringLiteral("/opt/fondix/fondix64"));
    EXPECT_TRUE(ProfileKeys().isEmpty());
    EXPECT_TRUE(Starts.empty());

    // A stored value stays as it is.
    ASSERT_TRUE(StoreLanguage(App, QStringLiteral("chs")));
    FinishRun(false, QStringLiteral("/opt/fondix/fondix64"));
    EXPECT_EQ(ReadStoredLanguage(App), u"chs");
    EXPECT_EQ(ProfileKeys(), QStringList{QStringLiteral("MUI/Locale")});
    EXPECT_TRUE(Starts.empty());
}

TEST_F(FinishRunTest, ARestartStartsTheSameExecutableWithoutArguments) {
    // The blank in the path would show a start that splits a command line into words.
    const QString exe = QStringLiteral("/opt/my fondix/fondix64");
    FinishRun(true, exe);
    ASSERT_EQ(Starts.size(), 1u);
    EXPECT_EQ(Starts[0].program, exe);
    EXPECT_TRUE(Starts[0].arguments.isEmpty());
    EXPECT_TRUE(ProfileKeys().isEmpty()) << "the switch stores its choice, not the restart";
}

TEST_F(FinishRunTest, TheStoredCodeIsReadBackAndJapaneseIsStoredAsEmpty) {
    ASSERT_TRUE(StoreLanguage(App, QStringLiteral("ENU")));
    EXPECT_EQ(ReadStoredLanguage(App), u"ENU");
    // Back to Japanese: the empty code is stored, not left out.
    ASSERT_TRUE(StoreLanguage(App, QString()));
    EXPECT_EQ(ReadStoredLanguage(App), u"");
    EXPECT_TRUE(ProfileKeys().contains(QStringLiteral("MUI/Locale")));
}

TEST_F(FinishRunTest, TheProfileLivesUnderTheCompanyAndTheApplicationsName) {
    ASSERT_TRUE(StoreLanguage(App, QStringLiteral("CHS")));
    // Spelled out instead of asking App.ProfilePath(), so a moved profile fails here.
    const QString path = ProfileDir.filePath(QStringLiteral("quorvel/shell_tests.conf"));
    const QSettings profile(path, QSettings::IniFormat);
    EXPECT_EQ(profile.value(QStringLiteral("MUI/Locale")).toString(), u"CHS");
}

TEST_F(FinishRunTest, AProfileThatCannotBeWrittenFailsTheStore) {
    // The company's folder is a file: no profile can be made there, whoever runs the test.
    ASSERT_TRUE(QFile(ProfileDir.filePath(QStringLiteral("quorvel"))).open(QIODevice::WriteOnly));
    EXPECT_FALSE(StoreLanguage(App, QStringLiteral("ENU")));
    EXPECT_EQ(ReadStoredLanguage(App), u"");
}
