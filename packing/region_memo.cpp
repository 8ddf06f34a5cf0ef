#include "region_memo.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace fondix::packing {

namespace {
constexpr std::size_t FirstCapacity = 4096;
} // namespace

RegionMemo::RegionMemo(int words, std::size_t maxBytes)
    : words_(static_cast<std::size_t>(words)), stride_(words_ + 1),
      maxSlots_(std::max(FirstCapacity, maxBytes / (stride_ * sizeof(std::uint64_t)))) {
    Resize(FirstCapacity);
}

std::size_t RegionMemo::Home(const std::uint64_t* key) const {
    std::uint64_t hash = 0;
    for (std::size_t w = 0; w < words_; ++w) {
        hash = (hash ^ key[w]) * 0x9e3779b97f4a7c15ULL;
        hash ^= hash >> 29;
    }
    return static_cast<std::size_t>(hash ^ (hash >> 32)) & (capacity_ - 1);
}

std::uint64_t RegionMemo::Find(const std::uint64_t* key) const {
    for (std::size_t index = Home(key);; index = (index + 1) & (capacity_ - 1)) {
        const std::uint64_t* slot = Slot(index);
        if (slot[0] == None) {
            return None;
        }
        std::size_t w = 0;
        while (w < words_ && slot[1 + w] == key[w]) {
            ++w;
        }
        if (w == words_) {
            return slot[0];
        }
    }
}

void RegionMemo::Store(const std::uint64_t* key, std::uint64_t count) {
    assert(count != None);
    // At most half full, so that a search for a missing key ends soon.
    if (2 * (used_ + 1) > capacity_) {
        if (2 * capacity_ <= maxSlots_) {
            Resize(2 * capacity_);
        } else {
            std::fill(table_.begin(), table_.end(), None);
            used_ = 0;
            ++clears_;
        }
    }
    std::size_t index = Home(key);
    while (Slot(index)[0] != None) {
        index = (index + 1) & (capacity_ - 1);
    }
    std::uint64_t* slot = Slot(index);
    slot[0] = count;
    std::memcpy(slot + 1, key, words_ * sizeof(std::uint64_t));
    ++used_;
}

void RegionMemo::Forget() {
    if (used_ != 0) {
        std::fill(table_.begin(), table_.end(), None);
        used_ = 0;
    }
}

void RegionMemo::Resize(std::size_t capacity) {
    std::vector<std::uint64_t> old = std::move(table_);
    const std::size_t oldCapacity = capacity_;
    capacity_ = capacity;
    used_ = 0;
    table_.assign(capacity_ * stride_, None);
    for (std::size_t index = 0; index < oldCapacity; ++index) {
        const std::uint64_t* slot = old.data() + index * stride_;
        if (slot[0] != None) {
            Store(slot + 1, slot[0]);
        }
    }
}

} // namespace fondix::packing
