#pragma once

#include "button_control.h"
#include "combo_box_control.h"
#include "fondix_dlg.h"
#include "framework_ids.h"
#include "message_box.h"
#include "poll_pacer.h"
#include "resource_ids.h"
#include "timing.h"

#include <QComboBox>
#include <QMetaObject>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The real main dialog, with a window into its poll points: a test can act there as a user
// would while a run or a replay services the event queue (posting a click, a key press).
//
// What a test posts at one poll point is handled at the next: the queue is handled at every poll
// point here, where the program handles it once per time slice at 解答のみ. The tests of that
// pacing give the dialog its own pacer back (QueuePacing in run_control_test.cpp).
class DrivenDialog : public fondix::CFondixDlg {
public:
    template <class... Args>
    explicit DrivenDialog(Args&&... args) : CFondixDlg(std::forward<Args>(args)...) {
        Renderer.Pacer = fondix::platform::PollPacer::EveryPoll();
    }

    // Called at every poll point before the events are handled, with the number of the poll.
    std::function<void(long long poll)> OnPoll;
    long long Polls = 0;

    QWidget* Control(int id) const { return GetDlgItem(id)->Widget(); }
    QString Text(int id) const { return GetDlgItemText(id); }
    bool Enabled(int id) const { return GetDlgItem(id)->IsWindowEnabled(); }
    bool Checked() const {
        return GetDlgItemAs<fondix::platform::CButton>(fondix::res::IdcStopAtEachSolution)
                   ->GetCheck() == fondix::platform::BST_CHECKED;
    }
    int Selection(int id) const {
        return GetDlgItemAs<fondix::platform::CComboBox>(id)->GetCurSel();
    }

    // A left click on the control, now.
    void Click(int id) { QTest::mouseClick(Control(id), Qt::LeftButton); }
    // A left click on the control, posted: it is delivered by the next handling of the events.
    void PostClick(int id) {
        QWidget* widget = Control(id);
        QMetaObject::invokeMethod(
            widget, [widget] { QTest::mouseClick(widget, Qt::LeftButton); }, Qt::QueuedConnection);
    }
    // A key pressed on the control (or the dialog), posted.
    void PostKey(QWidget* widget, Qt::Key key) {
        QMetaObject::invokeMethod(
            widget, [widget, key] { QTest::keyClick(widget, key); }, Qt::QueuedConnection);
    }
    // The user picks an item of a combo box from its list.
    void Choose(int id, int index) {
        auto* combo = qobject_cast<QComboBox*>(Control(id));
        combo->setCurrentIndex(index);
    }

    using CFondixDlg::FitGridToFrame;

protected:
    void PumpMessages() override {
        ++Polls;
        if (OnPoll) {
            OnPoll(Polls);
        }
        CFondixDlg::PumpMessages();
    }
};

// Answers every message box with OK and keeps what it was asked to show.
class ReportCatcher {
public:
    ReportCatcher()
        : Hook([this](const fondix::platform::MessageBoxRequest& request) {
              Texts.push_back(request.text);
              if (OnReport) {
                  OnReport(request);
              }
              return fondix::platform::IDOK;
          }) {}
    std::vector<QString> Texts;
    std::function<void(const fondix::platform::MessageBoxRequest&)> OnReport;

private:
    fondix::platform::ScopedMessageBoxHook Hook;
};

// A clock the test moves, and pauses that take no time.
class TestTime {
public:
    long long Now = 1000;
    std::vector<int> Sleeps;

    TestTime()
        : Clock([this] { return static_cast<std::int64_t>(Now); }),
          Sleep([this](int ms) { Sleeps.push_back(ms); }) {}

private:
    fondix::platform::ScopedClockHook Clock;
    fondix::platform::ScopedSleepHook Sleep;
};

// The result of an uninterrupted run of the engine alone, with the dialog's piece order.
struct PlainRun {
    int solutions = 0;
    int trials = 0;
    std::vector<std::vector<std::uint8_t>> stored;
};

inline PlainRun RunPlain(int mode, unsigned seed) {
    fondix::CFondixEngine engine;
    engine.PrepareRun(mode, seed);
    while (!engine.RunSearch()) {
    }
    PlainRun run{engine.SolutionCount, engine.TrialCount, {}};
    for (int k = 0; k < engine.StoredSolutionCount(); ++k) {
        const std::uint8_t* s = engine.SolutionSnapshot(k);
        run.stored.emplace_back(s, s + engine.BoardSize);
    }
    return run;
}
