#!/usr/bin/env python3
"""Draws the desktop icon of Fondix64 in the hicolor theme's sizes.

The picture is the program's icon 128, drawn by res/tools/make_icon.py; this script only asks
that script's drawing for more sizes than the three it writes itself, so every size comes from
the same source.

Usage: make_icons.py <make_icon.py> <output directory> <name> <size>...
writes <output directory>/<size>x<size>/apps/<name>.png for every size.
Only the standard library is needed.
"""

import importlib.util
import os
import sys


def load_drawing(path):
    spec = importlib.util.spec_from_file_location("make_icon", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    drawing = load_drawing(sys.argv[1])
    out_dir, name = sys.argv[2], sys.argv[3]
    for text in sys.argv[4:]:
        size = int(text)
        folder = os.path.join(out_dir, f"{size}x{size}", "apps")
        os.makedirs(folder, exist_ok=True)
        drawing.write_png(os.path.join(folder, f"{name}.png"), drawing.draw(size))


if __name__ == "__main__":
    main()
