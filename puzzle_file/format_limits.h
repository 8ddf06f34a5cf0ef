#pragma once

#include "puzzle_description.h"

#include <cstddef>
#include <string_view>

namespace fondix::puzzle_file {

// The first significant line of every puzzle file: the format's name and its version.
inline constexpr std::string_view FormatName = "fondix-puzzle";
inline constexpr int FormatVersion = 1;
inline constexpr std::string_view FileExtension = ".fdx";

// Far above what the largest puzzle needs, low enough that reading never takes long.
inline constexpr std::size_t MaxFileBytes = std::size_t{1} << 20;
inline constexpr int MaxLineChars = 1000;

inline constexpr int MaxNameChars = 16;
// A count above the largest board's cells can never be used up; larger numbers are refused.
inline constexpr int MaxCount = packing::MaxBoardCells;

} // namespace fondix::puzzle_file
