// The main dialog's part of the application shell: the items it adds to the system menu, the
// dispatch of their commands, the language switch and the Help command, driven as a user would.
#include "desktop_open.h"
#include "driven_dialog.h"
#include "format_text.h"
#include "menu.h"
#include "resource_source.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <vector>

using fondix::CFondixDlg;
using fondix::ShellState;
using fondix::platform::LoadResourceString;
namespace platform = fondix::platform;
namespace res = fondix::res;

namespace {

// What the boxes asked and what the desktop was given to open; every box gets Answer.
class ShellRecorder {
public:
    // The hook reads this when a box is asked for, so a test can change the answer between two
    // questions. Cancel is the default, which lets a test look at a question without its
    // consequences.
    int Answer = platform::IDCANCEL;
    std::vector<platform::MessageBoxRequest> Boxes;
    std::vector<QUrl> Opened;

    // An index past the end gives an empty text, so a box that never came shows up as a failed
    // comparison and not as a read outside the vector.
    QString BoxText(std::size_t k) const { return k < Boxes.size() ? Boxes[k].text : QString(); }

private:
    // The hooks come after the members they write to, so they are built later and destroyed
    // earlier. Both lambdas hold this, which ties them to the one recorder they were built in.
    platform::ScopedMessageBoxHook BoxHook{[this](const platform::MessageBoxRequest& request) {
        Boxes.push_back(request);
        return Answer;
    }};
    // Returning true tells the caller that the desktop accepted the address, though it has merely
    // been noted here.
    platform::ScopedDesktopOpenHook OpenHook{[this](const QUrl& url) {
        Opened.push_back(url);
        return true;
    }};
};

// The expected question is put together from the resources in force, with the language's name
// filled in, so the tests contain no wording of their own.
QString Confirmation(int nameId) {
    return platform::FormatText(LoadResourceString(res::StrConfirmLanguage),
                                {LoadResourceString(nameId)});
}

// The items after the standard ones: 0 for a separator, else the command.
std::vector<unsigned> AddedItems(platform::CMenu& menu, std::size_t count) {
    std::vector<unsigned> items;
    const QList<QAction*> actions = menu.Menu()->actions();
    // Counts back from the end of the menu: with 12 actions and a count of 9, k runs from 3 to 11.
    // The index is signed because a count larger than the menu makes it start below zero. Those
    // positions are skipped, and the shorter result then fails the caller's comparison.
    for (qsizetype k = actions.size() - static_cast<qsizetype>(count); k < actions.size(); ++k) {
        if (k >= 0) {
            items.push_back(actions[k]->isSeparator() ? 0u : actions[k]->data().toUInt());
        }
    }
    return items;
}

// What start-up found when both packs lie beside the program and code is the language in force.
ShellState BothPacksWith(const char* code) {
    ShellState shell;
    shell.EnuPackFound = shell.ChsPackFound = true;
    shell.LanguageCode = QString::fromLatin1(code);
    return shell;
}

constexpr unsigned Japanese = CFondixDlg::SysCmdJapanese;
constexpr unsigned English = CFondixDlg::SysCmdEnglish;
constexpr unsigned Chinese = CFondixDlg::SysCmdChinese;

} // namespace

// --- the system menu ---------------------------------------------------------------------------

TEST(ShellMenu, TheAddedItemsFollowTheStandardOnesInOrderWithTheirTexts) {
    ShellState shell;
    DrivenDialog dialog(shell);
    ASSERT_TRUE(dialog.Create());
    platform::CMenu* menu = dialog.GetSystemMenu();
    ASSERT_NE(menu, nullptr);
    const std::vector<unsigned> expected{0,
                                         Japanese,
                                         English,
                                         Chinese,
                                         0,
                                         CFondixDlg::SysCmdHelp,
                                         CFondixDlg::SysCmdOnlineHelp,
                                         0,
                                         CFondixDlg::SysCmdAbout};
    EXPECT_EQ(AddedItems(*menu, expected.size()), expected);
    // The standard items of such a dialog stay in front of them: Move and Close.
    const std::vector<unsigned> standard{platform::SC_MOVE, 0, platform::SC_CLOSE};
    // Three standard entries, one of them a separator, and nine added ones make 12. With the total
    // fixed, the nine found at the end and the three found at the front account for the whole
    // menu, with no stray item between them.
    ASSERT_EQ(menu->GetMenuItemCount(), static_cast<int>(standard.size() + expected.size()));
    const std::vector<unsigned> all = AddedItems(*menu, standard.size() + expected.size());
    EXPECT_EQ(std::vector<unsigned>(all.begin(), all.begin() + 3), standard);

    const std::vector<std::pair<unsigned, int>> texts{
        {Japanese, res::StrJapanese},
        {English, res::StrEnglish},
        {Chinese, res::StrChinese},
        {CFondixDlg::SysCmdHelp, res::StrMenuHelp},
        {CFondixDlg::SysCmdOnlineHelp, res::StrMenuOnlineHelp},
        {CFondixDlg::SysCmdAbout, res::StrMenuAbout},
    };
    for (const auto& [id, stringId] : texts) {
        EXPECT_EQ(menu->GetMenuText(id), LoadResourceString(stringId)) << id;
        // Two missing strings would be equal to each other, so the comparison above needs this
        // check that the resource has a text at all.
        EXPECT_FALSE(LoadResourceString(stringId).isEmpty()) << stringId;
    }
}

TEST(ShellMenu, ChecksTheLanguageInForceAndGreysWhatIsMissing) {
    struct Case {
        const char* name;
        bool help, enu, chs;
        const char* code;
        unsigned checked;
    };
    // The mark follows the language code alone, whatever its case: "eNu" marks English, and "DEU",
    // which matches no item, falls back to Japanese. The greying follows the found flags instead,
    // so the last case has English available but not marked.
    const Case cases[] = {
        {"nothing found, Japanese", false, false, false, "", Japanese},
        {"everything found, English", true, true, true, "ENU", English},
        {"English in another case", true, true, false, "eNu", English},
        {"Chinese in lower case", false, false, true, "chs", Chinese},
        {"an unknown code marks Japanese", true, true, true, "DEU", Japanese},
        {"English pack only", true, true, false, "", Japanese},
    };
    using platform::MF_CHECKED;
    using platform::MF_GRAYED;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShellState shell;
        shell.HelpFileFound = c.help;
        shell.EnuPackFound = c.enu;
        shell.ChsPackFound = c.chs;
        shell.LanguageCode = QString::fromLatin1(c.code);
        DrivenDialog dialog(shell);
        ASSERT_TRUE(dialog.Create());
        platform::CMenu& menu = *dialog.GetSystemMenu();
        // Comparing all three items with the one expected mark also catches a second mark left on
        // another language.
        for (unsigned id : {Japanese, English, Chinese}) {
            EXPECT_EQ((menu.GetMenuState(id) & MF_CHECKED) != 0, id == c.checked) << id;
        }
        // Japanese stays available even in the case where neither pack was found.
        EXPECT_EQ((menu.GetMenuState(Japanese) & MF_GRAYED) != 0, false);
        EXPECT_EQ((menu.GetMenuState(English) & MF_GRAYED) != 0, !c.enu);
        EXPECT_EQ((menu.GetMenuState(Chinese) & MF_GRAYED) != 0, !c.chs);
        // Only the marked item looks like a toggle; the others are plain commands.
        for (QAction* action : menu.Menu()->actions()) {
            EXPECT_EQ(action->isCheckable(),
                      !action->isSeparator() && action->data().toUInt() == c.checked)
                << action->text().toStdString();
        }
        // The whole state is compared here and not a single bit, so a check mark on one of these
        // items would fail as well.
        EXPECT_EQ(menu.GetMenuState(CFondixDlg::SysCmdHelp), c.help ? 0u : MF_GRAYED);
        EXPECT_EQ(menu.GetMenuState(CFondixDlg::SysCmdOnlineHelp), 0u);
        EXPECT_EQ(menu.GetMenuState(CFondixDlg::SysCmdAbout), 0u);
        // The dialog changes nothing in the state it reads.
        EXPECT_EQ(shell.LanguageCode, QString::fromLatin1(c.code));
        EXPECT_FALSE(shell.RestartRequested);
    }
}

namespace {

// Sends a right click's context menu to widget, as the window system does, and tells whether
// the system menu opened; it is closed again.
bool RightClickOpensTheMenu(QWidget* widget, QMenu* menu) {
    // The click goes to the middle of the widget, and the event carries the same point in screen
    // coordinates as well.
    const QPoint local(widget->width() / 2, widget->height() / 2);
    QContextMenuEvent click(QContextMenuEvent::Mouse, local, widget->mapToGlobal(local));
    QApplication::sendEvent(widget, &click);
    // sendEvent returns after the event has been handled, so the menu's state can be read straight
    // away. It has to be read before hide, and the hiding lets the next call start from a closed
    // menu.
    const bool opened = menu->isVisible();
    menu->hide();
    return opened;
}

// Presses a key on widget and tells whether the system menu opened; it is closed again.
bool KeyOpensTheMenu(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers, QMenu* menu) {
    QTest::keyClick(widget, key, modifiers);
    const bool opened = menu->isVisible();
    menu->hide();
    return opened;
}

} // namespace

TEST(ShellMenu, OpensFromEveryControlByRightClickMenuKeyAndShiftF10) {
    DrivenDialog dialog;
    ASSERT_TRUE(dialog.Create());
    dialog.Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.Widget()));
    QMenu* menu = dialog.GetSystemMenu()->Menu();
    // The list goes beyond the controls that take input: the grid, a counter and the board's frame
    // must open the menu too.
    const int everyControl[] = {res::IdcPuzzle,     res::IdcDisplay,    res::IdcStopAtEachSolution,
                                res::IdcStart,      res::IdcInitialize, res::IdcShowSolutions,
                                res::IdcExit,       platform::ID_HELP,  res::IdcGrid,
                                res::IdcTrialCount, res::IdcBoardFrame};
    for (int id : everyControl) {
        EXPECT_TRUE(RightClickOpensTheMenu(dialog.Control(id), menu)) << id;
    }
    EXPECT_TRUE(RightClickOpensTheMenu(dialog.Widget(), menu)) << "the dialog itself";

    // From the keyboard, wherever the focus is; start-up puts it on the puzzle list.
    EXPECT_EQ(dialog.Widget()->focusWidget(), dialog.Control(res::IdcPuzzle));
    for (int id : {res::IdcPuzzle, res::IdcDisplay, res::IdcStopAtEachSolution, res::IdcStart,
                   res::IdcExit, platform::ID_HELP}) {
        QWidget* control = dialog.Control(id);
        control->setFocus();
        EXPECT_TRUE(KeyOpensTheMenu(control, Qt::Key_Menu, Qt::NoModifier, menu)) << id;
        EXPECT_TRUE(KeyOpensTheMenu(control, Qt::Key_F10, Qt::ShiftModifier, menu)) << id;
        // F10 without Shift is the counter-check: it shows that the modifier matters and that the
        // helper can report a menu that stayed closed.
        EXPECT_FALSE(KeyOpensTheMenu(control, Qt::Key_F10, Qt::NoModifier, menu)) << id;
    }
}

TEST(ShellMenu, OpensDuringARunFromTheDisabledControlsToo) {
    ReportCatcher reports;
    TestTime time;
    DrivenDialog dialog;
    ASSERT_TRUE(dialog.Create());
    QMenu* menu = dialog.GetSystemMenu()->Menu();
    // Both flags start with the value that fails the test, so a run that never reaches the fifth
    // poll point cannot pass unnoticed.
    bool puzzleEnabled = true;
    bool opened = false;
    dialog.OnPoll = [&](long long poll) {
        if (poll == 5) {
            puzzleEnabled = dialog.Enabled(res::IdcPuzzle);
            // The right click goes to the puzzle list, which is disabled during the run, and the
            // key to the start button, which stays enabled as the stop button. The first helper
            // closes the menu again, so the second result does not rest on the first.
            opened =
                RightClickOpensTheMenu(dialog.Control(res::IdcPuzzle), menu) &&
                KeyOpensTheMenu(dialog.Control(res::IdcStart), Qt::Key_Menu, Qt::NoModifier, menu);
            dialog.PostClick(res::IdcStart);
        }
    };
    dialog.Click(res::IdcStart);
    EXPECT_FALSE(puzzleEnabled);
    EXPECT_TRUE(opened);
    EXPECT_EQ(dialog.RunState, fondix::RunStarted) << "stopped, not ended";
}

// --- dispatch of the system commands -------------------------------------------------------------

TEST(ShellCommands, TheAboutItemRunsTheAboutBoxModally) {
    ShellRecorder recorder;
    DrivenDialog dialog;
    ASSERT_TRUE(dialog.Create());
    // The box is found among the windows once its modal run has started, and closed.
    QString aboutTitle;
    QString homePage;
    QTimer closer;
    // The menu item's trigger call does not return until the About box is closed, so the box has
    // to be inspected from inside its own event loop. A timer with interval 0 fires there again
    // and again until a visible window turns up that is neither the main dialog nor a menu.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window != dialog.Widget() && window->isVisible() &&
                qobject_cast<QMenu*>(window) == nullptr) {
                aboutTitle = window->windowTitle();
                for (QWidget* child : window->findChildren<QWidget*>()) {
                    // The address is recognised by its "://" in whatever widget has a text
                    // property. Widgets without that property give an empty string and are passed
                    // over.
                    if (child->property("text").toString().contains(QLatin1String("://"))) {
                        homePage = child->property("text").toString();
                    }
                }
                // The timer is stopped as soon as the box is found, before it is closed. An
                // inactive timer after the trigger therefore proves that the box was seen.
                closer.stop();
                window->close();
                return;
            }
        }
    });
    closer.start(0);
    // Through the menu, as the user chooses the item.
    QAction* about = nullptr;
    for (QAction* action : dialog.GetSystemMenu()->Menu()->actions()) {
        if (action->data().toUInt() == CFondixDlg::SysCmdAbout) {
            about = action;
        }
    }
    ASSERT_NE(about, nullptr);
    about->trigger();
    EXPECT_FALSE(closer.isActive());
    // The caption resource has a %s placeholder. The part after the last one is taken, and the
    // title has to end with it, so the test need not know what is filled in before.
    const QString caption =
        LoadResourceString(res::StrAboutCaption).section(QLatin1String("%s"), -1);
    EXPECT_TRUE(aboutTitle.endsWith(caption)) << aboutTitle.toStdString();
    EXPECT_EQ(homePage, LoadResourceString(res::StrMakerHomePage));
    EXPECT_TRUE(recorder.Boxes.empty());
    // The main dialog stays open.
    EXPECT_TRUE(dialog.Widget()->isVisible());
}

TEST(ShellCommands, TheHelpItemOpensTheLocalDocumentWithoutAQuestion) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The help document is looked for beside the executable, so the test puts it in the folder
    // named in ExecutablePath. No program has to exist there, and an empty document is enough
    // because the desktop hook opens nothing.
    const QString document = folder.filePath(QStringLiteral("Fondix.html"));
    QFile file(document);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ShellState shell;
    shell.HelpFileFound = true;
    shell.ExecutablePath = folder.filePath(QStringLiteral("fondix64"));
    ShellRecorder recorder;
    DrivenDialog dialog(shell);
    ASSERT_TRUE(dialog.Create());
    dialog.DispatchSysCommand(CFondixDlg::SysCmdHelp);
    EXPECT_TRUE(recorder.Boxes.empty());
    ASSERT_EQ(recorder.Opened.size(), 1u);
    EXPECT_EQ(recorder.Opened[0], QUrl::fromLocalFile(document));

    // Removed after start-up: still offered, and the failure is reported with message 133.
    ASSERT_TRUE(QFile::remove(document));
    // HelpFileFound is still true from start-up, so the command has to notice for itself that the
    // file has gone. The count of opened addresses stays at one, and an error box appears in place
    // of a second opening.
    dialog.DispatchSysCommand(CFondixDlg::SysCmdHelp);
    EXPECT_EQ(recorder.Opened.size(), 1u);
    ASSERT_EQ(recorder.Boxes.size(), 1u);
    // The text before the first %s is compared, which leaves the inserted part of the message
    // open.
    const QString prefix = LoadResourceString(res::StrHelpError).section(QLatin1String("%s"), 0, 0);
    EXPECT_TRUE(recorder.BoxText(0).startsWith(prefix)) << recorder.BoxText(0).toStdString();
}

TEST(ShellCommands, TheOnlineHelpItemAsksFirst) {
    // Each answer gets its own recorder and dialog, so the counts start from zero in both passes.
    for (int answer : {platform::IDCANCEL, platform::IDOK}) {
        SCOPED_TRACE(answer);
        ShellRecorder recorder;
        recorder.Answer = answer;
        DrivenDialog dialog;
        ASSERT_TRUE(dialog.Create());
        dialog.DispatchSysCommand(CFondixDlg::SysCmdOnlineHelp);
        ASSERT_EQ(recorder.Boxes.size(), 1u);
        EXPECT_EQ(recorder.BoxText(0), LoadResourceString(res::StrConfirmOnlineHelp));
        EXPECT_EQ(recorder.Boxes[0].type, platform::MB_ICONINFORMATION | platform::MB_OKCANCEL);
        if (answer == platform::IDOK) {
            ASSERT_EQ(recorder.Opened.size(), 1u);
            EXPECT_EQ(recorder.Opened[0], QUrl(LoadResourceString(res::StrOnlineHelpAddress)));
        } else {
            EXPECT_TRUE(recorder.Opened.empty());
        }
    }
}

TEST(ShellCommands, TheLowFourBitsAreIgnoredAndOtherCommandsKeepTheirHandling) {
    struct Case {
        unsigned command;
        bool asksForEnglish;
        bool closes;
    };
    const Case cases[] = {
        {English | 0x000F, true, false},   // masked to the English item
        {0x0070, false, false},            // above the added items: the framework ignores it
        {0x0000, false, false},            // below them
        {platform::SC_CLOSE, false, true}, // the standard close
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ShellState shell;
        shell.EnuPackFound = true;
        ShellRecorder recorder;
        DrivenDialog dialog(shell);
        ASSERT_TRUE(dialog.Create());
        dialog.DispatchSysCommand(c.command);
        // The recorder answers Cancel by default, so the English case shows its question and
        // leaves the window open. SC_CLOSE is the one case that hides the window, and it does so
        // without asking anything.
        if (c.asksForEnglish) {
            ASSERT_EQ(recorder.Boxes.size(), 1u);
            EXPECT_EQ(recorder.BoxText(0), Confirmation(res::StrEnglish));
        } else {
            EXPECT_TRUE(recorder.Boxes.empty());
        }
        EXPECT_TRUE(recorder.Opened.empty());
        EXPECT_EQ(dialog.Widget()->isVisible(), !c.closes);
        EXPECT_FALSE(shell.RestartRequested); // Cancel on the question
    }
}

// --- the Help command --------------------------------------------------------------------------

TEST(ShellHelpCommand, TheHelpButtonAsksWhichHelpOrOffersTheOnlineHelp) {
    for (bool found : {true, false}) {
        SCOPED_TRACE(found);
        ShellState shell;
        shell.HelpFileFound = found;
        ShellRecorder recorder;
        DrivenDialog dialog(shell);
        ASSERT_TRUE(dialog.Create());
        // The button has to be usable with and without the local document, because the online help
        // remains to be offered.
        ASSERT_TRUE(dialog.Enabled(platform::ID_HELP));
        dialog.Click(platform::ID_HELP);
        ASSERT_EQ(recorder.Boxes.size(), 1u);
        EXPECT_EQ(recorder.BoxText(0),
                  LoadResourceString(found ? res::StrAskHelpKind : res::StrConfirmOnlineHelp));
        EXPECT_TRUE(recorder.Opened.empty()); // Cancel opens nothing
    }
}

TEST(ShellHelpCommand, F1DuringARunAsksWhileTheHelpButtonIsDisabled) {
    ShellState shell;
    shell.HelpFileFound = true;
    ShellRecorder recorder;
    DrivenDialog dialog(shell);
    ASSERT_TRUE(dialog.Create());
    bool buttonEnabled = true;
    std::size_t boxesDuringRun = 0;
    // The help key is sent past the disabled button while the search is at a poll point. The
    // recorder answers Cancel without a real box, so the call returns and the posted click can
    // then stop the run.
    dialog.OnPoll = [&](long long poll) {
        if (poll == 3) {
            buttonEnabled = dialog.Enabled(platform::ID_HELP);
            dialog.DispatchHelpKey();
            // The number of boxes is noted inside the callback, so a question that appeared only
            // after the run had stopped would not satisfy the test.
            boxesDuringRun = recorder.Boxes.size();
            dialog.PostClick(res::IdcStart); // stop the run
        }
    };
    dialog.Click(res::IdcStart);
    EXPECT_FALSE(buttonEnabled);
    ASSERT_EQ(boxesDuringRun, 1u);
    EXPECT_EQ(recorder.BoxText(0), LoadResourceString(res::StrAskHelpKind));
}

// --- the language switch -----------------------------------------------------------------------

TEST(ShellLanguageSwitch, TheLanguageInForceAsksNothingAndChangesNothing) {
    struct Case {
        const char* code;
        unsigned command;
    };
    const Case cases[] = {{"", Japanese}, {"ENU", English}, {"enu", English}, {"Chs", Chinese}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ShellState shell = BothPacksWith(c.code);
        ShellRecorder recorder;
        // OK is the answer that would go through with a switch, so a question asked by mistake
        // would also show in the language code, the restart flag or the window.
        recorder.Answer = platform::IDOK;
        DrivenDialog dialog(shell);
        ASSERT_TRUE(dialog.Create());
        dialog.DispatchSysCommand(c.command);
        EXPECT_TRUE(recorder.Boxes.empty());
        // The code has to keep its spelling: "enu" must not be rewritten as "ENU" just because the
        // language was chosen again.
        EXPECT_EQ(shell.LanguageCode, QString::fromLatin1(c.code));
        EXPECT_FALSE(shell.RestartRequested);
        EXPECT_TRUE(dialog.Widget()->isVisible());
    }
}

TEST(ShellLanguageSwitch, CancelLeavesEverythingAndOkEndsTheDialogForARestart) {
    struct Case {
        const char* from;
        unsigned command;
        int nameId;
        const char* to;
    };
    // Japanese is stored as an empty code. With "DEU" the menu marks Japanese, yet choosing
    // Japanese still asks and then replaces the code with the empty one. The switch therefore
    // compares codes and does not go by the mark.
    const Case cases[] = {
        {"", English, res::StrEnglish, "ENU"},
        {"enu", Chinese, res::StrChinese, "CHS"},
        {"CHS", Japanese, res::StrJapanese, ""},
        {"DEU", Japanese, res::StrJapanese, ""}, // an unknown code is not Japanese in force
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        ShellState shell = BothPacksWith(c.from);
        ShellRecorder recorder;
        DrivenDialog dialog(shell);
        ASSERT_TRUE(dialog.Create());

        recorder.Answer = platform::IDCANCEL;
        dialog.DispatchSysCommand(c.command);
        ASSERT_EQ(recorder.Boxes.size(), 1u);
        EXPECT_EQ(recorder.BoxText(0), Confirmation(c.nameId));
        EXPECT_EQ(recorder.Boxes[0].type, platform::MB_ICONINFORMATION | platform::MB_OKCANCEL);
        EXPECT_EQ(shell.LanguageCode, QString::fromLatin1(c.from));
        EXPECT_FALSE(shell.RestartRequested);
        EXPECT_TRUE(dialog.Widget()->isVisible());

        // The same dialog is asked again, which shows that a cancelled question leaves the switch
        // usable. The recorder is not emptied in between, so two boxes are expected in total.
        recorder.Answer = platform::IDOK;
        dialog.DispatchSysCommand(c.command);
        EXPECT_EQ(recorder.Boxes.size(), 2u);
        EXPECT_EQ(shell.LanguageCode, QString::fromLatin1(c.to));
        EXPECT_TRUE(shell.RestartRequested);
        EXPECT_FALSE(dialog.Widget()->isVisible());
    }
}

TEST(ShellLanguageSwitch, OkDuringASearchStopsItAndEndsTheModalRun) {
    ShellState shell;
    shell.EnuPackFound = true;
    ShellRecorder recorder;
    recorder.Answer = platform::IDOK;
    TestTime time;
    DrivenDialog dialog(shell);
    dialog.SetShuffleSeed(7);
    bool exitRefused = false;
    long long switchedAt = 0;
    dialog.OnPoll = [&](long long poll) {
        // The switch arrives in the middle of the search, from within a poll point. The search is
        // still on the call stack at that moment, so it has to return before the dialog's modal
        // run can end.
        if (poll == 4) {
            // The Exit button would be refused now.
            exitRefused = !dialog.Enabled(res::IdcExit);
            dialog.DispatchSysCommand(English);
            // If the switch fails to stop the search, the test sets the stop request itself after
            // poll 50, so the failure is reported without the whole search being run.
            switchedAt = poll;
        } else if (poll > 50 && dialog.StopRequest == 0) {
            ADD_FAILURE() << "the switch did not stop the search";
            dialog.StopRequest = 1;
        }
    };
    // DoModal blocks until the dialog ends, so the press of the start button is queued beforehand
    // and carried out by the modal loop.
    QTimer::singleShot(0, [&] {
        ASSERT_EQ(dialog.DisplayMode, fondix::DisplaySolutionsOnly);
        dialog.Click(res::IdcStart);
        // A dialog that is still open here would keep DoModal from returning. Ending it with IDOK
        // also makes this way out distinguishable from the IDCANCEL that the switch gives.
        if (dialog.Widget()->isVisible()) {
            ADD_FAILURE() << "the switch did not end the dialog";
            dialog.EndDialog(platform::IDOK);
        }
    });
    const int result = dialog.DoModal();
    EXPECT_EQ(result, platform::IDCANCEL);
    EXPECT_TRUE(exitRefused);
    EXPECT_EQ(switchedAt, 4);
    // The search returned at the poll point that delivered the switch, unfinished, and no
    // report was shown.
    EXPECT_EQ(dialog.Polls, switchedAt);
    EXPECT_EQ(dialog.RunState, fondix::RunStarted);
    EXPECT_EQ(dialog.Busy, 0);
    // The single box is the language question. The recorder would have caught a report of the run
    // as a second one.
    ASSERT_EQ(recorder.Boxes.size(), 1u);
    EXPECT_EQ(recorder.BoxText(0), Confirmation(res::StrEnglish));
    EXPECT_EQ(shell.LanguageCode, u"ENU");
    EXPECT_TRUE(shell.RestartRequested);
}
