#include "text_lines.h"

#include "format_limits.h"
#include "utf8_text.h"

#include <cstdio>

namespace fondix::puzzle_file {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

std::string Hex(unsigned value, int digits) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*X", digits, value);
    return buffer;
}

} // namespace

std::optional<ReadError> SplitTextLines(std::string_view text,
                                        std::vector<std::string_view>& lines) {
    lines.clear();
    if (text.size() > MaxFileBytes) {
        return At(0, 0,
                  "the file has " + std::to_string(text.size()) +
                      " bytes; a puzzle file has at most " + std::to_string(MaxFileBytes) +
                      " (1 MiB), far more than the largest puzzle needs");
    }
    if (text.substr(0, ByteOrderMark.size()) == ByteOrderMark) {
        text.remove_prefix(ByteOrderMark.size());
    }
    int line = 1;
    int column = 1;
    std::size_t lineStart = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte == '\n' || (byte == '\r' && at + 1 < text.size() && text[at + 1] == '\n')) {
            lines.push_back(text.substr(lineStart, at - lineStart));
            at += byte == '\n' ? 1 : 2;
            lineStart = at;
            ++line;
            column = 1;
            continue;
        }
        if (column > MaxLineChars) {
            return At(line, column,
                      "the line is longer than " + std::to_string(MaxLineChars) + " characters");
        }
        if (byte == 0) {
            return At(line, column, "this is not a text file: it has a NUL byte here");
        }
        if (byte == '\r') {
            return At(line, column,
                      "a carriage return (CR) without a line feed: lines end in LF or CR LF");
        }
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
            return At(line, column,
                      "control character U+" + Hex(byte, 4) + " is not allowed in a puzzle file");
        }
        const std::size_t length = Utf8Length(text, at);
        if (length == 0) {
            return At(line, column,
                      "this is not a UTF-8 text file: byte 0x" + Hex(byte, 2) +
                          " here does not begin a valid UTF-8 character");
        }
        at += length;
        ++column;
    }
    if (lineStart < text.size()) {
        lines.push_back(text.substr(lineStart));
    }
    return std::nullopt;
}

int ColumnAt(std::string_view line, std::size_t offset) {
    int column = 1;
    for (std::size_t k = 0; k < offset && k < line.size(); ++k) {
        if (!IsContinuation(static_cast<unsigned char>(line[k]))) {
            ++column;
        }
    }
    return column;
}

std::string_view CharacterAt(std::string_view line, std::size_t offset) {
    std::size_t end = offset + 1;
    while (end < line.size() && IsContinuation(static_cast<unsigned char>(line[end]))) {
        ++end;
    }
    return line.substr(offset, end - offset);
}

} // namespace fondix::puzzle_file
