#pragma once

#include <bit>
#include <cassert>
#include <cstdint>

namespace fondix::packing {

// The number of set bits, without the processor's instruction: the program is built for every
// x86-64, where std::popcount becomes a library call.
inline int CountBits(std::uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555ULL);
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fULL;
    return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
}

// The occupancy of Words * 64 consecutive cells from an anchor on: bit j for cell anchor + j.
// Words is fixed per puzzle, so that every operation is a short unrolled loop.
template <int Words>
struct Window {
    std::uint64_t w[Words];

    // Whether no cell is set in both.
    bool Disjoint(const Window& other) const {
        std::uint64_t common = 0;
        for (int i = 0; i < Words; ++i) {
            common |= w[i] & other.w[i];
        }
        return common == 0;
    }
    // Whether every cell set in pattern is set here.
    bool Covers(const Window& pattern) const {
        std::uint64_t missing = 0;
        for (int i = 0; i < Words; ++i) {
            missing |= pattern.w[i] & ~w[i];
        }
        return missing == 0;
    }
    Window operator|(const Window& other) const {
        Window result;
        for (int i = 0; i < Words; ++i) {
            result.w[i] = w[i] | other.w[i];
        }
        return result;
    }
    bool Test(int bit) const { return (w[bit >> 6] >> (bit & 63) & 1) != 0; }
    void Set(int bit) { w[bit >> 6] |= std::uint64_t{1} << (bit & 63); }

    // Consecutive set cells from cell 0 on; Words * 64 when all are set.
    int LeadingOccupied() const {
        for (int i = 0; i < Words; ++i) {
            if (~w[i] != 0) {
                return i * 64 + std::countr_one(w[i]);
            }
        }
        return Words * 64;
    }

    // The window of the cells from shift on; the cells past the end come in empty.
    // Requires 0 <= shift < Words * 64.
    Window ShiftedBy(int shift) const {
        assert(shift >= 0 && shift < Words * 64);
        Window result;
        const int words = shift >> 6;
        const int bits = shift & 63;
        for (int i = 0; i < Words; ++i) {
            const int from = i + words;
            std::uint64_t value = from < Words ? w[from] >> bits : 0;
            if (bits != 0 && from + 1 < Words) {
                value |= w[from + 1] << (64 - bits);
            }
            result.w[i] = value;
        }
        return result;
    }
};

} // namespace fondix::packing
