#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace fondix::platform {

// A growable array whose element access checks the index: an index outside the array throws
// std::out_of_range instead of touching memory that is not the array's.
template <class T>
class CArray {
public:
    int GetSize() const { return static_cast<int>(Items.size()); }
    // New entries are value-initialised; entries below the new size keep their values.
    void SetSize(int size) { Items.resize(size > 0 ? static_cast<std::size_t>(size) : 0); }

    T& operator[](int index) { return Items[Checked(index)]; }
    const T& operator[](int index) const { return Items[Checked(index)]; }

private:
    std::size_t Checked(int index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= Items.size()) {
            throw std::out_of_range("CArray index " + std::to_string(index) + " outside 0.." +
                                    std::to_string(Items.size()));
        }
        return static_cast<std::size_t>(index);
    }

    std::vector<T> Items;
};

} // namespace fondix::platform
