#pragma once

#include "fondix_engine.h"

#include <string>

namespace fondix::cli {

// One SVG picture of the first `count` stored solutions, side by side in rows, each piece in its
// slot's colour with the borders between pieces drawn.
std::string SolutionSheetSvg(const CFondixEngine& engine, int count);

} // namespace fondix::cli
