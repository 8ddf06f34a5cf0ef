#include "picture.h"

#include "text_lines.h"

#include <algorithm>

namespace fondix::puzzle_file {

namespace {

constexpr char CellChar = '#';
constexpr char BlockedChar = 'x';
constexpr char EmptyChar = '.';

std::size_t LeadingSpaces(std::string_view line) {
    return std::min(line.find_first_not_of(' '), line.size());
}

std::string_view WithoutTrailingSpaces(std::string_view line) {
    const std::size_t last = line.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view{} : line.substr(0, last + 1);
}

bool Allowed(char c, PictureKind kind) {
    return c == CellChar || c == EmptyChar || c == ' ' ||
           (c == BlockedChar && kind == PictureKind::Board);
}

std::string AllowedCharacters(PictureKind kind) {
    return kind == PictureKind::Board
               ? "# for a cell to fill, x for a blocked cell, . or a space for outside the board"
               : "# for the piece's cells, . or a space for empty places";
}

} // namespace

std::optional<ReadError> BuildPicture(const std::vector<PictureLine>& lines, PictureKind kind,
                                      const std::string& what, Picture& picture) {
    const int maxSide = packing::MaxBoardSide;
    if (static_cast<int>(lines.size()) > maxSide) {
        const PictureLine& extra = lines[maxSide];
        return At(extra.number, ColumnAt(extra.text, LeadingSpaces(extra.text)),
                  what + " has more than " + std::to_string(maxSide) + " rows, the most a " +
                      (kind == PictureKind::Board ? "board" : "piece") + " may have");
    }
    std::size_t indent = std::string_view::npos;
    for (const PictureLine& line : lines) {
        const std::size_t tab = line.text.find('\t');
        if (tab != std::string_view::npos) {
            return At(line.number, ColumnAt(line.text, tab),
                      "a tab in " + what + ": indent and draw pictures with spaces");
        }
        indent = std::min(indent, LeadingSpaces(line.text));
    }
    picture = Picture{};
    picture.indent = static_cast<int>(indent);
    picture.rows = static_cast<int>(lines.size());
    std::vector<std::string_view> rows;
    for (const PictureLine& line : lines) {
        const std::string_view row = WithoutTrailingSpaces(line.text).substr(indent);
        for (std::size_t k = 0; k < row.size(); ++k) {
            if (!Allowed(row[k], kind)) {
                const std::string_view character = CharacterAt(row, k);
                return At(line.number, ColumnAt(line.text, indent + k),
                          "the character '" + std::string(character) + "' is not allowed in " +
                              what + ": use " + AllowedCharacters(kind));
            }
        }
        if (static_cast<int>(row.size()) > maxSide) {
            return At(line.number, picture.ColumnOf(maxSide),
                      what + " is wider than " + std::to_string(maxSide) + " columns, the most a " +
                          (kind == PictureKind::Board ? "board" : "piece") + " may have");
        }
        picture.cols = std::max(picture.cols, static_cast<int>(row.size()));
        picture.lineNumbers.push_back(line.number);
        rows.push_back(row);
    }
    picture.cells.assign(static_cast<std::size_t>(picture.rows) * picture.cols, ' ');
    for (int r = 0; r < picture.rows; ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const char ch = rows[r][c];
            picture.cells[static_cast<std::size_t>(r) * picture.cols + c] =
                ch == EmptyChar ? ' ' : ch;
        }
    }
    return std::nullopt;
}

} // namespace fondix::puzzle_file
