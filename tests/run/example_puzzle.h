#pragma once

#include "puzzle_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace fondix::run::testing {

// An example file's puzzle; a failure of the calling test when it cannot be read.
inline packing::PuzzleSpec Example(const std::string& name) {
    const puzzle_file::ReadResult read =
        puzzle_file::ReadPuzzleFile(std::string(FONDIX_EXAMPLES_DIR) + "/" + name);
    EXPECT_TRUE(read) << read.error.Text();
    return read ? *read.puzzle : packing::PuzzleSpec{};
}

} // namespace fondix::run::testing
