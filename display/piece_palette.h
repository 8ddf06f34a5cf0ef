#pragma once

#include "color_ref.h"
#include "piece_colors.h"

#include <array>

namespace fondix {

// The piece colours as the grid stores them (0x00BBGGRR), by slot.
inline constexpr std::array<platform::COLORREF, MaxPieces> PiecePalette = [] {
    std::array<platform::COLORREF, MaxPieces> palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = platform::Rgb(PieceColors[i].red, PieceColors[i].green, PieceColors[i].blue);
    }
    return palette;
}();

static_assert(PiecePalette[4] == 0xFF7F00 && PiecePalette[11] == 0xFFB3E6);

} // namespace fondix
