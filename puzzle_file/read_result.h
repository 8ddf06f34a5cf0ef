#pragma once

#include "puzzle_description.h"

#include <optional>
#include <string>
#include <utility>

namespace fondix::puzzle_file {

// Where a puzzle file went wrong, and how.
struct ReadError {
    std::string file;
    int line = 0;   // 1-based; 0 when the problem has no one place (the file as a whole)
    int column = 0; // 1-based; 0 when the problem is a whole line
    std::string message;

    // "file:line:column: message", leaving out the parts that are 0.
    std::string Text() const {
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on ":" + std::string.
        std::string text = file;
        if (line > 0) {
            text += ':';
            text += std::to_string(line);
            if (column > 0) {
                text += ':';
                text += std::to_string(column);
            }
        }
        text += ": ";
        text += message;
        return text;
    }
};

// An error at a line and column of a text; the reader that knows the file's name adds it.
inline ReadError At(int line, int column, std::string message) {
    return ReadError{{}, line, column, std::move(message)};
}

// A puzzle read from a file, or the first error found in it.
struct ReadResult {
    std::optional<packing::PuzzleSpec> puzzle;
    ReadError error; // meaningful only without a puzzle

    explicit operator bool() const { return puzzle.has_value(); }
};

} // namespace fondix::puzzle_file
