#pragma once

#include "puzzle_description.h"

#include <string>
#include <string_view>
#include <vector>

namespace fondix::puzzle_file {

// A piece set that a `set` line adds by its name.
struct NamedPieceSet {
    std::string name;
    std::string description;
    packing::PieceMotion motion = packing::PieceMotion::Free; // unless the set line says otherwise
    std::vector<packing::PieceSpec> pieces; // one copy each, the set's motion, normal-form cells
};

// Every named set, in the order the documentation lists them.
const std::vector<NamedPieceSet>& PieceSets();

// The set of that name, or nullptr.
const NamedPieceSet* FindPieceSet(std::string_view name);

// The names of all sets, separated by commas, for messages.
std::string PieceSetNames();

} // namespace fondix::puzzle_file
