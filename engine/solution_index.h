#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace fondix {

// A hash set over the boards of a solution store, so that a new board is checked against every
// stored one in constant time. All memory is taken once, by Allocate.
class SolutionIndex {
public:
    // Room for up to maxEntries boards.
    void Allocate(std::size_t maxEntries);
    // Forgets every board. The slots are emptied when the index is next used, so that an index
    // that is never used never touches its memory.
    void Clear();
    // Number of boards indexed.
    int Count() const { return count_; }
    // Indexes snapshot k of store, a board of size bytes. Ignored when the index is full.
    void Insert(const std::uint8_t* store, int size, int k);
    // True when a board equal to board over size bytes is indexed.
    bool Contains(const std::uint8_t* board, const std::uint8_t* store, int size) const;

private:
    struct Slot {
        std::uint32_t hash;
        std::int32_t snapshot; // -1 when empty
    };
    static std::uint64_t Hash(const std::uint8_t* board, int size);
    void EmptySlots() const;

    std::unique_ptr<Slot[]> slots_;
    mutable bool stale_ = false; // slots still hold boards of before the last Clear
    std::size_t mask_ = 0;
    std::size_t maxEntries_ = 0;
    int count_ = 0;
};

} // namespace fondix
