#pragma once

#include "packing_model.h"
#include "packing_search.h"

#include <string>

namespace fondix::packing {

// Why the pieces are not a solution of the model's puzzle (a piece off the board, two on one
// cell, a cell left empty, a kind used too often or too seldom); empty when they are one.
std::string FillingProblem(const PackingModel& model, const Filling& filling);

} // namespace fondix::packing
