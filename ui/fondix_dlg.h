#pragma once

#include "board_renderer.h"
#include "clr_grid.h"
#include "dialog.h"
#include "fondix_engine.h"
#include "rect.h"
#include "shell_state.h"

#include <QIcon>
#include <QString>

#include <cstddef>

namespace fondix {

// The main window: dialog template 102 and, through its second base, the whole puzzle engine,
// whose state is therefore the dialog's own members. It shows the board in Grid, takes the three
// settings, and runs, stops, restarts, reports and replays the search. Its system menu carries
// the language items, the help and the About box; the Help button and F1 ask which help to show.
//
// Structure:
//   - initialisation (OnInitDialog), data exchange of the three settings, FitGridToFrame and
//     ResetControls;
//   - settings handlers, 初期化, 終了, Escape/close (OnCancel) and Enter (OnOK);
//   - run control: OnStart, OnShowSolutions, FinishRun, ReplaySolutions;
//   - the application shell: ExtendSystemMenu, OnSysCommand, SwitchLanguage, OnHelpCommand;
//   - the engine's display hooks go to Renderer.
class CFondixDlg : public platform::CDialog, public CFondixEngine {
public:
    // The solution store's size can be chosen for tests of a store that fills up. Without a
    // shell state the dialog keeps one of its own: Japanese, no help document, no packs.
    explicit CFondixDlg(std::size_t solutionStoreBytes = SolutionStoreBytes);
    // The application's state, which the language switch writes; it must outlive the dialog.
    explicit CFondixDlg(ShellState& shell, std::size_t solutionStoreBytes = SolutionStoreBytes);
    ~CFondixDlg() override;

    CClrGrid Grid;
    BoardRenderer Renderer;

    // Texts of strings 116 to 119, loaded at initialisation.
    QString StartCaption;
    QString StopCaption;
    QString RestartCaption;
    QString ShowSolutionsCaption;

    // Icon 128.
    QIcon AppIcon;

    // The commands of the items added to the system menu (compared after masking with
    // platform::SC_COMMAND_MASK).
    static constexpr unsigned SysCmdAbout = 0x0010;
    static constexpr unsigned SysCmdHelp = 0x0020;
    static constexpr unsigned SysCmdJapanese = 0x0030;
    static constexpr unsigned SysCmdEnglish = 0x0040;
    static constexpr unsigned SysCmdChinese = 0x0050;
    static constexpr unsigned SysCmdOnlineHelp = 0x0060;

    const ShellState& Shell() const { return State; }

    // The grid's rectangle for a board of cols x rows cells in the area left inside the group
    // box: square cells, centred, odd pixels right and below.
    static platform::CRect FitGridRect(const platform::CRect& area, int cols, int rows);

    // The pixels between the outer edges of the group box's drawn frame and the area of the
    // grid, the same on all four sides, so that the board sits centred in the frame.
    static constexpr int FrameMargin = 12;
    // That area, in the dialog's client coordinates.
    platform::CRect GridArea() const;

    // What a minimised window shows (WM_QUERYDRAGICON).
    QIcon OnQueryDragIcon() const { return AppIcon; }

protected:
    // --- initialisation, data exchange, settings and closing ---------------------------------
    bool OnInitDialog() override;
    void DoDataExchange(platform::CDataExchange* dx) override;
    const platform::MessageMap& GetMessageMap() const override;
    void OnOK() override;
    void OnCancel() override;
    // The minimised window shows the icon where the window system paints it; otherwise the
    // dialog's normal painting.
    bool OnPaint(const QRect& paintRect) override;

    // Shows the caption in the group box and places the grid for Rows x Cols in it.
    void FitGridToFrame(const QString& caption);
    // The dialog's part of a reset, right after ResetRun.
    void ResetControls();
    // SetupPuzzle, FitGridToFrame, the reset and a forced render: a puzzle shown afresh.
    void SetUpAndShowPuzzle();

    void OnModeChange();
    void OnDisplayChange();
    void OnStopAtEachClick();
    void OnInitialize();
    void OnExit();

    // --- run control -------------------------------------------------------------------------
    void OnStart();
    void OnShowSolutions();
    void FinishRun();
    void ReplaySolutions(bool once);
    // The common start and end of Start and Show solutions: false when the press only asked
    // the run or replay in progress to stop.
    bool BeginRunCommand();
    void EndRunCommand();
    // Enables or disables the six RunControls (1013, 1004, 1009, 1012, 1005, 57670).
    void EnableRunControls(bool enable);
    void EnableControl(int id, bool enable);

    // --- the application shell ----------------------------------------------------------------
    // Appends the language items, the help items and the About item to the system menu.
    void ExtendSystemMenu();
    // The added items; every other system command goes to the framework's handling.
    void OnSysCommand(unsigned command, long param);
    // Asks with message 137 and, on OK, ends the dialog so that the application restarts in the
    // language of command (SysCmdJapanese, SysCmdEnglish or SysCmdChinese).
    void SwitchLanguage(unsigned command);
    // Stores the language code for the next start in the application's profile; when that
    // fails, tells the user (message 143) and gives false. Without an application object there
    // is nothing to store.
    bool StoreLanguageChoice(const QString& code, const QString& languageName);
    // The Help button and F1.
    void OnHelpCommand();
    // Runs the About box modally with the maker's two addresses.
    void RunAboutBox();
    QString ExecutablePath() const;

    // --- display hooks of the engine ----------------------------------------------------------
    void RenderBoardNow(bool force) override { Renderer.RenderBoard(*this, force); }
    void ShowTrialCount() override { Renderer.ShowTrialCount(*this); }
    void ShowSolutionCount() override;
    void PumpMessages() override { Renderer.PumpMessages(*this); }

private:
    ShellState OwnState;
    ShellState& State;
};

} // namespace fondix
