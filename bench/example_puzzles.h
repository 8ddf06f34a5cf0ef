#pragma once

// The example puzzle files that several benchmarks time.

#include "puzzle_reader.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

namespace fondix::bench {

inline std::string ExamplePath(const std::string& name) {
    return std::string(FONDIX_EXAMPLES_DIR) + "/" + name;
}

// The example's puzzle, with the benchmark labelled by the file's name; nothing, with the
// benchmark skipped and the reader's message shown, when the file cannot be read.
inline std::optional<packing::PuzzleSpec> ReadExample(benchmark::State& state,
                                                      const std::string& name) {
    puzzle_file::ReadResult read = puzzle_file::ReadPuzzleFile(ExamplePath(name));
    if (!read) {
        state.SkipWithError(read.error.Text().c_str());
        return std::nullopt;
    }
    state.SetLabel(name);
    return std::move(read.puzzle);
}

} // namespace fondix::bench
