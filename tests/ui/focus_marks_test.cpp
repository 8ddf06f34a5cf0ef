// One focus mark at a time: the main window has no default push button, and no button takes
// the look of one, whichever control the focus goes to, before or after a run.
#include "driven_dialog.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

namespace res = fondix::res;

namespace {

class FocusMarks : public ::testing::Test {
protected:
    void SetUp() override {
        Dialog.SetShuffleSeed(1);
        ASSERT_TRUE(Dialog.Create());
        Dialog.Widget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Dialog.Widget()));
    }

    // The push buttons that look like the default one; the dialog's template has none.
    std::vector<QString> DefaultLooking() const {
        std::vector<QString> found;
        for (QPushButton* button : Dialog.Widget()->findChildren<QPushButton*>()) {
            if (button->isDefault()) {
                found.push_back(button->text());
            }
        }
        return found;
    }

    // Moves the focus round every control twice with Tab, checking the marks at each stop.
    void TabRound(const char* when) {
        for (int step = 0; step < 24; ++step) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr) << when;
            EXPECT_TRUE(DefaultLooking().empty())
                << when << ", step " << step << ": " << DefaultLooking()[0].toStdString();
            int focused = 0;
            for (QWidget* child : Dialog.Widget()->findChildren<QWidget*>()) {
                focused += child->hasFocus() ? 1 : 0;
            }
            EXPECT_EQ(focused, 1) << when << ", step " << step;
            QTest::keyClick(focus, Qt::Key_Tab);
        }
    }

    TestTime Time;
    ReportCatcher Reports;
    DrivenDialog Dialog;
};

} // namespace

TEST_F(FocusMarks, NoButtonLooksLikeTheDefaultWhereverTheFocusGoes) {
    TabRound("at start-up");
    // A run of the 3 x 20 puzzle to its end, started with the mouse, then 初期化 pressed: both
    // buttons had the focus once.
    Dialog.Choose(res::IdcPuzzle, 3);
    Dialog.Click(res::IdcStart);
    ASSERT_EQ(Reports.Texts.size(), 1u);
    Dialog.Click(res::IdcInitialize);
    EXPECT_EQ(QApplication::focusWidget(), Dialog.Control(res::IdcInitialize));
    TabRound("after a run and a reset");
    Dialog.Control(res::IdcPuzzle)->setFocus();
    EXPECT_TRUE(DefaultLooking().empty());
}

TEST_F(FocusMarks, EnterStillPressesTheFocusedButtonAndNothingElse) {
    Dialog.Choose(res::IdcPuzzle, 3);
    Dialog.Click(res::IdcStart);
    ASSERT_EQ(Dialog.RunState, fondix::RunCompleted);
    // Enter on a combo box is the dialog's Enter: nothing happens.
    Dialog.Control(res::IdcDisplay)->setFocus();
    QTest::keyClick(Dialog.Control(res::IdcDisplay), Qt::Key_Return);
    EXPECT_EQ(Dialog.RunState, fondix::RunCompleted);
    // On 初期化 it is a press of 初期化.
    Dialog.Control(res::IdcInitialize)->setFocus();
    QTest::keyClick(Dialog.Control(res::IdcInitialize), Qt::Key_Return);
    EXPECT_EQ(Dialog.RunState, fondix::RunNotStarted);
    EXPECT_TRUE(DefaultLooking().empty());
    EXPECT_TRUE(Dialog.Widget()->isVisible());
}
