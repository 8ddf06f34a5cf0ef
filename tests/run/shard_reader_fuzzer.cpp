// libFuzzer entry for the shard reader: built with -DFONDIX_FUZZ=ON and clang. The input is
// read as the shard of a small run whose own files make a good starting corpus.
#include "stored_file_reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace fondix::run::testing;
    return FuzzStoredFileReader("shard", ShardAnswerProblem, data, size);
}
