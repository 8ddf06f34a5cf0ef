#include "puzzle_reader.h"

#include "format_limits.h"
#include "regular_file.h"

namespace fondix::puzzle_file {

ReadResult ReadPuzzleFile(const std::string& path) {
    FileBytes file = ReadRegularFile(path, MaxFileBytes);
    if (!file.ok) {
        return {std::nullopt, ReadError{path, 0, 0, std::move(file.error)}};
    }
    return ReadPuzzleText(file.bytes, path);
}

} // namespace fondix::puzzle_file
