#!/usr/bin/python3
"""Checks the frontier's contour chains against contourpy's on the same raster.

Usage: FrontierContours.py RASTER CHAINS

RASTER: "columns rows x0 y0 cell" then rows x columns values, row by row from
the bottom; sample (c, r) lies at (x0 + c cell, y0 + r cell), c, r from 1.
CHAINS: one chain a line: "open" or "closed", then x y pairs.
Exit 0 when every crossing point of each set lies within 1e-4 cells of one of
the other's and both have the same numbers of open and closed chains.
"""
import sys

import contourpy
import numpy as np


def main():
    words = open(sys.argv[1]).read().split()
    cols, rows = int(words[0]), int(words[1])
    x0, y0, cell = float(words[2]), float(words[3]), float(words[4])
    z = np.array([float(w) for w in words[5:5 + cols * rows]]).reshape(rows, cols)
    x = x0 + cell * np.arange(1, cols + 1)
    y = y0 + cell * np.arange(1, rows + 1)
    gen = contourpy.contour_generator(x, y, z, name="serial", line_type=contourpy.LineType.Separate)
    theirs, their_open, their_closed = [], 0, 0
    for line in gen.lines(0.0):
        closed = len(line) > 2 and np.allclose(line[0], line[-1])
        if closed:
            their_closed += 1
            line = line[:-1]
        else:
            their_open += 1
        theirs.extend(line.tolist())
    ours, our_open, our_closed = [], 0, 0
    for text in open(sys.argv[2]):
        parts = text.split()
        if not parts:
            continue
        if parts[0] == "closed":
            our_closed += 1
        else:
            our_open += 1
        values = [float(v) for v in parts[1:]]
        ours.extend(zip(values[0::2], values[1::2]))
    ours = (np.array(ours) - [x0, y0]) / cell
    theirs = (np.array(theirs) - [x0, y0]) / cell
    ok = True
    if (our_open, our_closed) != (their_open, their_closed):
        print("chains: ours %d open, %d closed; contourpy %d open, %d closed"
              % (our_open, our_closed, their_open, their_closed))
        ok = False
    if len(ours) != len(theirs):
        print("points: ours %d, contourpy %d" % (len(ours), len(theirs)))
        ok = False
    if len(ours) and len(theirs):
        for a, b, name in ((ours, theirs, "ours"), (theirs, ours, "contourpy's")):
            worst = max(np.min(np.abs(b - p).max(axis=1)) for p in a)
            if worst > 1e-4:
                print("a point of %s lies %g cells from the other set" % (name, worst))
                ok = False
    print("%d points, %d open and %d closed chains" % (len(ours), our_open, our_closed))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
