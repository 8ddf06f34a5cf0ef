#pragma once

#include "subtree_run.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>

namespace fondix::run {

// A task's outcome as JSON, for checkpoints and shard files: its counts, and its solution
// records as hexadecimal strings with the trials at which each was found.
nlohmann::json OutcomeToJson(std::size_t task, const TaskOutcome& outcome);

// False, with a reason, when the JSON is not an outcome.
bool OutcomeFromJson(const nlohmann::json& json, std::size_t& task, TaskOutcome& outcome,
                     std::string& error);

} // namespace fondix::run
