// libFuzzer entry for the checkpoint reader: built with -DFONDIX_FUZZ=ON and clang. The input is
// read as the checkpoint of a small run whose own files make a good starting corpus.
#include "stored_file_reader_fuzz.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

const std::string& Folder() {
    static const std::string folder = [] {
        const auto path = std::filesystem::temp_directory_path() /
                          ("fondix-checkpoint-fuzzer-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path.string();
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace fondix::run::testing;
    static const StoredFileSeeds seeds = MakeStoredFileSeeds(Folder());
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string problem = CheckpointAnswerProblem(seeds, text, Folder() + "/input");
    if (!problem.empty()) {
        std::fprintf(stderr, "unsound answer: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
