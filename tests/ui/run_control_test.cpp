#include "driven_dialog.h"

#include "elapsed_text.h"
#include "format_text.h"
#include "resource_source.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

#include <cstring>

namespace res = fondix::res;

namespace {

constexpr unsigned Seed = 1;

class RunControl : public ::testing::Test {
protected:
    void Open(int mode, std::size_t storeBytes = fondix::SolutionStoreBytes) {
        Dialog = std::make_unique<DrivenDialog>(storeBytes);
        Dialog->SetShuffleSeed(Seed);
        ASSERT_TRUE(Dialog->Create());
        if (mode != 0) {
            Dialog->Choose(res::IdcPuzzle, mode);
        }
        ASSERT_EQ(Dialog->PuzzleMode, mode);
    }

    // The board the grid shows equals stored solution k of a plain run.
    bool BoardIs(const std::vector<std::uint8_t>& solution) const {
        return std::memcmp(Dialog->Board, solution.data(), solution.size()) == 0;
    }

    static QString Report(int solutions, int trials, const QString& elapsed) {
        return fondix::platform::FormatText(fondix::platform::LoadResourceString(res::StrReport),
                                            {solutions, trials, elapsed});
    }

    // The state after a stop, as the state table gives it.
    void ExpectPaused() {
        EXPECT_EQ(Dialog->RunState, fondix::RunStarted);
        EXPECT_EQ(Dialog->Busy, 0);
        EXPECT_EQ(Dialog->Text(res::IdcStart), QStringLiteral("再スタート"));
        EXPECT_TRUE(Dialog->Enabled(res::IdcStart));
        EXPECT_FALSE(Dialog->Enabled(res::IdcShowSolutions));
        for (int id : {res::IdcPuzzle, res::IdcInitialize, res::IdcDisplay,
                       res::IdcStopAtEachSolution, res::IdcExit}) {
            EXPECT_TRUE(Dialog->Enabled(id)) << id;
        }
        EXPECT_EQ(Dialog->Text(res::IdcTrialCount), QString::number(Dialog->TrialCount));
        EXPECT_EQ(Dialog->Text(res::IdcSolutionCount), QString::number(Dialog->SolutionCount));
    }

    void ExpectCompleted() {
        EXPECT_EQ(Dialog->RunState, fondix::RunCompleted);
        EXPECT_EQ(Dialog->Busy, 0);
        EXPECT_EQ(Dialog->Text(res::IdcStart), QStringLiteral("スタート"));
        EXPECT_FALSE(Dialog->Enabled(res::IdcStart));
        EXPECT_EQ(Dialog->Enabled(res::IdcShowSolutions), Dialog->SolutionCount > 0);
        for (int id : {res::IdcPuzzle, res::IdcInitialize, res::IdcDisplay,
                       res::IdcStopAtEachSolution, res::IdcExit}) {
            EXPECT_TRUE(Dialog->Enabled(id)) << id;
        }
    }

    // What the controls show while the run is going (looked at from a poll point).
    void ExpectRunning() {
        EXPECT_EQ(Dialog->Busy, 1);
        EXPECT_EQ(Dialog->Text(res::IdcStart), QStringLiteral("ストップ"));
        EXPECT_TRUE(Dialog->Enabled(res::IdcStart));
        EXPECT_FALSE(Dialog->Enabled(res::IdcShowSolutions));
        for (int id : {res::IdcPuzzle, res::IdcInitialize, res::IdcDisplay,
                       res::IdcStopAtEachSolution, res::IdcExit}) {
            EXPECT_FALSE(Dialog->Enabled(id)) << id;
        }
    }

    TestTime Time;
    ReportCatcher Reports;
    std::unique_ptr<DrivenDialog> Dialog;
};

} // namespace

TEST_F(RunControl, ThreeByTwentyReportsTwoSolutionsAndShowsTheFirst) {
    const PlainRun plain = RunPlain(3, Seed);
    ASSERT_EQ(plain.solutions, 2);
    Open(3);
    Reports.OnReport = [&](const fondix::platform::MessageBoxRequest& request) {
        // While the report is up the run is still on: the counter shows the plain count.
        EXPECT_EQ(request.caption, QStringLiteral("ui_tests"));
        EXPECT_EQ(request.type, fondix::platform::MB_OK);
        EXPECT_EQ(Dialog->Text(res::IdcSolutionCount), QStringLiteral("2"));
        EXPECT_FALSE(Dialog->Checked());
    };
    Dialog->Click(res::IdcStart);

    ASSERT_EQ(Reports.Texts.size(), 1u);
    EXPECT_EQ(Reports.Texts[0], Report(2, plain.trials, QStringLiteral("0.000 秒")));
    EXPECT_TRUE(Reports.Texts[0].contains(QStringLiteral("回答数   = 2")));
    ExpectCompleted();
    EXPECT_TRUE(Dialog->Checked()) << "2 solutions or fewer tick 解答ごとにストップ";
    EXPECT_EQ(Dialog->StopAtEachSolution, 1);
    EXPECT_EQ(Dialog->Text(res::IdcSolutionCount), QStringLiteral("1 / 2"));
    EXPECT_EQ(Dialog->Text(res::IdcTrialCount), QString::number(plain.trials));
    EXPECT_TRUE(BoardIs(plain.stored[0]));

    // One solution per press, wrapping round.
    Dialog->Click(res::IdcShowSolutions);
    EXPECT_EQ(Dialog->Text(res::IdcSolutionCount), QStringLiteral("2 / 2"));
    EXPECT_TRUE(BoardIs(plain.stored[1]));
    EXPECT_EQ(Dialog->Text(res::IdcShowSolutions), QStringLiteral("解答表示"));
    Dialog->Click(res::IdcShowSolutions);
    EXPECT_EQ(Dialog->Text(res::IdcSolutionCount), QStringLiteral("1 / 2"));
    EXPECT_TRUE(BoardIs(plain.stored[0]));
    EXPECT_EQ(Dialog->Text(res::IdcTrialCount), QString::number(plain.trials)) << "frozen";
    ExpectCompleted();

    // 初期化 leads back to a fresh run.
    Dialog->Click(res::IdcInitialize);
    EXPECT_EQ(Dialog->RunState, fondix::RunNotStarted);
    EXPECT_EQ(Dialog->Text(res::IdcStart), QStringLiteral("スタート"));
    EXPECT_TRUE(Dialog->Enabled(res::IdcStart));
    EXPECT_FALSE(Dialog->Enabled(res::IdcShowSolutions));
    EXPECT_EQ(Dialog->Text(res::IdcTrialCount), QString());
    EXPECT_EQ(Dialog->Text(res::IdcSolutionCount), QString());
}

TEST_F(RunControl, StopRestartAndFinishGiveTheCountsOfAnUninterruptedRun) {
    const PlainRun plain = RunPlain(7, Seed);
    Open(7);
    // Stops: during the table build (poll 1), in the search, and again later; each stop is a
    // second press of the running button, posted as the user's click at a poll point.
    const std::vector<long long> stopAt = {1, 3000, 9000};
    std::size_t next = 0;
    bool checkedRunning = false;
    Dialog->OnPoll = [&](long long poll) {
        Time.Now += 1; // a millisecond per poll
        if (next < stopAt.size() && poll == stopAt[next]) {
            ++next;
            if (!checkedRunning) {
                checkedRunning = true;
                ExpectRunning();
            }
            Dialog->PostClick(res::IdcStart);
        }
    };
    const long long firstStart = Time.Now;
    for (std::size_t stop = 0; stop < stopAt.size(); ++stop) {
        Dialog->Click(res::IdcStart);
        ASSERT_TRUE(Reports.Texts.empty()) << "stopped " << stop;
        ExpectPaused();
        EXPECT_EQ(Dialog->StartClock, firstStart) << "a restart keeps the first start time";
        Time.Now += 60000; // a minute's pause before the restart counts too
    }
    Dialog->Click(res::IdcStart);
    ASSERT_EQ(Reports.Texts.size(), 1u);
    EXPECT_EQ(Dialog->SolutionCount, plain.solutions);
    EXPECT_EQ(Dialog->TrialCount, plain.trials);
    const QString elapsed = fondix::ElapsedText(Time.Now - firstStart);
    EXPECT_TRUE(elapsed.startsWith(QStringLiteral("3 分"))) << elapsed.toStdString();
    EXPECT_EQ(Reports.Texts[0], Report(plain.solutions, plain.trials, elapsed));
    ExpectCompleted();
    EXPECT_FALSE(Dialog->Checked()) << "95 solutions leave the box as it was";
    EXPECT_EQ(Dialog->Text(res::IdcSolutionCount), QStringLiteral("1 / 95"));
    EXPECT_TRUE(BoardIs(plain.stored[0]));
}

TEST_F(RunControl, StopAtEachSolutionStopsWithEverySolutionOnTheBoard) {
    const PlainRun plain = RunPlain(3, Seed);
    Open(3);
    Dialog->Click(res::IdcStopAtEachSolution);
    ASSERT_TRUE(Dialog->Checked());
    for (int k = 1; k <= 2; ++k) {
        Dialog->Click(res::IdcStart);
        ASSERT_TRUE(Reports.Texts.empty());
        ExpectPaused();
        EXPECT_EQ(Dialog->Text(res::IdcSolutionCount), QString::number(k));
        EXPECT_TRUE(BoardIs(plain.stored[k - 1])) << "solution " << k << " on the board";
    }
    Dialog->Click(res::IdcStart);
    ASSERT_EQ(Reports.Texts.size(), 1u);
    EXPECT_EQ(Dialog->TrialCount, plain.trials);
    ExpectCompleted();
    EXPECT_EQ(Dialog->Text(res::IdcSolutionCount), QStringLiteral("1 / 2"));
}

TEST_F(RunControl, SlideShowWrapsAndEndsAtTheNextPress) {
    const PlainRun plain = RunPlain(7, Seed);
    Open(7);
    Dialog->Click(res::IdcStart);
    ASSERT_EQ(Reports.Texts.size(), 1u);
    ASSERT_FALSE(Dialog->Checked());

    // Watch the counter at every poll of the show; stop after more than one round.
    std::vector<QString> shown;
    Dialog->OnPoll = [&](long long) {
        EXPECT_EQ(Dialog->Text(res::IdcShowSolutions), QStringLiteral("ストップ"));
        EXPECT_FALSE(Dialog->Enabled(res::IdcPuzzle));
        shown.push_back(Dialog->Text(res::IdcSolutionCount));
        if (shown.size() == 120) {
            Dialog->PostClick(res::IdcShowSolutions);
        }
    };
    Dialog->Click(res::IdcShowSolutions);
    Dialog->OnPoll = nullptr;
    ASSERT_EQ(shown.size(), 120u);
    // Poll 1 comes before the first render: the finishing replay left 1 / 95 there.
    EXPECT_EQ(shown[0], QStringLiteral("1 / 95"));
    EXPECT_EQ(shown[1], QStringLiteral("2 / 95"));
    EXPECT_EQ(shown[94], QStringLiteral("95 / 95"));
    EXPECT_EQ(shown[95], QStringLiteral("1 / 95")) << "wraps round to the first";
    EXPECT_EQ(shown[119], QStringLiteral("25 / 95"));
    // The press came in the poll after solution 25: the show ends with it on the board.
    EXPECT_EQ(Dialog->Text(res::IdcSolutionCount), QStringLiteral("25 / 95"));
    EXPECT_TRUE(BoardIs(plain.stored[24]));
    EXPECT_EQ(Dialog->Text(res::IdcShowSolutions), QStringLiteral("解答表示"));
    ExpectCompleted();

    // With 解答ごとにストップ ticked every press shows the next one.
    Dialog->Click(res::IdcStopAtEachSolution);
    Dialog->Click(res::IdcShowSolutions);
    EXPECT_EQ(Dialog->Text(res::IdcSolutionCount), QStringLiteral("26 / 95"));
    EXPECT_EQ(Dialog->Text(res::IdcShowSolutions), QStringLiteral("解答表示"));
    EXPECT_TRUE(BoardIs(plain.stored[25]));
}

TEST_F(RunControl, ReplayPacesByDisplaySpeedUnlessStoppingAtEach) {
    Open(3);
    Dialog->Click(res::IdcStart);
    ASSERT_EQ(Reports.Texts.size(), 1u);
    ASSERT_TRUE(Dialog->Checked());
    Dialog->Choose(res::IdcDisplay, 4); // 低速: 500 ms after each replayed solution
    Time.Sleeps.clear();
    Dialog->Click(res::IdcShowSolutions);
    EXPECT_TRUE(Time.Sleeps.empty()) << "no replay pause with 解答ごとにストップ";
    Dialog->Click(res::IdcStopAtEachSolution); // untick: a slide show, 500 ms a solution
    Dialog->OnPoll = [&](long long poll) {
        if (poll == 3) {
            Dialog->PostClick(res::IdcShowSolutions);
        }
    };
    Dialog->Polls = 0;
    Dialog->Click(res::IdcShowSolutions);
    EXPECT_EQ(Time.Sleeps, (std::vector<int>{500, 500}));
}

TEST_F(RunControl, CountersInEveryRunState) {
    Open(7);
    // Not started: both empty.
    EXPECT_EQ(Dialog->Text(res::IdcTrialCount), QString());
    EXPECT_EQ(Dialog->Text(res::IdcSolutionCount), QString());
    // Running: the plain numbers, growing.
    QString runningSolutions;
    Dialog->OnPoll = [&](long long poll) {
        if (poll == 5000) {
            ExpectRunning();
            runningSolutions = Dialog->Text(res::IdcSolutionCount);
            EXPECT_EQ(runningSolutions, QString::number(Dialog->SolutionCount));
            EXPECT_FALSE(Dialog->Text(res::IdcTrialCount).isEmpty());
            Dialog->PostClick(res::IdcStart);
        }
    };
    Dialog->Click(res::IdcStart);
    // Paused: the numbers stay.
    ExpectPaused();
    EXPECT_EQ(Dialog->Text(res::IdcSolutionCount), runningSolutions);
    // Completed: position and count.
    Dialog->OnPoll = nullptr;
    Dialog->Click(res::IdcStart);
    ExpectCompleted();
    EXPECT_EQ(Dialog->Text(res::IdcSolutionCount), QStringLiteral("1 / 95"));
    EXPECT_EQ(Dialog->Text(res::IdcTrialCount), QString::number(Dialog->TrialCount));
}

TEST_F(RunControl, NoDisplayRunsWithTheButtonDisabledAndStillReports) {
    const PlainRun plain = RunPlain(5, Seed);
    Open(5);
    Dialog->Choose(res::IdcDisplay, 0);
    Reports.OnReport = [&](const fondix::platform::MessageBoxRequest&) {
        EXPECT_FALSE(Dialog->Enabled(res::IdcStart)) << "disabled for the run";
        EXPECT_EQ(Dialog->Text(res::IdcStart), QStringLiteral("ストップ"));
    };
    Dialog->Click(res::IdcStart);
    EXPECT_EQ(Dialog->Polls, 1) << "only the finishing replay looks at the queue";
    ASSERT_EQ(Reports.Texts.size(), 1u);
    EXPECT_EQ(Reports.Texts[0], Report(1, plain.trials, QStringLiteral("0.000 秒")));
    ExpectCompleted();
    EXPECT_TRUE(Dialog->Checked()) << "ticked also with なし";
    EXPECT_EQ(Dialog->Selection(res::IdcDisplay), 0);
    EXPECT_EQ(Dialog->Text(res::IdcSolutionCount), QStringLiteral("1 / 1"));
    Dialog->Click(res::IdcShowSolutions);
    EXPECT_EQ(Dialog->Text(res::IdcSolutionCount), QStringLiteral("1 / 1"));
    EXPECT_TRUE(BoardIs(plain.stored[0]));
}

TEST_F(RunControl, EscapeAndCloseAreRefusedWhileBusyEnterIsIgnored) {
    Open(7);
    QWidget* window = Dialog->Widget();
    bool visibleAfterEscape = false;
    Dialog->OnPoll = [&](long long poll) {
        if (poll == 500) {
            Dialog->PostKey(Dialog->Control(res::IdcStart), Qt::Key_Escape);
        } else if (poll == 501) {
            QMetaObject::invokeMethod(
                window, [window] { window->close(); }, Qt::QueuedConnection);
        } else if (poll == 502) {
            visibleAfterEscape = window->isVisible();
            Dialog->PostClick(res::IdcStart);
        }
    };
    Dialog->Click(res::IdcStart);
    EXPECT_TRUE(visibleAfterEscape);
    EXPECT_TRUE(window->isVisible());
    ExpectPaused();
    Dialog->OnPoll = nullptr;

    // Enter, from a combo box, does nothing at all.
    const int trials = Dialog->TrialCount;
    Dialog->Control(res::IdcPuzzle)->setFocus();
    QTest::keyClick(Dialog->Control(res::IdcPuzzle), Qt::Key_Return);
    QTest::keyClick(Dialog->Control(res::IdcDisplay), Qt::Key_Enter);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Dialog->TrialCount, trials);
    EXPECT_EQ(Dialog->RunState, fondix::RunStarted);
    ExpectPaused();

    // Between runs Escape closes the dialog.
    QTest::keyClick(Dialog->Control(res::IdcPuzzle), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(RunControl, ExitAndTheCloseCommandEndTheDialogBetweenRuns) {
    Open(0);
    Dialog->Click(res::IdcExit);
    EXPECT_FALSE(Dialog->Widget()->isVisible());
    Open(0);
    Dialog->Widget()->close();
    EXPECT_FALSE(Dialog->Widget()->isVisible());
}

TEST_F(RunControl, AFullStoreReplaysOnlyTheSolutionsItHolds) {
    // Room for 100 boards of the 6 x 10 layout (84 bytes); the run finds 2339.
    const PlainRun plain = RunPlain(0, Seed);
    Open(0, 100 * 84 + 50);
    ASSERT_EQ(Dialog->SolutionCapacity(), 100);
    Dialog->Choose(res::IdcDisplay, 0);
    Dialog->Click(res::IdcStart);
    ASSERT_EQ(Reports.Texts.size(), 1u);
    EXPECT_EQ(Dialog->SolutionCount, plain.solutions) << "the report gives every solution found";
    EXPECT_EQ(Dialog->StoredSolutionCount(), 100);
    EXPECT_EQ(Dialog->Text(res::IdcSolutionCount), QStringLiteral("1 / 100"));
    EXPECT_TRUE(BoardIs(plain.stored[0]));

    std::vector<QString> shown;
    Dialog->OnPoll = [&](long long) {
        shown.push_back(Dialog->Text(res::IdcSolutionCount));
        if (shown.size() == 150) {
            Dialog->PostClick(res::IdcShowSolutions);
        }
    };
    Dialog->Click(res::IdcShowSolutions);
    ASSERT_EQ(shown.size(), 150u);
    EXPECT_EQ(shown[99], QStringLiteral("100 / 100"));
    EXPECT_EQ(shown[100], QStringLiteral("1 / 100")) << "wraps at the last stored solution";
    EXPECT_EQ(Dialog->Text(res::IdcSolutionCount), QStringLiteral("50 / 100"));
    EXPECT_TRUE(BoardIs(plain.stored[49]));
    EXPECT_GE(Dialog->ReplayCursor, 0);
    EXPECT_LT(Dialog->ReplayCursor, 100);
}

// --- the pacing of the event queue during a run --------------------------------------------------

namespace {

// A run of the 7 x 7 puzzle with the program's own pacer and a test clock that moves one
// millisecond every `pollsPerMillisecond` poll points.
class QueuePacing : public RunControl {
protected:
    void OpenPaced(int display, long long pollsPerMillisecond) {
        Open(7);
        Dialog->Renderer.Pacer = fondix::platform::PollPacer();
        Dialog->Choose(res::IdcDisplay, display);
        Dialog->OnPoll = [this, pollsPerMillisecond](long long poll) {
            if (poll % pollsPerMillisecond == 0) {
                Time.Now += 1;
            }
            if (OnPollToo) {
                OnPollToo(poll);
            }
        };
    }

    // The poll points after the one where a posted event waits longest: the slice must pass,
    // by the test clock, and then the clock be read.
    static long long Bound(long long pollsPerMillisecond) {
        const fondix::platform::PollPacer pacer;
        return (pacer.SliceMilliseconds() + 1) * pollsPerMillisecond + pacer.PollsPerClock();
    }

    std::function<void(long long)> OnPollToo;
};

} // namespace

TEST_F(QueuePacing, AStopPressedDuringASolutionsOnlyRunIsHonouredWithinABoundOfPolls) {
    struct Case {
        int display;
        long long pollsPerMillisecond;
        long long bound; // 0: Bound(pollsPerMillisecond); -1: at once
    };
    const Case cases[] = {
        {fondix::DisplaySolutionsOnly, 1, 0},
        {fondix::DisplaySolutionsOnly, 20, 0},
        {fondix::DisplaySolutionsOnly, 300, 0},
        // The drawn speeds handle the queue at every poll point, as before: in the same one.
        {fondix::DisplayFast, 20, -1},
    };
    const PlainRun plain = RunPlain(7, Seed);
    for (const Case& c : cases) {
        SCOPED_TRACE("display " + std::to_string(c.display) + ", " +
                     std::to_string(c.pollsPerMillisecond) + " polls a millisecond");
        OpenPaced(c.display, c.pollsPerMillisecond);
        constexpr long long PressAt = 6'000;
        OnPollToo = [this](long long poll) {
            if (poll == PressAt) {
                Dialog->PostClick(res::IdcStart);
            }
        };
        Dialog->Click(res::IdcStart);
        ASSERT_TRUE(Reports.Texts.empty()) << "the run was stopped before its end";
        ExpectPaused();
        const long long bound = c.bound == 0 ? Bound(c.pollsPerMillisecond) : 0;
        EXPECT_GE(Dialog->Polls, PressAt);
        EXPECT_LE(Dialog->Polls - PressAt, bound);
        EXPECT_LT(Dialog->TrialCount, plain.trials);

        // The run goes on from there, at 解答のみ, to the counts of an uninterrupted run.
        OnPollToo = nullptr;
        Dialog->Choose(res::IdcDisplay, fondix::DisplaySolutionsOnly);
        Dialog->Click(res::IdcStart);
        ASSERT_EQ(Reports.Texts.size(), 1u);
        EXPECT_EQ(Dialog->SolutionCount, plain.solutions);
        EXPECT_EQ(Dialog->TrialCount, plain.trials);
        Reports.Texts.clear();
    }
}

TEST_F(QueuePacing, AtSolutionsOnlyTheQueueIsHandledOncePerSlice) {
    // An event posted at every poll point of a stretch of the run tells at which poll points
    // the queue was handled, and the test clock then.
    OpenPaced(fondix::DisplaySolutionsOnly, 20);
    constexpr long long stretch = 20'000;
    std::vector<long long> handledAt;   // poll points
    std::vector<long long> handledTime; // test clock, milliseconds
    OnPollToo = [&](long long poll) {
        if (poll >= 5'000 && poll < 5'000 + stretch) {
            QMetaObject::invokeMethod(
                Dialog->Widget(),
                [&] {
                    if (handledAt.empty() || handledAt.back() != Dialog->Polls) {
                        handledAt.push_back(Dialog->Polls);
                        handledTime.push_back(Time.Now);
                    }
                },
                Qt::QueuedConnection);
        }
    };
    Dialog->Click(res::IdcStart);
    ASSERT_EQ(Reports.Texts.size(), 1u);
    // 20,000 poll points are a second by the test clock: a few dozen slices, not 20,000 turns.
    const fondix::platform::PollPacer pacer;
    EXPECT_GE(static_cast<long long>(handledAt.size()), stretch / Bound(20));
    EXPECT_LE(static_cast<long long>(handledAt.size()),
              stretch / (pacer.SliceMilliseconds() * 20) + 1);
    for (std::size_t k = 1; k < handledAt.size(); ++k) {
        EXPECT_GE(handledTime[k] - handledTime[k - 1], pacer.SliceMilliseconds()) << k;
        EXPECT_LE(handledAt[k] - handledAt[k - 1], Bound(20)) << k;
    }
}
