#pragma once

#include "read_result.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace fondix::importers {

// A BurrTools file may inflate to at most this much XML; more is refused as a compression bomb.
inline constexpr std::size_t MaxBurrToolsXmlBytes = std::size_t{64} << 20;
// The XML parser takes some 70 bytes for each element and attribute, so XML of nothing but
// markup would take gigabytes; more elements and attributes than this are refused unparsed.
// Real files hold a few thousand.
inline constexpr std::size_t MaxBurrToolsMarkup = 2'000'000;

struct BurrToolsOptions {
    int problem = 1; // which of the file's problems, counted from 1 in the file's order
};

// Reads a BurrTools .xmpuzzle file, gzip-compressed or plain XML: one problem (the first unless
// options say otherwise) of a puzzle on the cube grid whose result shape and pieces are each one
// voxel thick. The result shape becomes the board, its filled voxels the cells to fill; each
// piece shape with its count or min..max range becomes a piece that may be turned over, as
// every flat piece can be in space. Other grids, shapes thicker than one layer, colour
// constraints that forbid a placement, and variable result voxels that a solution could leave
// empty are refused. Error places are lines and columns of the (inflated) XML.
puzzle_file::ReadResult ImportBurrTools(std::string_view bytes, const std::string& fileName,
                                        const BurrToolsOptions& options = {});

} // namespace fondix::importers
