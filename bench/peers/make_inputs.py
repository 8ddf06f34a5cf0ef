#!/usr/bin/env python3
"""Writes the other solvers' inputs for the puzzles that compare.sh times, from our example files:
NAME.poly for Knuth's polyomino-dlx (then dlx1) and NAME.xmpuzzle for BurrTools' burrTxt.

    bench/peers/make_inputs.py    # run from anywhere; writes beside this script

Only what these examples use is read: the board, `set pentominoes|tetrominoes|domino` and
`piece NAME` with a count of 1, `0..1` or `*`.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = os.path.join(HERE, "..", "..", "examples")

# The rows of each piece of a set, '#' for a cell.
SETS = {
    "pentominoes": {
        "F": [".##", "##.", ".#."], "I": ["#####"], "L": ["####", "#..."],
        "N": ["##..", ".###"], "P": ["##", "##", "#."], "T": ["###", ".#.", ".#."],
        "U": ["#.#", "###"], "V": ["#..", "#..", "###"], "W": ["#..", "##.", ".##"],
        "X": [".#.", "###", ".#."], "Y": ["####", ".#.."], "Z": ["##.", ".#.", ".##"],
    },
    "tetrominoes": {
        "I4": ["####"], "O4": ["##", "##"], "T4": ["###", ".#."], "S4": [".##", "##."],
        "L4": ["###", "#.."],
    },
    "domino": {"D": ["##"]},
}

# The puzzles compare.sh times: our file name and the name of the peers' inputs.
PUZZLES = [
    ("pentominoes-3x21-three-holes.fdx", "three-holes-3x21"),
    ("pentominoes-8x8-four-holes.fdx", "four-holes-8x8"),
    ("eleven-pentominoes-5x11.fdx", "eleven-5x11"),
    ("tetrominoes-6x6.fdx", "tetrominoes-6x6"),
    ("tetrominoes-6x8.fdx", "tetrominoes-6x8"),
    ("pentomino-tilings-5x5.fdx", "pentomino-tilings-5x5"),
    ("pentomino-tilings-5x10.fdx", "pentomino-tilings-5x10"),
    ("dominoes-8x8.fdx", "dominoes-8x8"),
    ("pentominoes-8x8-corners.fdx", "corners-8x8"),
    ("pentominoes-square-8x8.fdx", "square-8x8"),
    ("pentominoes-tetrominoes-diamond.fdx", "diamond"),
]

DIGITS = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"


def read_puzzle(path):
    """The board's rows and the pieces as (name, rows, count), count None for any number."""
    board, pieces, title = [], [], ""
    lines = [l.rstrip("\n") for l in open(path) if not l.startswith("#")]
    i = 0
    while i < len(lines):
        words = lines[i].split()
        i += 1
        if not words:
            continue
        if words[0] == "title":
            title = " ".join(words[1:])
        elif words[0] in ("board", "piece"):
            rows = []
            while i < len(lines) and lines[i].startswith(" ") and lines[i].strip():
                rows.append(lines[i].strip())
                i += 1
            if words[0] == "board":
                board = rows
            else:
                pieces.append((words[1], rows, count_of(words[2:])))
        elif words[0] == "set":
            count = count_of(words[2:])
            for name, rows in SETS[words[1]].items():
                pieces.append((name, rows, count))
    return title, board, pieces


def count_of(words):
    if not words:
        return 1
    if words[:2] == ["count", "*"]:
        return None
    if words[:2] == ["count", "0..1"]:
        return "0..1"
    if words[:2] == ["count", "1"]:
        return 1
    sys.exit("make_inputs.py: a count this script does not know: " + " ".join(words))


def cells(rows):
    return [(r, c) for r, row in enumerate(rows) for c, ch in enumerate(row) if ch == "#"]


def poly(title, board, pieces):
    out = ["| " + title, " ".join(DIGITS[r] + DIGITS[c] for r, c in cells(board))]
    for name, rows, _ in pieces:
        out.append(name + " " + " ".join(DIGITS[r] + DIGITS[c] for r, c in cells(rows)))
    return "\n".join(out) + "\n"


def voxel(rows, attributes):
    width = max(len(row) for row in rows)
    text = "".join(("#" if c < len(row) and row[c] == "#" else "_")
                   for row in rows for c in range(width))
    return '    <voxel x="%d" y="%d" z="1"%s type="0">%s</voxel>' % (width, len(rows), attributes,
                                                                   text)


def xmpuzzle(title, board, pieces):
    free = len(cells(board))
    out = ['<?xml version="1.0"?>', '<puzzle version="2">', '  <gridType type="0"/>',
           "  <colors/>", "  <shapes>", voxel(board, "")]
    for name, rows, _ in pieces:
        out.append(voxel(rows, ' name="%s"' % name))
    out += ["  </shapes>", "  <problems>", '    <problem name="%s" state="0">' % title,
            "      <shapes>"]
    for k, (_, rows, count) in enumerate(pieces, start=1):
        if count == 1:
            out.append('        <shape id="%d" count="1"/>' % k)
        else:
            most = 1 if count == "0..1" else free // len(cells(rows))
            out.append('        <shape id="%d" min="0" max="%d"/>' % (k, most))
    out += ["      </shapes>", '      <result id="0"/>', "      <bitmap/>", "    </problem>",
            "  </problems>", "</puzzle>"]
    return "\n".join(out) + "\n"


def main():
    for example, name in PUZZLES:
        title, board, pieces = read_puzzle(os.path.join(EXAMPLES, example))
        with open(os.path.join(HERE, name + ".poly"), "w") as f:
            f.write(poly(title, board, pieces))
        with open(os.path.join(HERE, name + ".xmpuzzle"), "w") as f:
            f.write(xmpuzzle(title, board, pieces))


if __name__ == "__main__":
    main()
