#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fondix::importers {

// A 1-based line and column in a text, 0 for "no particular one".
struct TextPlace {
    int line = 0;
    int column = 0;
};

// The line and column of the byte at offset in text; offsets past the end fall on the end.
TextPlace PlaceOfOffset(std::string_view text, std::size_t offset);

// text with its control bytes (below 0x20, and 0x7f) and the bytes that begin no UTF-8
// character written as \xNN, so that what a file says can be shown in a message, used as a title
// or written to JSON without upsetting a terminal or a reader of UTF-8.
std::string Printable(std::string_view text);

// A byte as a message shows it: 'x' for printable ASCII, "byte 0x1f" otherwise.
std::string DescribeByte(char c);

} // namespace fondix::importers
