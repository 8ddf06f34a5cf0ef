#pragma once

namespace fondix {

// The display speeds, in the order of the display combo box.
enum DisplayModeValue : int {
    DisplayNone = 0,
    DisplaySolutionsOnly = 1,
    DisplayFast = 2,
    DisplayMedium = 3,
    DisplaySlow = 4,
};

inline constexpr int DisplayModeCount = 5;

} // namespace fondix
