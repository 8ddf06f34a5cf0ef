#pragma once

#include "cell_codes.h"

#include <array>
#include <cstdint>

namespace fondix {

struct Rgb8 {
    std::uint8_t red, green, blue;
};

// The colour of each piece on the board, by its slot in the search order (0 to 11). The window
// and the command line's pictures share it.
inline constexpr std::array<Rgb8, MaxPieces> PieceColors{{
    {255, 0, 0},
    {0, 127, 0},
    {0, 0, 204},
    {255, 255, 0},
    {0, 127, 255},
    {230, 0, 255},
    {0, 235, 0},
    {153, 0, 0},
    {255, 140, 25},
    {170, 255, 0},
    {128, 255, 255},
    {230, 179, 255},
}};

} // namespace fondix
