/*
 * Drives real dialog windows with simulated mouse and key input and checks which handlers run and
 * what the controls then hold. Most tests share a fixture that creates a ProbeDialog; input passes
 * through the dialog's message map to handlers that append their names to Calls, and the tests
 * compare that list, order included. Other tests build their own dialogs, to cover a missing or
 * empty map entry, the modal loop and the choice of the window that gets F1. Where one test tries
 * two routes to the same handler, it clears Calls between them.
 */
#include "app.h"
#include "keyboard_move.h"
#include "probe_dialog.h"
#include "pump_messages.h"
#include "resource_source.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace fondix::platform;
namespace res = fondix::res;

namespace {

using Calls = std::vector<std::string>;

// Each test gets a fixture object of its own, so the dialog is created anew and Calls starts
// empty.
class DialogTest : public ::testing::Test {
protected:
    // A fatal failure here makes the test framework skip the test body, which would otherwise use
    // controls that do not exist.
    void SetUp() override { ASSERT_TRUE(Dialog.Create()) << Dialog.LoadError().toStdString(); }

    // These helpers use the looked-up item without a null check, so they take only ids that the
    // main template contains.
    QWidget* Control(int id) { return Dialog.GetDlgItem(id)->Widget(); }
    CComboBox* Combo(int id) { return Dialog.GetDlgItemAs<CComboBox>(id); }
    CButton* Button(int id) { return Dialog.GetDlgItemAs<CButton>(id); }

    ProbeDialog Dialog;
};

} // namespace

// Nothing is set by hand: the expected 2, 3 and checked state are the initial values of the
// probe's members, carried over while the dialog is created.
TEST_F(DialogTest, InitialisationMovesTheMembersIntoTheControls) {
    EXPECT_TRUE(Dialog.Widget()->isVisible());
    EXPECT_EQ(Combo(res::IdcPuzzle)->GetCurSel(), 2);
    EXPECT_EQ(Combo(res::IdcDisplay)->GetCurSel(), 3);
    EXPECT_EQ(Button(res::IdcStopAtEachSolution)->GetCheck(), BST_CHECKED);
    EXPECT_EQ(Dialog.GetDlgItemText(res::IdcBoardFrame), Dialog.FrameText);
    EXPECT_TRUE(Dialog.Calls.empty()) << "the program's own changes notify nothing";
    // The first tab stop takes the focus.
    EXPECT_EQ(Dialog.Widget()->focusWidget(), Control(res::IdcPuzzle));
}

// UpdateData(true) reads the controls into the members, UpdateData(false) writes the members to
// the controls. Both directions run through the probe's single DoDataExchange.
TEST_F(DialogTest, UpdateDataMovesEveryExchangeKindBothWays) {
    // Controls into members.
    Combo(res::IdcPuzzle)->SetCurSel(6);
    Combo(res::IdcDisplay)->SetCurSel(0);
    Button(res::IdcStopAtEachSolution)->SetCheck(BST_UNCHECKED);
    Dialog.SetDlgItemText(res::IdcBoardFrame, QStringLiteral("ホワイト 5 x 8"));
    EXPECT_TRUE(Dialog.UpdateData(true));
    EXPECT_EQ(Dialog.Puzzle, 6);
    EXPECT_EQ(Dialog.Display, 0);
    EXPECT_EQ(Dialog.StopAtEach, 0);
    EXPECT_EQ(Dialog.FrameText, QStringLiteral("ホワイト 5 x 8"));

    // Members into controls; an index outside the items clears the selection.
    Dialog.Puzzle = 7;
    // The list holds five strings, 0 to 4, so 5 is the first index past its end.
    Dialog.Display = 5;
    Dialog.StopAtEach = 1;
    Dialog.FrameText = QStringLiteral("ブラック (Hexomino)  6 x 11");
    EXPECT_TRUE(Dialog.UpdateData(false));
    EXPECT_EQ(Combo(res::IdcPuzzle)->GetCurSel(), 7);
    EXPECT_EQ(Combo(res::IdcDisplay)->GetCurSel(), -1);
    EXPECT_EQ(Button(res::IdcStopAtEachSolution)->GetCheck(), BST_CHECKED);
    EXPECT_EQ(Dialog.GetDlgItemText(res::IdcBoardFrame), Dialog.FrameText);
    EXPECT_TRUE(Dialog.Calls.empty());

    // And back: the cleared selection reads as -1.
    Dialog.Display = 99;
    // The 99 set just before must be overwritten, which shows that the -1 is read from the control
    // and is no leftover in the member.
    Dialog.UpdateData(true);
    EXPECT_EQ(Dialog.Display, -1);
}

TEST_F(DialogTest, MessageMapDispatchesClicksAndUserSelectionChanges) {
    QTest::mouseClick(Control(res::IdcStart), Qt::LeftButton);
    // The probe starts with puzzle 2 selected, so one step down selects 3, the number its handler
    // records.
    QTest::keyClick(Control(res::IdcPuzzle), Qt::Key_Down);
    QTest::mouseClick(Control(res::IdcInitialize), Qt::LeftButton); // no entry: nothing runs
    QTest::keyClick(Control(res::IdcDisplay), Qt::Key_Down);        // no entry either
    EXPECT_EQ(Dialog.Calls, (Calls{"OnStart", "OnModeChange 3"}));

    // A disabled button sends nothing.
    Dialog.GetDlgItem(res::IdcStart)->EnableWindow(false);
    QTest::mouseClick(Control(res::IdcStart), Qt::LeftButton);
    // Still the two entries from before; the click on the disabled button added none.
    EXPECT_EQ(Dialog.Calls.size(), 2u);
}

TEST_F(DialogTest, HelpCommandComesFromTheHelpButtonAndF1) {
    // isHidden asks about the button's own state, so the answer does not depend on whether its
    // window is on screen.
    EXPECT_FALSE(Control(ID_HELP)->isHidden()) << "shown because the map handles the command";
    QTest::mouseClick(Control(ID_HELP), Qt::LeftButton);
    QTest::keyClick(Control(res::IdcPuzzle), Qt::Key_F1);
    // Still while the button is disabled, as during a run.
    Dialog.GetDlgItem(ID_HELP)->EnableWindow(false);
    QTest::keyClick(Control(res::IdcStart), Qt::Key_F1);
    // F1 with Shift, Ctrl or Alt is no Help command.
    QTest::keyClick(Control(res::IdcPuzzle), Qt::Key_F1, Qt::ShiftModifier);
    QTest::keyClick(Control(res::IdcPuzzle), Qt::Key_F1, Qt::ControlModifier);
    // One entry each for the click, the plain F1 and the F1 pressed while the button was disabled.
    // The presses with Shift and Ctrl add nothing.
    EXPECT_EQ(Dialog.Calls, (Calls{"OnHelpCommand", "OnHelpCommand", "OnHelpCommand"}));
}

// Uses the same template as the probe but the bare CDialog class, so the difference in the
// button's visibility comes from the message map and not from the template.
TEST(Dialog, HelpButtonIsHiddenWithoutAHandlerOfTheHelpCommand) {
    CDialog plain(res::DialogMain);
    ASSERT_TRUE(plain.Create());
    EXPECT_TRUE(plain.GetDlgItem(ID_HELP)->Widget()->isHidden());
}

namespace {

// A map whose entries were written without handlers, as an aggregate allows.
class HandlerlessMapDialog : public CDialog {
public:
    HandlerlessMapDialog() : CDialog(res::DialogMain) {}
    bool Cancelled = false;

protected:
    const MessageMap& GetMessageMap() const override {
        // The method returns a reference, so the map has to outlive the call; static also builds
        // it just once. The empty braces leave the handler of each entry unset.
        static const MessageMap map{{MessageKind::Command, IDCANCEL, {}},
                                    {MessageKind::Command, ID_HELP, {}}};
        return map;
    }
    // Records the default handling of IDCANCEL without calling the base method.
    void OnCancel() override { Cancelled = true; }
};

} // namespace

// An entry without a handler has to count as no entry in two places: when the visibility of the
// Help button is decided and when a command is dispatched. IDCANCEL then falls through to
// OnCancel.
TEST(Dialog, AnEntryWithoutAHandlerIsPassedOverInsteadOfThrowing) {
    HandlerlessMapDialog dialog;
    ASSERT_TRUE(dialog.Create());
    EXPECT_TRUE(dialog.GetDlgItem(ID_HELP)->Widget()->isHidden()) << "no Help handler after all";
    dialog.DispatchCommand(IDCANCEL);
    EXPECT_TRUE(dialog.Cancelled) << "the command keeps its default handling";
}

// Without mouse tracking Qt reports moves only while a button is held down. A widget with
// WA_TransparentForMouseEvents gets no mouse events at all; they go to what lies beneath it.
TEST(Dialog, NotifyingStaticTextsHearEveryMouseMoveOthersLetTheMouseThrough) {
    CDialog about(res::DialogAbout);
    ASSERT_TRUE(about.Create());
    for (int id : {res::IdcHomePageLink, res::IdcMailLink}) {
        const QWidget* link = about.GetDlgItem(id)->Widget();
        EXPECT_TRUE(link->hasMouseTracking()) << id;
        EXPECT_FALSE(link->testAttribute(Qt::WA_TransparentForMouseEvents)) << id;
    }
    const QWidget* plainText = about.GetDlgItem(res::IdcProductName)->Widget();
    EXPECT_FALSE(plainText->hasMouseTracking());
    EXPECT_TRUE(plainText->testAttribute(Qt::WA_TransparentForMouseEvents));
}

// Both dialogs have a Help handler and the key is sent to a control of the second one, yet only
// the dialog registered as MainWnd may record it.
TEST(Dialog, F1GoesToTheApplicationsMainWindow) {
    CWinApp app;
    ProbeDialog main;
    ProbeDialog other;
    ASSERT_TRUE(main.Create());
    ASSERT_TRUE(other.Create());
    app.MainWnd = &main;
    QTest::keyClick(other.GetDlgItem(res::IdcPuzzle)->Widget(), Qt::Key_F1);
    EXPECT_EQ(main.Calls, (Calls{"OnHelpCommand"}));
    EXPECT_TRUE(other.Calls.empty());
}

TEST_F(DialogTest, EnterIsOkUnlessAPushButtonTakesIt) {
    QTest::keyClick(Control(res::IdcPuzzle), Qt::Key_Return);
    // The button takes Enter only while it has the focus; with the focus on the drop-down list,
    // the same key led to OnOK.
    Control(res::IdcStart)->setFocus();
    QTest::keyClick(Control(res::IdcStart), Qt::Key_Return);
    EXPECT_EQ(Dialog.Calls, (Calls{"OnOK", "OnStart"}));
    EXPECT_TRUE(Dialog.Widget()->isVisible()) << "this OnOK keeps the dialog open";
}

TEST_F(DialogTest, EscapeAndTheCloseButtonGoThroughOnCancel) {
    QTest::keyClick(Control(res::IdcPuzzle), Qt::Key_Escape);
    EXPECT_EQ(Dialog.Calls, (Calls{"OnCancel"}));
    EXPECT_FALSE(Dialog.Widget()->isVisible());

    // Cancelling hid the window but did not destroy it, so the same dialog can be shown again to
    // try the second way of closing.
    Dialog.Widget()->show();
    Dialog.Calls.clear();
    Dialog.Widget()->close(); // the window frame's close button
    // Closing the frame arrives first as the system command SC_CLOSE. The probe passes that on to
    // the base class, which ends in OnCancel; Escape skips the first step.
    EXPECT_EQ(Dialog.Calls, (Calls{"OnSysCommand " + std::to_string(SC_CLOSE), "OnCancel"}));
    EXPECT_FALSE(Dialog.Widget()->isVisible());
}

TEST_F(DialogTest, SystemMenuCommandsReachTheMap) {
    CMenu* menu = Dialog.GetSystemMenu();
    ASSERT_NE(menu, nullptr);
    // The menu already has entries of its own, so later counts and positions are taken relative to
    // this number.
    const int standard = menu->GetMenuItemCount();
    EXPECT_TRUE(menu->AppendMenu(MF_SEPARATOR));
    EXPECT_TRUE(menu->AppendMenu(MF_STRING, 0x0030, QStringLiteral("日本語")));
    EXPECT_TRUE(menu->AppendMenu(MF_STRING | MF_GRAYED, 0x0040, QStringLiteral("英語")));
    // CheckMenuItem returns the state before the change, hence unchecked here and checked in the
    // query that follows.
    EXPECT_EQ(menu->CheckMenuItem(0x0030, MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(menu->GetMenuState(0x0030), MF_CHECKED);
    EXPECT_EQ(menu->GetMenuState(0x0040), MF_GRAYED);
    // No item has this id, and all bits set is the answer for that; 0 would mean an item that is
    // neither checked nor greyed.
    EXPECT_EQ(menu->GetMenuState(0x0050), ~0u);
    EXPECT_EQ(menu->GetMenuItemCount(), standard + 3);

    const QList<QAction*> actions = menu->Menu()->actions();
    // Starting at the old count leaves the built-in Move and Close alone. Of the three appended
    // entries only 0x0030 may report, and the probe writes it in decimal, as 48.
    for (qsizetype k = standard; k < actions.size(); ++k) {
        actions[k]->trigger(); // the separator and the greyed item do nothing
    }
    EXPECT_EQ(Dialog.Calls, (Calls{"OnSysCommand 48"}));
    // Qt toggles a checkable action when it is triggered, so the mark has to be kept against that.
    EXPECT_EQ(menu->GetMenuState(0x0030), MF_CHECKED) << "choosing keeps the program's mark";

    // System commands the map passes on keep the framework's meaning.
    Dialog.DispatchSysCommand(SC_CLOSE);
    EXPECT_EQ(Dialog.Calls.back(), "OnCancel");
}

TEST_F(DialogTest, TheSystemMenuStartsWithMoveAndCloseInTheInterfaceLanguage) {
    CMenu* menu = Dialog.GetSystemMenu();
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> actions = menu->Menu()->actions();
    ASSERT_EQ(actions.size(), 3);
    // The command id of an item travels in the data of its action, where the tests look it up.
    EXPECT_EQ(actions[0]->data().toUInt(), SC_MOVE);
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[2]->data().toUInt(), SC_CLOSE);
    EXPECT_EQ(menu->GetMenuText(SC_MOVE), LoadResourceString(IDS_SCMOVE));
    EXPECT_EQ(menu->GetMenuText(SC_CLOSE), LoadResourceString(IDS_SCCLOSE));
    EXPECT_EQ(menu->GetMenuText(SC_MOVE), u"移動(&M)");
    EXPECT_TRUE(menu->GetMenuText(SC_CLOSE).startsWith(u"閉じる(&C)"));

    // Close is the close command; Alt+F4 too, where no desktop takes it first.
    actions[2]->trigger();
    EXPECT_EQ(Dialog.Calls, (Calls{"OnSysCommand " + std::to_string(SC_CLOSE), "OnCancel"}));
    // The close command before has hidden the window, and with Calls emptied the next comparison
    // sees what Alt+F4 alone caused.
    Dialog.Widget()->show();
    Dialog.Calls.clear();
    QTest::keyClick(Control(res::IdcPuzzle), Qt::Key_F4, Qt::AltModifier);
    EXPECT_EQ(Dialog.Calls, (Calls{"OnSysCommand " + std::to_string(SC_CLOSE), "OnCancel"}));
}

TEST_F(DialogTest, OnlyAMarkedItemIsCheckableTheOthersShowNoBox) {
    CMenu* menu = Dialog.GetSystemMenu();
    menu->AppendMenu(MF_STRING | MF_CHECKED, 0x0030, QStringLiteral("marked"));
    menu->AppendMenu(MF_STRING, 0x0040, QStringLiteral("plain"));
    // Finds the action by its command id. Separators are skipped because they carry no command,
    // and an id that is not in the menu gives null.
    const auto action = [menu](unsigned id) {
        for (QAction* a : menu->Menu()->actions()) {
            if (!a->isSeparator() && a->data().toUInt() == id) {
                return a;
            }
        }
        // The cast gives both return statements the same type, which the deduced return type of
        // the lambda requires.
        return static_cast<QAction*>(nullptr);
    };
    EXPECT_TRUE(action(0x0030)->isCheckable() && action(0x0030)->isChecked());
    for (unsigned id : {0x0040u, SC_MOVE, SC_CLOSE}) {
        EXPECT_FALSE(action(id)->isCheckable()) << id;
    }
    // The mark moves with CheckMenuItem.
    EXPECT_EQ(menu->CheckMenuItem(0x0030, MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(menu->CheckMenuItem(0x0040, MF_CHECKED), MF_UNCHECKED);
    EXPECT_FALSE(action(0x0030)->isCheckable());
    EXPECT_TRUE(action(0x0040)->isChecked());
    EXPECT_EQ(menu->GetMenuState(0x0030), 0u);
}

TEST_F(DialogTest, MoveTakesTheArrowKeysUntilEnterOrEscape) {
    QWidget* window = Dialog.Widget();
    auto* puzzle = qobject_cast<QComboBox*>(Control(res::IdcPuzzle));
    const int selected = puzzle->currentIndex();
    // Taken once, before the first case: the cases build on each other, and their ends are totals
    // from here. The first goes two steps right and one down and Enter keeps that. The second
    // wanders off, but Escape returns to where that move began, still (2, 1) steps. The third goes
    // two left and one up, back to (0, 0).
    const QPoint start = window->pos();
    constexpr int Step = KeyboardMove::Step;
    const struct {
        std::vector<Qt::Key> keys;
        QPoint end; // from start
    } cases[] = {
        {{Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return}, {2 * Step, Step}},
        {{Qt::Key_Left, Qt::Key_Up, Qt::Key_Up, Qt::Key_Escape}, {2 * Step, Step}},
        {{Qt::Key_Left, Qt::Key_Left, Qt::Key_Up, Qt::Key_Enter}, {0, 0}},
    };
    for (const auto& c : cases) {
        // Enter or Escape ended the previous move, so each case has to start a new one.
        Dialog.DispatchSysCommand(SC_MOVE);
        ASSERT_NE(KeyboardMove::Active(), nullptr);
        for (Qt::Key key : c.keys) {
            // Sent to the focused drop-down list, which must not see them.
            QTest::keyClick(puzzle, key);
        }
        EXPECT_EQ(KeyboardMove::Active(), nullptr);
        EXPECT_EQ(window->pos(), start + c.end);
        EXPECT_EQ(puzzle->currentIndex(), selected);
        // An OnOK or OnCancel in the list would mean that the closing key had also reached the
        // dialog.
        for (const std::string& call : Dialog.Calls) {
            EXPECT_EQ(call, "OnSysCommand " + std::to_string(SC_MOVE)) << "Enter and Escape";
        }
        Dialog.Calls.clear();
    }
    QApplication::processEvents(); // the finished moves go
}
TEST(Dialog, DoModalRunsUntilEndDialogAndGivesItsResult) {
    ProbeDialog dialog;
    dialog.EndWith = 7;
    // Queued before DoModal, since that call does not return until the dialog ends; the click is
    // delivered once the modal loop runs.
    QTimer::singleShot(0, [&dialog] {
        QTest::mouseClick(dialog.GetDlgItem(res::IdcStart)->Widget(), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.DoModal(), 7);
    EXPECT_EQ(dialog.Widget(), nullptr) << "the window is gone after the modal run";
    EXPECT_EQ(dialog.GetDlgItem(res::IdcStart), nullptr);

    ProbeDialog endsAtOnce;
    // EndDialog(42) is called inside OnInitDialog, before any input. DoModal must still return
    // that result instead of waiting.
    endsAtOnce.EndDuringInit = true;
    EXPECT_EQ(endsAtOnce.DoModal(), 42);

    // No template can be loaded for this id; DoModal reports that with -1, and LoadError holds the
    // reason.
    CDialog missing(4711);
    EXPECT_EQ(missing.DoModal(), -1);
    EXPECT_FALSE(missing.LoadError().isEmpty());
}

TEST_F(DialogTest, PumpMessagesDeliversPostedEventsWithKeyboardNavigation) {
    QWidget* first = Dialog.Widget()->focusWidget();
    ASSERT_EQ(first, Control(res::IdcPuzzle));
    // postEvent takes ownership of the event, which must therefore come from new and is not
    // deleted here.
    QApplication::postEvent(first, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
    QApplication::postEvent(Control(res::IdcStart),
                            new QKeyEvent(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier));
    // One call handles both queued events: Tab moves the focus on to the next control, and F1
    // becomes the Help command.
    PumpMessages();
    EXPECT_EQ(Dialog.Widget()->focusWidget(), Control(res::IdcDisplay));
    EXPECT_EQ(Dialog.Calls, (Calls{"OnHelpCommand"}));
}
