#pragma once

#include "puzzle_description.h"

#include <nlohmann/json.hpp>

#include <string>

namespace fondix::run {

// The puzzle as a run's own files hold it: a shard's result file keeps it so that the merge can
// rebuild the run, and a checkpoint keeps its hash. JSON holds every name and title that an
// importer accepts, which the puzzle-file format does not (a name such as "A.B"), and it holds
// the puzzle exactly: the cells as drawn, not normalised.
nlohmann::json StoredPuzzleJson(const packing::PuzzleSpec& puzzle);
// The JSON as text, the form that a run's identity hashes. Text that is not UTF-8 is replaced,
// so that such a puzzle does not read back the same (see StoredPuzzleProblem).
std::string StoredPuzzleText(const packing::PuzzleSpec& puzzle);

// False with a reason when the JSON is not a stored puzzle that the general engine takes.
bool ReadStoredPuzzle(const nlohmann::json& json, packing::PuzzleSpec& puzzle, std::string& why);

// Why the puzzle's stored form does not read back to the same puzzle; empty when it does. A run
// that stores its work checks this before it starts, so that no work is lost at the merge.
std::string StoredPuzzleProblem(const packing::PuzzleSpec& puzzle);

} // namespace fondix::run
