#include "solution_index.h"

#include <bit>
#include <cstring>

namespace fondix {

void SolutionIndex::Allocate(std::size_t maxEntries) {
    const std::size_t slotCount = std::bit_ceil(2 * maxEntries + 2); // load factor at most 1/2
    slots_ = std::make_unique_for_overwrite<Slot[]>(slotCount);
    mask_ = slotCount - 1;
    maxEntries_ = maxEntries;
    Clear();
}

void SolutionIndex::Clear() {
    stale_ = true;
    count_ = 0;
}

void SolutionIndex::EmptySlots() const {
    if (!stale_) {
        return;
    }
    for (std::size_t i = 0; i <= mask_; ++i) {
        slots_[i] = {0, -1};
    }
    stale_ = false;
}

std::uint64_t SolutionIndex::Hash(const std::uint8_t* board, int size) {
    std::uint64_t h = 0xcbf29ce484222325ull; // FNV-1a
    for (int i = 0; i < size; ++i) {
        h = (h ^ board[i]) * 0x100000001b3ull;
    }
    return h ^ (h >> 29);
}

void SolutionIndex::Insert(const std::uint8_t* store, int size, int k) {
    if (!slots_ || static_cast<std::size_t>(count_) >= maxEntries_) {
        return;
    }
    EmptySlots();
    const std::uint8_t* board = store + static_cast<std::size_t>(k) * size;
    const std::uint64_t h = Hash(board, size);
    std::size_t i = h & mask_;
    while (slots_[i].snapshot >= 0) {
        i = (i + 1) & mask_;
    }
    slots_[i] = {static_cast<std::uint32_t>(h >> 32), k};
    ++count_;
}

bool SolutionIndex::Contains(const std::uint8_t* board, const std::uint8_t* store, int size) const {
    if (!slots_) {
        return false;
    }
    EmptySlots();
    const std::uint64_t h = Hash(board, size);
    const auto tag = static_cast<std::uint32_t>(h >> 32);
    for (std::size_t i = h & mask_; slots_[i].snapshot >= 0; i = (i + 1) & mask_) {
        if (slots_[i].hash == tag &&
            std::memcmp(store + static_cast<std::size_t>(slots_[i].snapshot) * size, board, size) ==
                0) {
            return true;
        }
    }
    return false;
}

} // namespace fondix
