#pragma once

#include "board_renderer.h"
#include "clr_grid.h"
#include "dialog.h"
#include "fondix_engine.h"
#include "rect.h"

#include <QIcon>
#include <QString>

#include <cstddef>

namespace fondix {

// The main window (Parts 3.1 and 3.2): dialog template 102 and, through its second base, the
// whole puzzle engine, whose state is therefore the dialog's own members. It shows the board in
// Grid, takes the three settings, and runs, stops, restarts, reports and replays the search.
//
// Structure:
//   - initialisation (OnInitDialog), data exchange of the three settings, FitGridToFrame and
//     ResetControls: Part 3.1;
//   - settings handlers, 初期化, 終了, Escape/close (OnCancel) and Enter (OnOK): Part 3.1;
//   - OnStart, OnShowSolutions, FinishRun, ReplaySolutions: Part 3.2;
//   - the engine's display hooks go to Renderer (Part 2.2).
//
// Room for Part 4.2 (system menu, language switch, help): its extension of the system menu goes
// into OnInitDialog at the marked step 2; its WM_SYSCOMMAND entry goes first and its Help command
// (platform::ID_HELP) entry last in GetMessageMap. Until then the platform hides the help button
// (a dialog without a Help handler) and the base CDialog handles the system commands.
class CFondixDlg : public platform::CDialog, public CFondixEngine {
public:
    // The solution store's size can be chosen for tests of a store that fills up.
    explicit CFondixDlg(std::size_t solutionStoreBytes = SolutionStoreBytes);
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

    // The grid's rectangle for a board of cols x rows cells in the area left inside the group box
    // (Part 3.1, FitGridToFrame steps 5 to 7): square cells, centred, odd pixels right and below.
    static platform::CRect FitGridRect(const platform::CRect& area, int cols, int rows);

    // The pixels between the group box's edges and the area of the grid (FitGridToFrame step 3).
    static constexpr int FrameMarginSide = 12;
    static constexpr int FrameMarginTop = 24;
    static constexpr int FrameMarginBottom = 12;

    // What a minimised window shows (WM_QUERYDRAGICON).
    QIcon OnQueryDragIcon() const { return AppIcon; }

protected:
    // --- Part 3.1 ----------------------------------------------------------------------------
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

    // --- Part 3.2 ----------------------------------------------------------------------------
    void OnStart();
    void OnShowSolutions();
    void FinishRun();
    void ReplaySolutions(bool once);
    // Enables or disables the six RunControls (1013, 1004, 1009, 1012, 1005, 57670).
    void EnableRunControls(bool enable);
    void EnableControl(int id, bool enable);

    // --- Display hooks of the engine (Part 2.2) ----------------------------------------------
    void RenderBoardNow(bool force) override { Renderer.RenderBoard(*this, force); }
    void ShowTrialCount() override { Renderer.ShowTrialCount(*this); }
    void ShowSolutionCount() override;
    void PumpMessages() override { Renderer.PumpMessages(); }
};

} // namespace fondix
