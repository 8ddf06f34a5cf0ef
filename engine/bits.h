#pragma once

#include <bit>
#include <cassert>
#include <cstdint>

namespace fondix {

// Number of consecutive set bits from bit 0 of a value that is not all ones.
inline int LeadingOccupied(std::uint64_t window) {
    assert(~window != 0);
    return std::countr_one(window);
}

} // namespace fondix
