#!/usr/bin/env python3
"""Draws the installed app's icon as a PNG of any size: the editor's text screen in small, a
blue field with a black screen on it, three rows of text in the program's colours and the
selection mark beside the first. Drawn here from shapes, so the same size gives the same bytes."""
import argparse
import struct
import sys
import zlib

# The program's palette (web/page.css draws the same): the field, the screen, the rows, the mark.
blue = (0, 0, 170)
black = (0, 0, 0)
cyan = (85, 255, 255)
white = (255, 255, 255)
grey = (170, 170, 170)
yellow = (255, 255, 85)

# Each shape in units of a 16 by 16 grid, drawn in order (a later one over an earlier one):
# (left, top, right, bottom, colour). The whole square is blue, so the icon can be cut to a
# circle or a rounded square by a system (its middle 80 % holds everything).
shapes = [
    (0, 0, 16, 16, blue),
    (2.5, 3.5, 13.5, 12.5, black),
    (6, 5, 11.5, 6, cyan),
    (4, 7.5, 12, 8.5, white),
    (4, 10, 9.5, 11, grey),
]
# The selection mark: a yellow disc left of the first row.
mark = (4.5, 5.5, 0.9, yellow)


def pixels(size):
    """The rows of the image, each as bytes of RGB."""
    unit = size / 16
    rows = []
    for y in range(size):
        row = bytearray()
        centre_y = (y + 0.5) / unit
        for x in range(size):
            centre_x = (x + 0.5) / unit
            colour = blue
            for left, top, right, bottom, shade in shapes:
                if left <= centre_x < right and top <= centre_y < bottom:
                    colour = shade
            mark_x, mark_y, radius, shade = mark
            if (centre_x - mark_x) ** 2 + (centre_y - mark_y) ** 2 <= radius ** 2:
                colour = shade
            row += bytes(colour)
        rows.append(bytes(row))
    return rows


def png(size):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)  # 8-bit RGB, no interlace
    raw = b"".join(b"\x00" + row for row in pixels(size))  # each row unfiltered
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main() -> int:
    arguments = argparse.ArgumentParser(description=__doc__)
    arguments.add_argument("--size", type=int, required=True)
    arguments.add_argument("--out", required=True)
    given = arguments.parse_args()
    with open(given.out, "wb") as out:
        out.write(png(given.size))
    return 0


if __name__ == "__main__":
    sys.exit(main())
