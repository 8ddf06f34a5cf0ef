#pragma once

#include <cstddef>
#include <memory>

namespace fondix::platform {

// An array of up to a fixed number of entries, whose storage is taken once, when it is made.
// Changing its size never allocates, and no access throws or reaches memory outside it: window
// painting reads such arrays, and nothing may be thrown out of an event handler.
template <class T>
class CBoundedArray {
public:
    explicit CBoundedArray(int capacity)
        : Capacity(capacity > 0 ? capacity : 0),
          Items(std::make_unique<T[]>(static_cast<std::size_t>(Capacity))) {}

    int GetCapacity() const { return Capacity; }
    int GetSize() const { return Size; }

    // New entries are value-initialised; entries below the new size keep their values. A size
    // outside 0 to the capacity is refused: the array stays as it is and the result is false.
    bool SetSize(int size) {
        if (size < 0 || size > Capacity) {
            return false;
        }
        for (int i = Size; i < size; ++i) {
            Items[i] = T{};
        }
        Size = size;
        return true;
    }

    // An index outside the array gives a spare entry instead: it reads as a new entry, and what
    // is written to it is lost.
    T& operator[](int index) {
        if (!Contains(index)) {
            Spare = T{};
            return Spare;
        }
        return Items[index];
    }
    const T& operator[](int index) const { return Contains(index) ? Items[index] : Blank; }

    bool Contains(int index) const { return index >= 0 && index < Size; }

private:
    int Capacity;
    int Size = 0;
    std::unique_ptr<T[]> Items;
    T Spare{};
    const T Blank{};
};

} // namespace fondix::platform
