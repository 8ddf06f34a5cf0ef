#include "example_files.h"

#include "format_limits.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace fondix::puzzle_file::testing {

std::vector<std::filesystem::path> ExampleFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(FONDIX_EXAMPLES_DIR)) {
        if (entry.path().extension() == FileExtension) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string TextOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace fondix::puzzle_file::testing
