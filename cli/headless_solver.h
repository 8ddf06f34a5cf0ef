#pragma once

#include "fondix_engine.h"

#include <chrono>
#include <cstdio>

namespace fondix::cli {

// The engine without a window. With progress on, the search's poll points refresh a status
// line on a terminal now and then; without it the search runs with no poll points at all.
class CHeadlessSolver : public CFondixEngine {
public:
    CHeadlessSolver(int puzzle, std::optional<unsigned> seed, std::FILE* progressStream);

    // Runs the whole search; returns the elapsed wall-clock seconds.
    double Solve();

protected:
    void PumpMessages() override;

private:
    void PrintProgress(bool final);

    std::FILE* progress_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastPrint_;
    unsigned polls_ = 0;
};

} // namespace fondix::cli
