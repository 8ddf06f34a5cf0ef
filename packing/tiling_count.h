#pragma once

#include "packing_model.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace fondix::packing {

// Whether no piece kind's count can bind: every kind may be left out and has copies enough to
// fill the board alone. The number of ways to fill the cells left free then depends on those
// cells only, not on the pieces that covered the others.
bool CountsNeverBind(const PackingModel& model);

// What counting the fillings without listing them found, and what it cost.
struct TilingCounts {
    std::uint64_t all = 0;        // fillings, every image counted
    std::uint64_t distinct = 0;   // classes under the model's symmetries
    std::uint64_t trials = 0;     // pieces put on the board, each free region's once
    std::uint64_t positions = 0;  // free regions whose count was worked out, summed over the group
    std::uint64_t memoClears = 0; // times the table of counted regions was full and emptied
};

struct TilingCountLimits {
    std::size_t memoBytes = std::size_t{512} << 20; // the table of counted regions, at most
    const std::atomic<bool>* stop = nullptr;        // set by another thread to give up
};

// Counts the fillings of a model for which CountsNeverBind holds, each free region's count
// worked out once (memoised on the set of free cells). The distinct count follows by
// Burnside's lemma: the mean over the symmetries of the fillings each maps onto themselves,
// which are counted by placing every piece together with its images. Empty when stopped, or
// when a count would pass 2^64 - 1.
std::optional<TilingCounts> CountTilings(const PackingModel& model,
                                         const TilingCountLimits& limits = {});

} // namespace fondix::packing
