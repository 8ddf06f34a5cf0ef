#include "burrtools_voxels.h"

#include "text_place.h"
#include "whole_number.h"

#include <algorithm>
#include <string_view>

namespace fondix::importers {

namespace {

// BurrTools keeps constraint colours 1 to 63.
constexpr int MaxColour = 63;
// Any larger side could not be held in memory as BurrTools holds it.
constexpr long long MaxSide = 1 << 20;

bool IsXmlBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

VoxelRead Failure(std::string message) {
    VoxelRead read;
    read.error = std::move(message);
    return read;
}

} // namespace

VoxelRead ReadVoxels(const pugi::xml_node& voxel, int maxCells) {
    VoxelSpace space;
    int* const sizes[] = {&space.sizeX, &space.sizeY, &space.sizeZ};
    const char* const names[] = {"x", "y", "z"};
    for (int axis = 0; axis < 3; ++axis) {
        const pugi::xml_attribute attribute = voxel.attribute(names[axis]);
        if (!attribute) {
            return Failure(std::string("no size '") + names[axis] + "' attribute");
        }
        const std::optional<long long> size = ParseWholeNumber(attribute.value(), MaxSide);
        if (!size) {
            return Failure(std::string("the size ") + names[axis] + "=\"" +
                           Printable(attribute.value()) + "\" is not a whole number up to " +
                           std::to_string(MaxSide));
        }
        *sizes[axis] = static_cast<int>(*size);
    }
    const pugi::xml_attribute type = voxel.attribute("type");
    if (!type) {
        return Failure("no 'type' attribute");
    }
    if (std::string_view(type.value()) != "0") {
        return Failure("the voxel type \"" + Printable(type.value()) +
                       "\" is unknown; BurrTools writes type 0");
    }
    space.name = Printable(voxel.attribute("name").value());

    const std::string_view text = voxel.text().get();
    if (text.empty()) {
        return Failure("no voxels: the text is empty");
    }
    const long long total = static_cast<long long>(space.sizeX) * space.sizeY * space.sizeZ;
    long long index = 0;
    bool inVoxel = false;      // digits after a voxel are its colour
    bool colourStored = false; // whether that voxel is kept (empty ones are not)
    for (const char c : text) {
        if (IsXmlBlank(c)) {
            inVoxel = false;
            continue;
        }
        if (c >= '0' && c <= '9') {
            if (!inVoxel) {
                return Failure("a colour number must follow a voxel's '#', '+' or '_'");
            }
            if (!colourStored) {
                continue; // an empty voxel's colour means nothing
            }
            int& colour = space.cells.back().colour;
            colour = colour * 10 + (c - '0');
            if (colour > MaxColour) {
                return Failure("a voxel's colour is above " + std::to_string(MaxColour));
            }
            continue;
        }
        VoxelState state;
        if (c == '#') {
            state = VoxelState::Filled;
        } else if (c == '+') {
            state = VoxelState::Variable;
        } else if (c == '_') {
            state = VoxelState::Empty;
        } else {
            return Failure(DescribeByte(c) +
                           " is not a voxel: write '#' (filled), '+' (variable) or '_' (empty)");
        }
        if (index == total) {
            return Failure("more voxels than its size " + std::to_string(space.sizeX) + " x " +
                           std::to_string(space.sizeY) + " x " + std::to_string(space.sizeZ) +
                           " holds");
        }
        colourStored = false;
        if (state != VoxelState::Empty) {
            const int at[3] = {
                static_cast<int>(index % space.sizeX),
                static_cast<int>(index / space.sizeX % space.sizeY),
                static_cast<int>(index / (static_cast<long long>(space.sizeX) * space.sizeY))};
            for (int axis = 0; axis < 3; ++axis) {
                space.low[axis] =
                    space.nonEmpty == 0 ? at[axis] : std::min(space.low[axis], at[axis]);
                space.high[axis] =
                    space.nonEmpty == 0 ? at[axis] : std::max(space.high[axis], at[axis]);
            }
            ++space.nonEmpty;
            if (static_cast<int>(space.cells.size()) < maxCells) {
                space.cells.push_back({at[0], at[1], at[2], state, 0});
                colourStored = true;
            }
        }
        ++index;
        inVoxel = true;
    }
    if (index < total) {
        return Failure(std::to_string(index) + " voxels, but its size " +
                       std::to_string(space.sizeX) + " x " + std::to_string(space.sizeY) + " x " +
                       std::to_string(space.sizeZ) + " needs " + std::to_string(total));
    }
    VoxelRead read;
    read.space = std::move(space);
    return read;
}

} // namespace fondix::importers
