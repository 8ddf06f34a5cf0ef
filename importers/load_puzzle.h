#pragma once

#include "burrtools_import.h"
#include "puzzle_format.h"
#include "read_result.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace fondix::importers {

// Reads Fondix64's own puzzle text (puzzle_file::ReadPuzzleText), given by the caller so that
// this library does not depend on that reader.
using NativeReader =
    std::function<puzzle_file::ReadResult(std::string_view text, const std::string& fileName)>;

// Puzzle files are small; this leaves room for BurrTools files with many stored solutions.
inline constexpr std::size_t MaxPuzzleFileBytes = std::size_t{16} << 20;

struct LoadOptions {
    BurrToolsOptions burrTools;
};

// Reads a puzzle from the bytes of a file in any format we know. The content decides first:
// gzip or XML is BurrTools, a "fondix-puzzle" line our own format, and text that reads as
// POLYOMINO-DLX input is that. Otherwise the extension decides which reader reports what is
// wrong (.xmpuzzle, .fdx, .dlx or .txt); without one, a message says no format fits. When
// format is given, it receives the format read, or nothing when none was chosen.
puzzle_file::ReadResult ReadPuzzleBytes(std::string_view bytes, const std::string& fileName,
                                        const NativeReader& nativeReader,
                                        const LoadOptions& options = {},
                                        std::optional<PuzzleFormat>* format = nullptr);

// ReadPuzzleBytes of the file at path, which must be a regular file of at most
// MaxPuzzleFileBytes; anything else is refused without reading from it.
puzzle_file::ReadResult LoadPuzzle(const std::string& path, const NativeReader& nativeReader,
                                   const LoadOptions& options = {},
                                   std::optional<PuzzleFormat>* format = nullptr);

} // namespace fondix::importers
