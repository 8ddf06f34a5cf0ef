#include "desktop_open.h"
#include "process_start.h"
#include "scoped_environment.h"
#include "timing.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using namespace fondix::platform;

TEST(StartDetachedProcess, HookSeesTheProgramAndArgumentsAndNestedHooksRestore) {
    std::vector<QString> outer;
    std::vector<QStringList> innerArguments;
    {
        ScopedProcessStartHook first([&](const QString& program, const QStringList&) {
            outer.push_back(program);
            return true;
        });
        {
            ScopedProcessStartHook second([&](const QString&, const QStringList& arguments) {
                innerArguments.push_back(arguments);
                return false;
            });
            EXPECT_FALSE(StartDetachedProcess(QStringLiteral("/opt/a b/prog; rm -rf x"),
                                              {QStringLiteral("$(x)")}));
        }
        EXPECT_TRUE(StartDetachedProcess(QStringLiteral("/opt/a b/prog; rm -rf x")));
    }
    ASSERT_EQ(innerArguments.size(), 1u);
    EXPECT_EQ(innerArguments[0], QStringList{QStringLiteral("$(x)")});
    ASSERT_EQ(outer.size(), 1u);
    EXPECT_EQ(outer[0], u"/opt/a b/prog; rm -rf x"); // one program name, never split or parsed
}

TEST(StartDetachedProcess, WithoutHookReportsAProgramThatDoesNotExist) {
    EXPECT_FALSE(StartDetachedProcess(QStringLiteral("/nonexistent/fondix-no-such-program")));
}

TEST(OpenWithDesktop, HookSeesTheWholeAddressAndNestedHooksRestore) {
    std::vector<QUrl> outer;
    {
        ScopedDesktopOpenHook first([&](const QUrl& url) {
            outer.push_back(url);
            return true;
        });
        {
            ScopedDesktopOpenHook second([](const QUrl&) { return false; });
            EXPECT_FALSE(OpenWithDesktop(QUrl(QStringLiteral("https://example.org/"))));
        }
        EXPECT_TRUE(OpenWithDesktop(QUrl(QStringLiteral("mailto:a@example.org?subject=x y"))));
    }
    ASSERT_EQ(outer.size(), 1u);
    EXPECT_EQ(outer[0].scheme(), u"mailto");
    EXPECT_EQ(outer[0].toString(), u"mailto:a@example.org?subject=x y");
}

TEST(OpenWithDesktop, WithoutHookRefusesAnInvalidAddress) {
    EXPECT_FALSE(OpenWithDesktop(QUrl()));
    EXPECT_FALSE(OpenWithDesktop(QUrl(QStringLiteral("http://[broken"))));
}

TEST(StartWatchedProcess, AFailureWithinTheWatchIsReportedFromTheEventLoopAndNothingElse) {
    constexpr std::int64_t Watch = 1000;
    const struct {
        const char* script;
        std::int64_t endHandledAfter; // on the clock, since the start
        std::optional<ProcessEnd> reported;
    } cases[] = {
        {"exit 3", 0, ProcessEnd{false, 3}},       {"exit 125", Watch, ProcessEnd{false, 125}},
        {"kill -KILL $$", 0, ProcessEnd{true, 0}}, {"exit 0", 0, std::nullopt},
        {"exit 3", Watch + 1, std::nullopt}, // a browser's own end, where xdg-open waits for it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.script) + ", handled after " +
                     std::to_string(c.endHandledAfter));
        // The clock is read at the start and when the end is handled, which also shows the end.
        int reads = 0;
        const ScopedClockHook clock([&] { return ++reads == 1 ? 5000 : 5000 + c.endHandledAfter; });
        std::vector<ProcessEnd> reported;
        ASSERT_TRUE(StartWatchedProcess(
            QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromLatin1(c.script)}, Watch,
            [&](const ProcessEnd& end) { reported.push_back(end); }));
        EXPECT_TRUE(reported.empty()) << "nothing is waited for";
        ASSERT_TRUE(QTest::qWaitFor([&] { return reads >= 2; }, 60'000));
        EXPECT_EQ(reported, c.reported ? std::vector{*c.reported} : std::vector<ProcessEnd>{});
    }
    EXPECT_FALSE(StartWatchedProcess(QStringLiteral("/nonexistent/fondix-no-such-program"), {},
                                     Watch, [](const ProcessEnd&) { ADD_FAILURE(); }));
}

TEST(OpenWithDesktop, HandsAFilesPathOrAnEncodedAddressToXdgOpenAndReportsItsFailure) {
    // xdg-open on the PATH: a script that logs its arguments, one a line, and fails.
    QTemporaryDir bin;
    const QString log = bin.filePath(QStringLiteral("arguments"));
    QFile opener(bin.filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    opener.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >>'" + QFile::encodeName(log) +
                 "'\nexit 3\n");
    opener.close();
    ASSERT_TRUE(opener.setPermissions(QFile::ReadOwner | QFile::ExeOwner));
    const ScopedEnvironment path("PATH", QFile::encodeName(bin.path()));
    ASSERT_EQ(DesktopOpenerPath(), opener.fileName());

    const QString file = bin.filePath(QStringLiteral("a b; $(rm x) #1.html"));
    const QUrl address(QStringLiteral("mailto:a@example.org?subject=x y"));
    std::vector<ProcessEnd> ends;
    for (const QUrl& url : {QUrl::fromLocalFile(file), address}) {
        const std::size_t before = ends.size();
        ASSERT_TRUE(OpenWithDesktop(url, [&](const ProcessEnd& end) { ends.push_back(end); }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return ends.size() > before; }, 60'000));
    }
    EXPECT_EQ(ends, (std::vector{ProcessEnd{false, 3}, ProcessEnd{false, 3}}));
    QFile logged(log);
    ASSERT_TRUE(logged.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(logged.readAll()),
              QStringLiteral("1\n") + file +
                  QStringLiteral("\n1\nmailto:a@example.org?subject=x%20y\n"));
}
