#include "dialog.h"
#include "probe_dialog.h"
#include "static_control.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace fondix::platform;
namespace res = fondix::res;

namespace {

// A window that counts its paints and left clicks, in place of the real custom controls.
class CountingStatic : public CStatic {
public:
    int Paints = 0;
    int Clicks = 0;

protected:
    bool OnPaint(const QRect&) override {
        ++Paints;
        return false; // the label paints itself as usual
    }
    bool OnLButtonUp(const QPoint&) override {
        ++Clicks;
        return false;
    }
};

} // namespace

TEST(Window, WindowTextEnableAndVisibilityWorkOnEveryControlKind) {
    ProbeDialog dialog;
    ASSERT_TRUE(dialog.Create());
    for (int id :
         {res::IdcBoardFrame, res::IdcTrialCount, res::IdcStart, res::IdcStopAtEachSolution}) {
        CWnd* control = dialog.GetDlgItem(id);
        ASSERT_NE(control, nullptr) << id;
        control->SetWindowText(QStringLiteral("テキスト %1").arg(id));
        EXPECT_EQ(control->GetWindowText(), QStringLiteral("テキスト %1").arg(id));
        control->EnableWindow(false);
        EXPECT_FALSE(control->IsWindowEnabled());
        control->EnableWindow(true);
        EXPECT_TRUE(control->IsWindowEnabled());
        EXPECT_EQ(control->GetDlgCtrlID(), id);
    }
    // A drop-down list's text is its selected item; setting a text selects the matching item.
    CWnd* combo = dialog.GetDlgItem(res::IdcPuzzle);
    combo->SetWindowText(QStringLiteral("puzzle 5"));
    EXPECT_EQ(combo->GetWindowText(), u"puzzle 5");
    combo->SetWindowText(QStringLiteral("no such item"));
    EXPECT_EQ(combo->GetWindowText(), u"puzzle 5");
    EXPECT_TRUE(dialog.Calls.empty());

    dialog.SetWindowText(QStringLiteral("Fondix64 title"));
    EXPECT_EQ(dialog.Widget()->windowTitle(), u"Fondix64 title");
}

TEST(Window, SetWindowPosMovesAndSizesAndKeepsTheStackingOrderOnRequest) {
    CWnd parent;
    ASSERT_TRUE(parent.Create(nullptr, {0, 0, 300, 200}, 0));
    CWnd below, above;
    ASSERT_TRUE(below.Create(&parent, {0, 0, 50, 50}, 1));
    ASSERT_TRUE(above.Create(&parent, {10, 10, 60, 60}, 2));
    const auto stackIndex = [&](const CWnd& w) {
        return parent.Widget()->children().indexOf(w.Widget());
    };
    ASSERT_LT(stackIndex(below), stackIndex(above));

    below.SetWindowPos(nullptr, 20, 30, 100, 40, SWP_NOZORDER);
    EXPECT_EQ(below.Widget()->geometry(), QRect(20, 30, 100, 40));
    EXPECT_EQ(below.GetClientRect(), (CRect{0, 0, 100, 40}));
    EXPECT_LT(stackIndex(below), stackIndex(above)) << "stacking order kept";

    below.SetWindowPos(nullptr, 0, 0, 70, 45, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(below.Widget()->geometry(), QRect(20, 30, 70, 45));

    below.SetWindowPos(nullptr, 5, 6, 0, 0, SWP_NOSIZE);
    EXPECT_EQ(below.Widget()->geometry(), QRect(5, 6, 70, 45));
    EXPECT_GT(stackIndex(below), stackIndex(above)) << "without SWP_NOZORDER it goes on top";

    // Window rectangles are in screen coordinates and convert back to the parent's client.
    CRect rect = below.GetWindowRect();
    parent.ScreenToClient(rect);
    EXPECT_EQ(rect, (CRect{5, 6, 75, 51}));
    parent.ClientToScreen(rect);
    EXPECT_EQ(rect, below.GetWindowRect());
}

TEST(Window, RedrawWindowPaintsBeforeReturningAndInvalidateWaits) {
    ProbeDialog dialog;
    ASSERT_TRUE(dialog.Create());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.Widget()));
    CountingStatic counter;
    ASSERT_TRUE(counter.SubclassDlgItem(res::IdcTrialCount, &dialog));
    const int before = counter.Paints;
    counter.Invalidate();
    EXPECT_EQ(counter.Paints, before);
    counter.RedrawWindow();
    EXPECT_EQ(counter.Paints, before + 1);
}

TEST(Window, SubclassingTakesOverTheEventsOfTheDialogsOwnControl) {
    CDialog about(res::DialogAbout);
    ASSERT_TRUE(about.Create());
    QWidget* widget = about.GetDlgItem(res::IdcHomePageLink)->Widget();

    CountingStatic link;
    EXPECT_FALSE(link.SubclassDlgItem(4711, &about));
    ASSERT_TRUE(link.SubclassDlgItem(res::IdcHomePageLink, &about));
    EXPECT_EQ(about.GetDlgItem(res::IdcHomePageLink), &link) << "the dialog answers with it";
    EXPECT_EQ(link.Widget(), widget) << "the control keeps its window";
    EXPECT_EQ(link.GetWindowText(), u"https://quorvel.example/");
    CountingStatic second;
    EXPECT_FALSE(second.SubclassDlgItem(res::IdcHomePageLink, &about)) << "taken already";

    // A notifying static control gets the mouse; a plain one lets it through to the dialog.
    QTest::mouseClick(widget, Qt::LeftButton);
    EXPECT_EQ(link.Clicks, 1);
    EXPECT_TRUE(about.GetDlgItem(res::IdcCompany)
                    ->Widget()
                    ->testAttribute(Qt::WA_TransparentForMouseEvents));

    link.Detach();
    EXPECT_NE(about.GetDlgItem(res::IdcHomePageLink), &link);
    QTest::mouseClick(widget, Qt::LeftButton);
    EXPECT_EQ(link.Clicks, 1);
}

TEST(Window, SubclassingObjectMayDieBeforeTheWindowAndTheOtherWayRound) {
    ProbeDialog dialog;
    ASSERT_TRUE(dialog.Create());
    {
        CountingStatic shortLived;
        ASSERT_TRUE(shortLived.SubclassDlgItem(res::IdcTrialCount, &dialog));
    }
    dialog.GetDlgItem(res::IdcTrialCount)->RedrawWindow(); // no call into the dead object

    CountingStatic longLived;
    ASSERT_TRUE(longLived.SubclassDlgItem(res::IdcSolutionCount, &dialog));
    dialog.DestroyWindow();
    EXPECT_EQ(longLived.Widget(), nullptr);
    longLived.SetWindowText(QStringLiteral("ignored")); // no window, no effect
    EXPECT_EQ(longLived.GetWindowText(), u"");
}
