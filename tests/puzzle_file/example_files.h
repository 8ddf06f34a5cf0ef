#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace fondix::puzzle_file::testing {

// The puzzle files of the examples folder, sorted by name so that every run sees one order.
std::vector<std::filesystem::path> ExampleFiles();

// The whole content of a file.
std::string TextOf(const std::filesystem::path& path);

} // namespace fondix::puzzle_file::testing
