#include "app.h"
#include "fifo_watch.h"
#include "scoped_environment.h"

#include <QDir>
#include <QFileInfo>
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

namespace {

// A user configuration folder of the test's own, and the application of the test binary.
class WinAppProfile : public ::testing::Test {
protected:
    WinAppProfile() { App.SetRegistryKey(QStringLiteral("quorvel")); }
    QTemporaryDir Home;
    ScopedEnvironment Config{"XDG_CONFIG_HOME", QFile::encodeName(Home.path())};
    CWinApp App;
};

} // namespace

TEST_F(WinAppProfile, KeepsStringsPerCompanyAndApplication) {
    ASSERT_TRUE(Home.isValid());
    EXPECT_EQ(App.GetProfileString(QStringLiteral("MUI"), QStringLiteral("Locale"),
                                   QStringLiteral("default")),
              u"default");
    EXPECT_TRUE(App.WriteProfileString(QStringLiteral("MUI"), QStringLiteral("Locale"),
                                       QStringLiteral("ENU")));
    CWinApp again;
    again.SetRegistryKey(QStringLiteral("quorvel"));
    EXPECT_EQ(again.GetProfileString(QStringLiteral("MUI"), QStringLiteral("Locale")), u"ENU");
    const QString path = Home.filePath(QStringLiteral("quorvel/platform_tests.conf"));
    EXPECT_EQ(again.ProfilePath(), path);
    const QSettings stored(path, QSettings::IniFormat);
    EXPECT_EQ(stored.value(QStringLiteral("MUI/Locale")).toString(), u"ENU");
}

TEST_F(WinAppProfile, ThatIsNotARegularFileCountsAsMissingAndIsLeftAlone) {
    ASSERT_TRUE(Home.isValid());
    const QString path = App.ProfilePath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    const QString locale = QStringLiteral("Locale");
    const QString section = QStringLiteral("MUI");

    {
        SCOPED_TRACE("a FIFO");
        FifoWatch fifo(path);
        ASSERT_TRUE(fifo.Made());
        EXPECT_EQ(App.GetProfileString(section, locale, QStringLiteral("none")), u"none");
        EXPECT_FALSE(App.WriteProfileString(section, locale, QStringLiteral("ENU")));
        EXPECT_FALSE(fifo.ReaderSeen()) << "the profile's FIFO was opened for reading";
        EXPECT_TRUE(QFileInfo(path).exists() && !QFileInfo(path).isFile()) << "still the FIFO";
        ASSERT_TRUE(QFile::remove(path));
    }
    {
        SCOPED_TRACE("a folder");
        ASSERT_TRUE(QDir().mkpath(path));
        EXPECT_EQ(App.GetProfileString(section, locale, QStringLiteral("none")), u"none");
        EXPECT_FALSE(App.WriteProfileString(section, locale, QStringLiteral("ENU")));
        EXPECT_TRUE(QFileInfo(path).isDir());
        ASSERT_TRUE(QDir().rmdir(path));
    }
    {
        SCOPED_TRACE("a link to a regular file");
        const QString real = Home.filePath(QStringLiteral("elsewhere.conf"));
        QFile file(real);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[MUI]\nLocale=CHS\n");
        file.close();
        ASSERT_TRUE(QFile::link(real, path));
        EXPECT_EQ(App.GetProfileString(section, locale), u"CHS");
    }
}
