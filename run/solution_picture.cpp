#include "solution_picture.h"

#include <algorithm>
#include <cstdio>

namespace fondix::run {

namespace {

std::size_t NameWidth(const SolutionPicture& picture) {
    std::size_t width = 1;
    for (const PicturePiece& piece : picture.pieces) {
        width = std::max(width, piece.name.size());
    }
    return width;
}

std::string TextRow(const SolutionPicture& picture, int row, std::size_t width) {
    std::string line;
    for (int col = 0; col < picture.cols; ++col) {
        const int code = picture.At(row, col);
        std::string cell = code >= 0 ? picture.pieces[code].name
                                     : std::string(1, code == PictureBlocked ? '.' : ' ');
        if (width > 1) {
            if (col > 0) {
                line += ' ';
            }
            cell.resize(width, code == PictureBlocked ? '.' : ' ');
        }
        line += cell;
    }
    return line;
}

} // namespace

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (byte < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out += escape;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

std::string PictureText(const SolutionPicture& picture) {
    const std::size_t width = NameWidth(picture);
    std::string text;
    for (int row = 0; row < picture.rows; ++row) {
        text += TextRow(picture, row, width);
        text += '\n';
    }
    return text;
}

std::string PictureJson(const SolutionPicture& picture, const std::string& puzzle,
                        std::uint64_t number) {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "text" + std::string.
    const std::size_t width = NameWidth(picture);
    std::string out = "{\"puzzle\":";
    out += JsonString(puzzle);
    out += ",\"solution\":";
    out += std::to_string(number);
    out += ",\"rows\":";
    out += std::to_string(picture.rows);
    out += ",\"cols\":";
    out += std::to_string(picture.cols);
    out += ",\"board\":[";
    for (int row = 0; row < picture.rows; ++row) {
        if (row > 0) {
            out += ',';
        }
        out += JsonString(TextRow(picture, row, width));
    }
    out += "],\"pieces\":[";
    for (std::size_t p = 0; p < picture.pieces.size(); ++p) {
        const PicturePiece& piece = picture.pieces[p];
        if (p > 0) {
            out += ',';
        }
        out += "{\"shape\":";
        out += JsonString(piece.name);
        out += ",\"orientation\":";
        out += std::to_string(piece.orientation);
        out += ",\"cells\":[";
        for (std::size_t c = 0; c < piece.cells.size(); ++c) {
            if (c > 0) {
                out += ',';
            }
            out += '[';
            out += std::to_string(piece.cells[c].first);
            out += ',';
            out += std::to_string(piece.cells[c].second);
            out += ']';
        }
        out += "]}";
    }
    out += "]}";
    return out;
}

} // namespace fondix::run
