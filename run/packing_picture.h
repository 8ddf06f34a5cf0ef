#pragma once

#include "packing_model.h"
#include "packing_search.h"
#include "solution_picture.h"

namespace fondix::run {

// A filling of the general engine on the puzzle's own grid: the pieces listed by kind, then by
// their first cell in reading order, each coloured by its kind.
SolutionPicture PackingPicture(const packing::PackingModel& model, const packing::Filling& filling);

} // namespace fondix::run
