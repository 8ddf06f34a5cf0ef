#pragma once

#include <cstddef>
#include <string_view>

namespace fondix::puzzle_file {

// The length of the UTF-8 character that starts at text[at], or 0 when the bytes there are not
// one: overlong forms, surrogates and code points past U+10FFFF count as stray bytes.
std::size_t Utf8Length(std::string_view text, std::size_t at);

// The offset of the first byte of text that does not begin a valid UTF-8 character, or npos
// when all of text is UTF-8.
std::size_t InvalidUtf8At(std::string_view text);

} // namespace fondix::puzzle_file
