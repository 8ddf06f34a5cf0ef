#pragma once

#include <pugixml.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fondix::importers {

// What a voxel of a BurrTools shape is: '_', '#' or '+' in the file.
enum class VoxelState : std::uint8_t {
    Empty,
    Filled,
    Variable, // in a result shape: may stay empty
};

struct Voxel {
    int x = 0;
    int y = 0;
    int z = 0;
    VoxelState state = VoxelState::Filled;
    int colour = 0; // 0 for none
};

// A BurrTools shape on the cube grid: its box and its non-empty voxels.
struct VoxelSpace {
    int sizeX = 0;
    int sizeY = 0;
    int sizeZ = 0;
    std::string name;
    std::vector<Voxel> cells; // x fastest, then y, then z, as in the file; see ReadVoxels
    int nonEmpty = 0;         // all non-empty voxels, stored or not
    // The smallest box around every non-empty voxel, valid when there is one: low[0] is the
    // least x, high[2] the greatest z.
    std::array<int, 3> low{};
    std::array<int, 3> high{};

    // Whether more voxels were found than ReadVoxels was allowed to store.
    bool Truncated() const { return nonEmpty > static_cast<int>(cells.size()); }
};

struct VoxelRead {
    std::optional<VoxelSpace> space;
    std::string error; // meaningful only without a space
};

// Reads a <voxel> element: sizes in attributes x, y and z, type 0, an optional name, and as text
// one character a voxel ('#' filled, '+' variable, '_' empty) each optionally followed by a colour
// number, x fastest, then y, then z. Blanks between voxels are skipped, unlike BurrTools, for
// files written by hand. At most maxCells non-empty voxels are stored (the rest only counted and
// boxed), so that a huge shape costs no memory before it is refused.
VoxelRead ReadVoxels(const pugi::xml_node& voxel, int maxCells);

} // namespace fondix::importers
