#!/usr/bin/env python3
"""Draws icon 128 of Fondix64 as three 16-colour PNGs (16, 32 and 48 pixels).

The picture is a tiny packing puzzle: a 3 x 3 board of square cells on grey, filled by a blue L
of four cells down the left column and along the bottom, a yellow piece of four cells in the
middle and on the right, and one red cell at the top right. Dark lines outline the board and the
borders between pieces.

Usage: make_icon.py <output directory>   (writes icon-128-16.png, icon-128-32.png, icon-128-48.png)
Only the standard library is needed.
"""

import os
import struct
import sys
import zlib

PALETTE = [
    (192, 192, 192),  # 0 background grey
    (64, 64, 64),     # 1 outline
    (0, 0, 204),      # 2 blue
    (255, 255, 0),    # 3 yellow
    (255, 0, 0),      # 4 red
    (96, 96, 255),    # 5 light blue (lit edge)
    (255, 255, 160),  # 6 light yellow (lit edge)
    (255, 128, 128),  # 7 light red (lit edge)
]
BACKGROUND, OUTLINE = 0, 1
LIGHT = {2: 5, 3: 6, 4: 7}

# Piece colour of each cell, [row][column].
BOARD = [
    [2, 3, 4],
    [2, 3, 3],
    [2, 2, 3],
]


def cell_edges(size):
    """Pixel edges of the three cells inside a one-pixel-per-16 margin."""
    margin = max(1, size // 16)
    span = size - 2 * margin
    return [margin + int(i * span / 3 + 0.5) for i in range(4)]


def cell_of(edges, p):
    for i in range(3):
        if edges[i] <= p < edges[i + 1]:
            return i
    return None


def draw(size):
    edges = cell_edges(size)
    last = edges[3] - 1
    pixels = [[BACKGROUND] * size for _ in range(size)]
    for y in range(size):
        row = cell_of(edges, y)
        for x in range(size):
            col = cell_of(edges, x)
            if row is None or col is None:
                continue
            piece = BOARD[row][col]
            outline = x in (edges[0], last) or y in (edges[0], last)
            # A border between pieces is drawn on the first pixel of the later cell.
            if x == edges[col] and col > 0 and BOARD[row][col - 1] != piece:
                outline = True
            if y == edges[row] and row > 0 and BOARD[row - 1][col] != piece:
                outline = True
            if outline:
                pixels[y][x] = OUTLINE
                continue
            # From 32 pixels on, each piece gets a lit edge along its top and left.
            lit = False
            if size >= 32:
                left_border = x == edges[col] + 1 and (col == 0 or BOARD[row][col - 1] != piece)
                top_border = y == edges[row] + 1 and (row == 0 or BOARD[row - 1][col] != piece)
                lit = left_border or top_border
            pixels[y][x] = LIGHT[piece] if lit else piece
    return pixels


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, pixels):
    size = len(pixels)
    palette = PALETTE + [(0, 0, 0)] * (16 - len(PALETTE))
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # no filter
        for x in range(0, size, 2):
            high = row[x]
            low = row[x + 1] if x + 1 < size else 0
            raw.append((high << 4) | low)
    png = b"\x89PNG\r\n\x1a\n"
    png += png_chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 4, 3, 0, 0, 0))
    png += png_chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    png += png_chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += png_chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    for size in (16, 32, 48):
        write_png(os.path.join(sys.argv[1], f"icon-128-{size}.png"), draw(size))


if __name__ == "__main__":
    main()
