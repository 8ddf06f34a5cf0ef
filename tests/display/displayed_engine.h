#pragma once

#include "board_renderer.h"
#include "clr_grid.h"
#include "fondix_engine.h"

#include <string>
#include <vector>

// The engine with its display hooks wired to a BoardRenderer, as the main window wires them.
// It also logs the renders, so the tests can see what came when.
class DisplayedEngine : public fondix::CFondixEngine {
public:
    explicit DisplayedEngine(fondix::CClrGrid& grid) : Renderer(grid) {}

    using CFondixEngine::RenderBoard; // the engine's own entry, with its early return

    // Sets up a puzzle with a fixed piece order and sizes the grid for it.
    void SetUp(int mode, fondix::CClrGrid& grid) {
        PrepareRun(mode, 1, fondix::DisplaySolutionsOnly);
        grid.SetGridSize(Cols, Rows);
    }

    fondix::BoardRenderer Renderer;
    std::vector<std::string>* Log = nullptr; // "render 0", "render 1" when set

    void ShowTrialCount() override { Renderer.ShowTrialCount(*this); }
    void ShowSolutionCount() override { Renderer.ShowSolutionCount(*this); }

protected:
    void RenderBoardNow(bool force) override {
        if (Log != nullptr) {
            Log->push_back(force ? "render 1" : "render 0");
        }
        Renderer.RenderBoard(*this, force);
    }
    void PumpMessages() override { Renderer.PumpMessages(*this); }
};
