#include "keyword_line.h"

#include "format_limits.h"
#include "text_lines.h"

namespace fondix::puzzle_file {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

bool IsNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '\'' || c == '+' || c == '-';
}

} // namespace

std::vector<Word> SplitWords(std::string_view line) {
    std::vector<Word> words;
    std::size_t at = 0;
    while (true) {
        while (at < line.size() && IsSpace(line[at])) {
            ++at;
        }
        if (at == line.size() || line[at] == '#') {
            return words;
        }
        const std::size_t start = at;
        while (at < line.size() && !IsSpace(line[at])) {
            ++at;
        }
        words.push_back({line.substr(start, at - start), ColumnAt(line, start)});
    }
}

std::string_view RestAfterKeyword(std::string_view line) {
    std::size_t at = 0;
    while (at < line.size() && IsSpace(line[at])) {
        ++at;
    }
    while (at < line.size() && !IsSpace(line[at])) {
        ++at;
    }
    while (at < line.size() && IsSpace(line[at])) {
        ++at;
    }
    std::size_t end = line.size();
    while (end > at && IsSpace(line[end - 1])) {
        --end;
    }
    return line.substr(at, end - at);
}

bool IsBlank(std::string_view line) {
    for (char c : line) {
        if (!IsSpace(c)) {
            return false;
        }
    }
    return true;
}

std::string PieceNameProblem(std::string_view name, std::size_t& badOffset) {
    for (std::size_t k = 0; k < name.size(); ++k) {
        if (!IsNameCharacter(name[k])) {
            badOffset = k;
            return "the character '" + std::string(CharacterAt(name, k)) +
                   "' is not allowed in a piece name: names are made of the letters A-Z and "
                   "a-z, the digits 0-9 and _ ' + -";
        }
    }
    if (name.size() > static_cast<std::size_t>(MaxNameChars)) {
        badOffset = static_cast<std::size_t>(MaxNameChars);
        return "the piece name '" + std::string(name) + "' is longer than " +
               std::to_string(MaxNameChars) + " characters";
    }
    return {};
}

} // namespace fondix::puzzle_file
