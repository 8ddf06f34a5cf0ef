#include "app.h"
#include "language_startup.h"
#include "process_start.h"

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
    FinishRunTest() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ProfileDir.path());
        App.SetRegistryKey(QLatin1String(ProfileCompany));
    }
    ~FinishRunTest() override {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString());
    }
    QStringList ProfileKeys() const {
        return QSettings(QLatin1String(ProfileCompany), App.AppName()).allKeys();
    }

    QTemporaryDir ProfileDir;
    CWinApp App;
    struct Started {
        QString program;
        QStringList arguments;
    };
    std::vector<Started> Starts;
    ScopedProcessStartHook Recorder{[this](const QString& program, const QStringList& arguments) {
        Starts.push_back({program, arguments});
        return true;
    }};
};

} // namespace

TEST_F(FinishRunTest, ClosingWithoutASwitchWritesNothingAndStartsNothing) {
    EXPECT_EQ(ReadStoredLanguage(App), u"");
    FinishRun(App, false, QStringLiteral("ENU"), QStringLiteral("/opt/fondix/fondix64"));
    EXPECT_TRUE(ProfileKeys().isEmpty());
    EXPECT_TRUE(Starts.empty());

    // A stored value stays as it is.
    App.WriteProfileString(QStringLiteral("MUI"), QStringLiteral("Locale"), QStringLiteral("chs"));
    FinishRun(App, false, QString(), QStringLiteral("/opt/fondix/fondix64"));
    EXPECT_EQ(ReadStoredLanguage(App), u"chs");
    EXPECT_EQ(ProfileKeys(), QStringList{QStringLiteral("MUI/Locale")});
}

TEST_F(FinishRunTest, AConfirmedSwitchStoresTheCodeAndStartsTheSameExecutableWithoutArguments) {
    const QString exe = QStringLiteral("/opt/my fondix/fondix64");
    FinishRun(App, true, QStringLiteral("ENU"), exe);
    EXPECT_EQ(ReadStoredLanguage(App), u"ENU");
    ASSERT_EQ(Starts.size(), 1u);
    EXPECT_EQ(Starts[0].program, exe);
    EXPECT_TRUE(Starts[0].arguments.isEmpty());

    // Back to Japanese: the empty code is stored, not left out.
    FinishRun(App, true, QString(), exe);
    EXPECT_EQ(ReadStoredLanguage(App), u"");
    EXPECT_TRUE(ProfileKeys().contains(QStringLiteral("MUI/Locale")));
    EXPECT_EQ(Starts.size(), 2u);
}

TEST_F(FinishRunTest, TheProfileLivesUnderTheCompanyAndTheApplicationsName) {
    FinishRun(App, true, QStringLiteral("CHS"), QStringLiteral("/x/fondix64"));
    const QSettings profile(QStringLiteral("quorvel"), QStringLiteral("shell_tests"));
    EXPECT_EQ(profile.value(QStringLiteral("MUI/Locale")).toString(), u"CHS");
    EXPECT_TRUE(profile.fileName().startsWith(ProfileDir.path()))
        << profile.fileName().toStdString();
}
