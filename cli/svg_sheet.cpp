/*
 * Draws stored solutions as the text of one SVG document. SolutionSheetSvg picks the number of
 * boards per row, writes the header and style rules, then has AppendBoard add one shifted group
 * per solution. Colours sit in the style rules, so a board's paths carry just a class name.
 */
#include "svg_sheet.h"

#include "piece_colors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace fondix::cli {

namespace {

constexpr int Cell = 12;   // pixels per cell
constexpr int Margin = 12; // around and between boards

// snprintf returns the length of the untruncated text, so the clamp limits it to the 159
// characters the buffer holds and turns a negative error result into nothing.
void Append(std::string& out, const char* format, auto... values) {
    char buffer[160];
    const int n = std::snprintf(buffer, sizeof buffer, format, values...);
    out.append(buffer, static_cast<std::size_t>(std::clamp(n, 0, int{sizeof buffer} - 1)));
}

void AppendBoard(std::string& out, const CFondixEngine& e, const std::uint8_t* board, int left,
                 int top) {
    Append(out, "<g transform=\"translate(%d %d)\">", left, top);
    // Outside the board reads as wall, so the border loops can look one step past each side.
    const auto code = [&](int r, int c) {
        return r < 0 || c < 0 || r >= e.Rows || c >= e.Cols ? CellWall : board[e.BoardIndex(r, c)];
    };
    // Cells, one path per piece so that each gets its colour once.
    for (int slot = -1; slot < e.PieceCount; ++slot) {
        const std::uint8_t wanted = slot < 0 ? CellWall : static_cast<std::uint8_t>(slot);
        bool open = false;
        for (int c = 0; c < e.Cols; ++c) {
            for (int r = 0; r < e.Rows; ++r) {
                if (code(r, c) != wanted) {
                    continue;
                }
                // Opened at the first matching cell, so a slot without cells here leaves no empty
                // path.
                if (!open) {
                    out += slot < 0 ? "<path class=\"w\" d=\"" : "<path class=\"p";
                    if (slot >= 0) {
                        Append(out, "%d\" d=\"", slot);
                    }
                    open = true;
                }
                Append(out, "M%d %dh%dv%dh-%dz", c * Cell, r * Cell, Cell, Cell, Cell);
            }
        }
        if (open) {
            out += "\"/>";
        }
    }
    // Borders wherever two neighbouring cells belong to different pieces, and round the board.
    out += "<path class=\"b\" d=\"";
    // Runs to Rows inclusive to reach the bottom edge; a wall cell at the rim matches the outside
    // and gets no line there.
    for (int r = 0; r <= e.Rows; ++r) {
        for (int c = 0; c < e.Cols; ++c) {
            if (code(r - 1, c) != code(r, c)) {
                Append(out, "M%d %dh%d", c * Cell, r * Cell, Cell);
            }
        }
    }
    for (int c = 0; c <= e.Cols; ++c) {
        for (int r = 0; r < e.Rows; ++r) {
            if (code(r, c - 1) != code(r, c)) {
                Append(out, "M%d %dv%d", c * Cell, r * Cell, Cell);
            }
        }
    }
    out += "\"/></g>\n";
}

} // namespace

std::string SolutionSheetSvg(const CFondixEngine& engine, int count) {
    // A larger count would ask for snapshots that are not stored, and a negative one would reach
    // the square root.
    count = std::clamp(count, 0, engine.StoredSolutionCount());
    const int boardWidth = engine.Cols * Cell + Margin;
    const int boardHeight = engine.Rows * Cell + Margin;
    // Rows of boards that make the sheet about four to three.
    const int across = std::max(
        1, static_cast<int>(std::ceil(std::sqrt(count * 4.0 * boardHeight / (3.0 * boardWidth)))));
    // Rounded up for a part-filled last row. Twelve boards of 12 columns and 5 rows, at 156 by 72
    // pixels, give a root of about 2.7, so 3 across and 4 down. An empty sheet still has room for
    // one board.
    const int down = std::max(1, (count + across - 1) / across);

    std::string out;
    Append(out,
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
           "viewBox=\"0 0 %d %d\">\n",
           across * boardWidth + Margin, down * boardHeight + Margin, across * boardWidth + Margin,
           down * boardHeight + Margin);
    out += "<style>.b{fill:none;stroke:#000;stroke-width:1.5;stroke-linecap:square}"
           ".w{fill:#c0c0c0}";
    for (int slot = 0; slot < MaxPieces; ++slot) {
        const Rgb8 c = PieceColors[slot];
        Append(out, ".p%d{fill:#%02x%02x%02x}", slot, c.red, c.green, c.blue);
    }
    out += "</style>\n<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
    for (int k = 0; k < count; ++k) {
        AppendBoard(out, engine, engine.SolutionSnapshot(k), Margin + (k % across) * boardWidth,
                    Margin + (k / across) * boardHeight);
    }
    out += "</svg>\n";
    return out;
}

} // namespace fondix::cli
