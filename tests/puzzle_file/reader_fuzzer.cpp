// libFuzzer entry for the puzzle file reader: built with -DFONDIX_FUZZ=ON and clang.
#include "puzzle_reader.h"
#include "reader_invariants.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace fondix::puzzle_file;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ReadResult result = ReadPuzzleText(text, "fuzz.fdx");
    const std::string problem = testing::ReaderAnswerProblem(text, "fuzz.fdx", result);
    if (!problem.empty()) {
        std::fprintf(stderr, "unsound answer: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
