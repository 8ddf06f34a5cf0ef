#include "text_place.h"

#include "utf8_text.h"

#include <algorithm>
#include <cstdio>

namespace fondix::importers {

TextPlace PlaceOfOffset(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    TextPlace place{1, 1};
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++place.line;
            lineStart = i + 1;
        }
    }
    place.column = static_cast<int>(offset - lineStart) + 1;
    return place;
}

std::string Printable(std::string_view text) {
    std::string printable;
    printable.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const std::size_t length = puzzle_file::Utf8Length(text, at);
        if (byte < 0x20 || byte == 0x7f || length == 0) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            printable += escape;
            ++at;
        } else {
            printable += text.substr(at, length);
            at += length;
        }
    }
    return printable;
}

std::string DescribeByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte > 0x20 && byte < 0x7f) {
        return std::string("'") + c + "'";
    }
    if (byte == ' ') {
        return "a space";
    }
    char text[16];
    std::snprintf(text, sizeof text, "byte 0x%02x", byte);
    return text;
}

} // namespace fondix::importers
