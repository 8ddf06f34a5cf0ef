#pragma once

#include "read_result.h"

#include <string>
#include <string_view>

namespace fondix::puzzle_file::testing {

// What is wrong with the reader's answer to text read under fileName: a puzzle that fails
// packing::FindProblem, breaks the size limits, has pieces out of normal form or does not
// survive writing and reading again; or an error without a message or with a place that is
// not in the text. Empty when the answer is sound.
std::string ReaderAnswerProblem(std::string_view text, const std::string& fileName,
                                const ReadResult& result);

} // namespace fondix::puzzle_file::testing
