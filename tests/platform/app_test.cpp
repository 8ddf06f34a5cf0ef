#include "app.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using fondix::platform::CWinApp;

namespace {

class RecordingApp : public CWinApp {
public:
    bool InitInstance() override {
        ++Started;
        return false;
    }
    int ExitInstance() override { return 3; }
    int Started = 0;
};

} // namespace

TEST(WinApp, RunCallsInitInstanceAndEndsWithExitInstance) {
    RecordingApp app;
    EXPECT_EQ(CWinApp::Instance(), &app);
    int argc = 1;
    char name[] = "platform_tests";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(app.Run(argc, argv), 3);
    EXPECT_EQ(app.Started, 1);
    EXPECT_EQ(app.AppName(), u"platform_tests");
}

TEST(WinApp, ProfileKeepsStringsPerCompanyAndApplication) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path());
    {
        CWinApp app;
        app.SetRegistryKey(QStringLiteral("quorvel"));
        EXPECT_EQ(app.GetProfileString(QStringLiteral("MUI"), QStringLiteral("Locale"),
                                       QStringLiteral("default")),
                  u"default");
        EXPECT_TRUE(app.WriteProfileString(QStringLiteral("MUI"), QStringLiteral("Locale"),
                                           QStringLiteral("ENU")));
    }
    CWinApp again;
    again.SetRegistryKey(QStringLiteral("quorvel"));
    EXPECT_EQ(again.GetProfileString(QStringLiteral("MUI"), QStringLiteral("Locale")), u"ENU");
    const QSettings stored(QStringLiteral("quorvel"), QStringLiteral("platform_tests"));
    EXPECT_TRUE(stored.fileName().startsWith(home.path())) << stored.fileName().toStdString();
    EXPECT_EQ(stored.value(QStringLiteral("MUI/Locale")).toString(), u"ENU");
}
