#include "desktop_open.h"
#include "process_start.h"

#include <gtest/gtest.h>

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
