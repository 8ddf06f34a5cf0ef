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

// Lowest set bit of a non-zero value.
inline int LowestBit(unsigned value) {
    assert(value != 0);
    return std::countr_zero(value);
}

} // namespace fondix
