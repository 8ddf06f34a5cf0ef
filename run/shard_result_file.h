#pragma once

#include "count_totals.h"
#include "output_target.h"
#include "run_identity.h"
#include "subtree_run.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fondix::run {

// A shard's result file is lines of JSON: a head with the run's identity and the puzzle's
// description (so that a merge can rebuild the run without the puzzle file), a line for each
// task as it finished (in any order, each task once), and an end with the totals, the shard's
// time and a checksum of every byte before it. It is written and read a task at a time, so that
// neither side holds more than one task's solutions. Nothing of it counts until the end is read
// and its checksum matches.

// Where a task's line is in a result file, and what the reading of it found.
struct ShardTaskLine {
    std::size_t task = 0;
    std::uint64_t offset = 0;
    std::uint64_t length = 0; // without its newline
    std::uint64_t hash = 0;   // of the line
    std::uint64_t trials = 0;
};

// A result file read through and checked, without its solutions.
struct ShardIndex {
    RunIdentity identity;
    std::string puzzleText;           // StoredPuzzleText
    std::vector<ShardTaskLine> tasks; // ascending by task
    std::uint64_t microseconds = 0;   // the shard's time
    std::string checksum;             // of the file's content, as read
    // Of its work alone (identity and tasks, not their order or the time): two runs of one shard
    // agree on it.
    std::string workChecksum;
};

// False with a reason when the file cannot be read, is not a shard result or was damaged.
bool IndexShardResult(const std::string& path, ShardIndex& index, std::string& error);
// Reads a task's outcome back from the file: the very line checked when it was indexed.
bool LoadShardTask(const std::string& path, const ShardTaskLine& line, TaskOutcome& outcome,
                   std::string& error);

// Writes a result file aside, a task at a time, and puts it in place when committed; a writer
// destroyed before then leaves nothing behind.
class ShardResultWriter {
public:
    bool Open(const std::string& path, const RunIdentity& identity, const std::string& puzzleText,
              std::string& error);
    // False with a reason when the counts of the tasks no longer add up within 64 bits.
    bool Add(std::size_t task, const TaskOutcome& outcome, std::string& error);
    bool Commit(std::uint64_t microseconds, std::string& error);
    const CountTotals& Totals() const { return totals_; }

private:
    void WriteLine(const std::string& text);

    std::string path_;
    OutputTarget target_;
    CountTotals totals_;
    std::uint64_t hash_ = 0; // of every byte written so far
};

// A whole result file in memory, for small runs and tests.
struct ShardResult {
    RunIdentity identity;
    std::string puzzleText;
    std::vector<std::pair<std::size_t, TaskOutcome>> tasks; // ascending
    std::uint64_t microseconds = 0;
    std::string checksum;
    std::string workChecksum;
};

bool WriteShardResult(const std::string& path, const ShardResult& result, std::string& error);
bool ReadShardResult(const std::string& path, ShardResult& result, std::string& error);

} // namespace fondix::run
