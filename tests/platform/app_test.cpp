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

TEST(WinApp, ProfileKeepsStringsPerCompanyAndApplication) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const ScopedEnvironment config("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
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
    const QString path = home.filePath(QStringLiteral("quorvel/platform_tests.conf"));
    EXPECT_EQ(again.ProfilePath(), path);
    const QSettings stored(path, QSettings::IniFormat);
    EXPECT_EQ(stored.value(QStringLiteral("MUI/Locale")).toString(), u"ENU");
}

TEST(WinApp, AProfileThatIsNotARegularFileCountsAsMissingAndIsLeftAlone) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const ScopedEnvironment config("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    CWinApp app;
    app.SetRegistryKey(QStringLiteral("quorvel"));
    const QString path = app.ProfilePath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    const QString locale = QStringLiteral("Locale");
    const QString section = QStringLiteral("MUI");

    {
        SCOPED_TRACE("a FIFO");
        FifoWatch fifo(path);
        ASSERT_TRUE(fifo.Made());
        EXPECT_EQ(app.GetProfileString(section, locale, QStringLiteral("none")), u"none");
        EXPECT_FALSE(app.WriteProfileString(section, locale, QStringLiteral("ENU")));
        EXPECT_FALSE(fifo.ReaderSeen()) << "the profile's FIFO was opened for reading";
        EXPECT_TRUE(QFileInfo(path).exists() && !QFileInfo(path).isFile()) << "still the FIFO";
        ASSERT_TRUE(QFile::remove(path));
    }
    {
        SCOPED_TRACE("a folder");
        ASSERT_TRUE(QDir().mkpath(path));
        EXPECT_EQ(app.GetProfileString(section, locale, QStringLiteral("none")), u"none");
        EXPECT_FALSE(app.WriteProfileString(section, locale, QStringLiteral("ENU")));
        EXPECT_TRUE(QFileInfo(path).isDir());
        ASSERT_TRUE(QDir().rmdir(path));
    }
    {
        SCOPED_TRACE("a link to a regular file");
        const QString real = home.filePath(QStringLiteral("elsewhere.conf"));
        QFile file(real);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[MUI]\nLocale=CHS\n");
        file.close();
        ASSERT_TRUE(QFile::link(real, path));
        EXPECT_EQ(app.GetProfileString(section, locale), u"CHS");
    }
}
