#pragma once

#include "fondix_engine.h"

#include <functional>
#include <memory>

namespace fondix::testing {

// A headless engine whose message pump can be scripted by a test.
class TestEngine : public CFondixEngine {
public:
    using CFondixEngine::CFondixEngine;

    // Called at every poll point; may set StopRequest.
    std::function<void(TestEngine&)> OnPump;
    long long PumpCount = 0;
    long long RenderCount = 0;
    long long ForcedRenderCount = 0;

    using CFondixEngine::RenderBoard;

protected:
    void PumpMessages() override {
        ++PumpCount;
        if (OnPump) {
            OnPump(*this);
        }
    }
    void RenderBoardNow(bool force) override {
        ++RenderCount;
        ForcedRenderCount += force ? 1 : 0;
    }
};

// An engine set up for one puzzle and reset with a fixed piece order.
inline std::unique_ptr<TestEngine> MakeEngine(int mode, unsigned seed = 1,
                                              int display = DisplayNone,
                                              std::size_t storeBytes = SolutionStoreBytes) {
    auto engine = std::make_unique<TestEngine>(storeBytes);
    engine->PrepareRun(mode, seed, display);
    return engine;
}

// The slot that holds piece `piece` of the current set.
inline int SlotOf(const CFondixEngine& engine, int piece) {
    for (int slot = 0; slot < engine.PieceCount; ++slot) {
        if (engine.SlotPiece[slot] == piece) {
            return slot;
        }
    }
    return -1;
}

} // namespace fondix::testing
