/*
 * Checks how a time in milliseconds is written, first by calling ElapsedText and then in the
 * message box that reports a finished run. For the run, TestTime replaces the clock and
 * ReportCatcher answers the box, so the time is exact and nothing waits for a user.
 */
#include "driven_dialog.h"
#include "elapsed_text.h"

#include <gtest/gtest.h>

using fondix::ElapsedText;

TEST(ElapsedText, MillisecondsThenTenthsThenMinutesAndSeconds) {
    EXPECT_EQ(ElapsedText(8250), QStringLiteral("8.250 秒"));
    EXPECT_EQ(ElapsedText(10500), QStringLiteral("10.500 秒")) << "up to 10 whole seconds: ms";
    EXPECT_EQ(ElapsedText(42780), QStringLiteral("42.7 秒")) << "tenths cut, not rounded";
    // The remaining 200 ms are dropped, and the seconds always take two digits.
    EXPECT_EQ(ElapsedText(61200), QStringLiteral("1 分 01 秒"));
    EXPECT_EQ(ElapsedText(125000), QStringLiteral("2 分 05 秒"));
}

TEST(ElapsedText, Boundaries) {
    EXPECT_EQ(ElapsedText(0), QStringLiteral("0.000 秒"));
    // 10 whole seconds still show milliseconds; the format changes at 11.
    EXPECT_EQ(ElapsedText(10999), QStringLiteral("10.999 秒"));
    EXPECT_EQ(ElapsedText(11000), QStringLiteral("11.0 秒"));
    EXPECT_EQ(ElapsedText(59999), QStringLiteral("59.9 秒"));
    EXPECT_EQ(ElapsedText(60000), QStringLiteral("1 分 00 秒"));
    EXPECT_EQ(ElapsedText(-8250), QStringLiteral("8.250 秒")) << "the absolute difference";
}

// The report of a real run, timed by a clock the test moves while the search polls.
class ElapsedReport : public ::testing::TestWithParam<std::pair<long long, const char*>> {};

TEST_P(ElapsedReport, TheReportGivesTheTimeSinceTheFirstStart) {
    // Declared before the dialog, the clock and the catcher are destroyed after it.
    TestTime time;
    ReportCatcher reports;
    DrivenDialog dialog;
    dialog.SetShuffleSeed(1);
    ASSERT_TRUE(dialog.Create());
    dialog.Choose(fondix::res::IdcPuzzle, 3);
    const long long elapsed = GetParam().first;
    dialog.OnPoll = [&](long long poll) {
        // Moved once only, after the start was timed: from 1000 to 9250 makes 8.250.
        if (poll == 1) {
            time.Now += elapsed;
        }
    };
    // The click returns only when the run is over and its report answered.
    dialog.Click(fondix::res::IdcStart);
    ASSERT_EQ(reports.Texts.size(), 1u);
    EXPECT_TRUE(reports.Texts[0].endsWith(QStringLiteral("所要時間 = ") +
                                          QString::fromUtf8(GetParam().second)))
        << reports.Texts[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(EachTimeFormat, ElapsedReport,
                         ::testing::Values(std::pair{8250LL, "8.250 秒"},
                                           std::pair{10500LL, "10.500 秒"},
                                           std::pair{42780LL, "42.7 秒"},
                                           std::pair{61200LL, "1 分 01 秒"},
                                           std::pair{125000LL, "2 分 05 秒"}));
