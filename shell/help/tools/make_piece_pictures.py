#!/usr/bin/env python3
"""Draws the pieces of the three puzzle families for the help document, as SVG pictures.

The shapes are read from the engine's piece tables (engine/piece_sets.cpp), so the pictures show
exactly the pieces the program uses, in the colours of the board display (engine/piece_colors.h)
and with the piece letters of the tables.

Usage: make_piece_pictures.py <repository root> <output directory>
Writes pieces-milk.svg, pieces-black.svg and pieces-white.svg. Only the standard library is needed.
"""

import os
import re
import sys

CELL = 14   # pixels per cell
GAP = 2     # cells of space between pieces
PER_ROW = 6

SETS = [("PentominoSet", "milk"), ("HexominoSet", "black"), ("MixedSet", "white")]


def read_tables(root):
    source = open(os.path.join(root, "engine", "piece_sets.cpp"), encoding="utf-8").read()
    tables = {}
    for name, _ in SETS:
        body = re.search(name + r"\[\w+\] = \{(.*?)\n\};", source, re.S).group(1)
        pieces = []
        for line in body.splitlines():
            cells = re.findall(r"\{(-?\d+), (-?\d+)\}", line)
            if cells:
                pieces.append([(int(x), int(y)) for x, y in cells])
        tables[name] = pieces
    letters = re.findall(r'\{\w+Set, \w+Count, \w+, "(\w+)"\}', source)
    return tables, dict(zip([n for n, _ in SETS], letters))


def read_palette(root):
    source = open(os.path.join(root, "engine", "piece_colors.h"), encoding="utf-8").read()
    # One colour per slot, written as {red, green, blue}.
    body = source[source.index("PieceColors{{"):]
    return ["#%02x%02x%02x" % tuple(int(v) for v in m)
            for m in re.findall(r"\{(\d+), (\d+), (\d+)\}", body)]


def svg_for(pieces, letters, palette):
    width_cells = 0
    placed = []
    x0, y0, row_height = 0, 0, 0
    for index, cells in enumerate(pieces):
        w = max(x for x, _ in cells) + 1
        h = max(y for _, y in cells) + 1
        if index and index % PER_ROW == 0:
            x0, y0, row_height = 0, y0 + row_height + GAP + 1, 0
        placed.append((index, cells, x0, y0, w, h))
        x0 += w + GAP
        width_cells = max(width_cells, x0)
        row_height = max(row_height, h)
    height_cells = y0 + row_height + 1
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">'
           % (width_cells * CELL + CELL, height_cells * CELL + CELL)]
    for index, cells, px, py, w, h in placed:
        colour = palette[index % len(palette)] if palette else "#8080ff"
        for x, y in cells:
            out.append('<rect x="%d" y="%d" width="%d" height="%d" fill="%s" stroke="#404040"/>'
                       % ((px + x) * CELL + CELL // 2, (py + y) * CELL + CELL // 2, CELL, CELL,
                          colour))
        out.append('<text x="%d" y="%d" font-family="sans-serif" font-size="11" '
                   'text-anchor="middle">%s</text>'
                   % (px * CELL + CELL // 2 + w * CELL // 2, (py + h) * CELL + CELL + 4,
                      letters[index] if index < len(letters) else ""))
    out.append("</svg>")
    return "\n".join(out) + "\n"


def main():
    root, target = sys.argv[1], sys.argv[2]
    tables, letters = read_tables(root)
    palette = read_palette(root)
    for name, family in SETS:
        path = os.path.join(target, "pieces-%s.svg" % family)
        with open(path, "w", encoding="utf-8") as f:
            f.write(svg_for(tables[name], letters.get(name, ""), palette))


if __name__ == "__main__":
    main()
