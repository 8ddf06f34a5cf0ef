#pragma once

#include "color_ref.h"

#include <array>

namespace fondix {

// The colour of each piece on the board, by the piece's slot in the search order (0 to 11).
inline constexpr std::array<platform::COLORREF, 12> PiecePalette{
    platform::Rgb(255, 0, 0),   platform::Rgb(0, 127, 0),     platform::Rgb(0, 0, 204),
    platform::Rgb(255, 255, 0), platform::Rgb(0, 127, 255),   platform::Rgb(230, 0, 255),
    platform::Rgb(0, 235, 0),   platform::Rgb(153, 0, 0),     platform::Rgb(255, 140, 25),
    platform::Rgb(170, 255, 0), platform::Rgb(128, 255, 255), platform::Rgb(230, 179, 255),
};

static_assert(PiecePalette[4] == 0xFF7F00 && PiecePalette[11] == 0xFFB3E6);

} // namespace fondix
