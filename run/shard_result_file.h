#pragma once

#include "run_identity.h"
#include "subtree_run.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fondix::run {

// What one shard of a run found: its identity, the puzzle's description (so that a merge can
// rebuild the run without the puzzle file), and the outcome of each of its tasks.
struct ShardResult {
    RunIdentity identity;
    std::string puzzleText;                                 // StoredPuzzleText
    std::vector<std::pair<std::size_t, TaskOutcome>> tasks; // ascending
    std::uint64_t microseconds = 0;                         // the shard's time
    std::string checksum;                                   // of the file's content, as read
    // Of its work alone (identity and tasks, not the time): two runs of one shard agree on it.
    std::string workChecksum;
};

// Writes the result file as JSON, aside and then renamed into place, with a checksum of the
// whole content. False with a reason.
bool WriteShardResult(const std::string& path, const ShardResult& result, std::string& error);
// False with a reason when the file cannot be read, is not a shard result or was damaged.
bool ReadShardResult(const std::string& path, ShardResult& result, std::string& error);

} // namespace fondix::run
