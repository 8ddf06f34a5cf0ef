#pragma once

// What the fuzz test and the libFuzzer entries share: a small run whose checkpoint and result
// file are the starting points, and the readers' answers checked for soundness.

#include "puzzle_run.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace fondix::run::testing {

// A finished run of a small puzzle with its solutions kept, and its files as text.
struct StoredFileSeeds {
    std::unique_ptr<PuzzleRun> run;
    RunIdentity identity;
    std::string checkpoint;
    std::string shard;
};
StoredFileSeeds MakeStoredFileSeeds(const std::string& folder);

// Reads the text as a checkpoint (or a result file) at the path. Empty when the answer is sound:
// a refusal that names the file, or a file whose every outcome loads and fits the run; else what
// is wrong.
std::string CheckpointAnswerProblem(const StoredFileSeeds& seeds, const std::string& text,
                                    const std::string& path);
std::string ShardAnswerProblem(const StoredFileSeeds& seeds, const std::string& text,
                               const std::string& path);

using AnswerProblem = std::string (*)(const StoredFileSeeds&, const std::string&,
                                      const std::string&);
// A libFuzzer entry's whole step: the input read as a stored file by `problem`'s reader, in a
// temporary folder of the process named after `kind`, with the seeds made there on the first
// call. An unsound answer aborts, which is how libFuzzer learns of a fault.
int FuzzStoredFileReader(const char* kind, AnswerProblem problem, const std::uint8_t* data,
                         std::size_t size);

} // namespace fondix::run::testing
