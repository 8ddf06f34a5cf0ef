#include "board_renderer.h"

#include "piece_palette.h"
#include "pump_messages.h"
#include "timing.h"

namespace fondix {

namespace {

// Milliseconds of the pause after a step of the search, by display setting.
int StepPause(int displayMode) {
    switch (displayMode) {
    case DisplayMedium:
        return 50;
    case DisplaySlow:
        return 200;
    default:
        return 0;
    }
}

// Milliseconds of the pause after each replayed solution, by display setting.
int ReplayPause(int displayMode) {
    switch (displayMode) {
    case DisplayFast:
        return 50;
    case DisplayMedium:
        return 200;
    case DisplaySlow:
        return 500;
    default:
        return 0;
    }
}

} // namespace

BoardRenderer::BoardRenderer(CClrGrid& grid) : Grid(grid) {}

void BoardRenderer::AttachCounters(platform::CWnd* trialCounter, platform::CWnd* solutionCounter) {
    TrialCounter = trialCounter;
    SolutionCounter = solutionCounter;
}

void BoardRenderer::RenderBoard(const CFondixEngine& engine, bool force) {
    // A step render below the fast display costs nothing.
    if (!force && engine.DisplayMode < DisplayFast) {
        return;
    }

    // Copy the board, column by column.
    const int rows = engine.Rows;
    for (int c = 0; c < engine.Cols; ++c) {
        for (int r = 0; r < rows; ++r) {
            const std::uint8_t code = engine.Board[engine.BoardIndex(r, c)];
            const int i = GridIndex(rows, r, c);
            std::uint32_t flags = Grid.CellFlags[i];
            if (code == CellEmpty) {
                flags |= CClrGrid::GridFlagVacant | CClrGrid::GridFlagVisible;
            } else if (code == CellWall) {
                flags &= ~CClrGrid::GridFlagVisible;
            } else if (code < PiecePalette.size()) {
                Grid.CellColors[i] = PiecePalette[code];
                flags = (flags & ~CClrGrid::GridFlagVacant) | CClrGrid::GridFlagVisible;
            } else {
                // No piece has this code (a cell marked by the region check is still free):
                // shown as free rather than looked up past the palette.
                flags |= CClrGrid::GridFlagVacant | CClrGrid::GridFlagVisible;
            }
            Grid.CellFlags[i] = flags;
        }
    }

    // Repaint now, so the picture matches the board before any pause. A run at 解答のみ has no
    // pauses: its solutions are painted when the events are handled next.
    if (engine.RunState == RunStarted && engine.DisplayMode == DisplaySolutionsOnly) {
        Grid.Invalidate();
    } else {
        Grid.RedrawWindow();
    }

    // The trial counter, frozen once the run has completed.
    if (engine.RunState != RunCompleted) {
        ShowTrialCount(engine);
    }

    // The pause after a step.
    if (!force) {
        if (const int ms = StepPause(engine.DisplayMode); ms > 0) {
            platform::Sleep(ms);
        }
    }

    // The pause after a replayed solution.
    if (engine.RunState == RunCompleted && engine.StopAtEachSolution == 0) {
        if (const int ms = ReplayPause(engine.DisplayMode); ms > 0) {
            platform::Sleep(ms);
        }
    }
}

void BoardRenderer::ShowTrialCount(const CFondixEngine& engine) {
    if (TrialCounter == nullptr) {
        return;
    }
    TrialCounter->SetWindowText(
        engine.RunState == RunNotStarted ? QString() : QString::number(engine.TrialCount));
}

void BoardRenderer::ShowSolutionCount(const CFondixEngine& engine) {
    if (SolutionCounter == nullptr) {
        return;
    }
    QString text;
    if (engine.RunState == RunStarted) {
        text = QString::number(engine.SolutionCount);
    } else if (engine.RunState == RunCompleted) {
        text =
            engine.SolutionCount != 0
                ? QStringLiteral("%1 / %2").arg(engine.ReplayCursor + 1).arg(engine.SolutionCount)
                : QStringLiteral("0");
    }
    SolutionCounter->SetWindowText(text);
}

void BoardRenderer::PumpMessages(const CFondixEngine& engine) {
    const bool paced = engine.RunState == RunStarted && engine.DisplayMode < DisplayFast;
    if (paced && !Pacer.Due()) {
        return;
    }
    platform::PumpMessages();
}

} // namespace fondix
