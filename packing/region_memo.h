#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fondix::packing {

// Counts kept by a key of a fixed number of 64-bit words (a set of cells): an open-addressed
// table that doubles until it would pass its memory bound, and is emptied when full there.
class RegionMemo {
public:
    // What Find returns for a key not kept; never a count.
    static constexpr std::uint64_t None = ~std::uint64_t{0};

    RegionMemo(int words, std::size_t maxBytes);

    std::uint64_t Find(const std::uint64_t* key) const;
    // The key must not be kept already; count != None.
    void Store(const std::uint64_t* key, std::uint64_t count);

    // Drops every count, keeping the table's size.
    void Forget();

    // Times the table was full at its bound and emptied.
    std::uint64_t Clears() const { return clears_; }
    std::size_t Bytes() const { return table_.size() * sizeof(std::uint64_t); }

private:
    std::size_t Home(const std::uint64_t* key) const;
    std::uint64_t* Slot(std::size_t index) { return table_.data() + index * stride_; }
    const std::uint64_t* Slot(std::size_t index) const { return table_.data() + index * stride_; }
    void Resize(std::size_t capacity);

    std::size_t words_;
    std::size_t stride_; // the count, then the key
    std::size_t maxSlots_;
    std::size_t capacity_ = 0; // a power of two
    std::size_t used_ = 0;
    std::uint64_t clears_ = 0;
    std::vector<std::uint64_t> table_;
};

} // namespace fondix::packing
