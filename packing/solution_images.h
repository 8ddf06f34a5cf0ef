#pragma once

#include "packing_model.h"
#include "packing_search.h"

#include <vector>

namespace fondix::packing {

// The fillings of a solution's class: the solution itself first, then its different images under
// the puzzle's symmetries in the group's order, each with its pieces by first cell.
std::vector<Filling> ClassOf(const PackingModel& model, const Filling& solution);

} // namespace fondix::packing
