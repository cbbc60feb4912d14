#!/usr/bin/env python3
"""Draws the flat skin tiles of the program pixel by pixel and writes them as PNG files.

Usage: skins.py OUTPUT_DIR. Plain Python: the files come out byte for byte the same each time.
"""
import struct
import sys
import zlib

SIDEBAR = (20, 29, 38)
SIDEBAR_HOVER = (7, 11, 15)
SIDEBAR_SELECTED = (11, 16, 20)
PAGE = (240, 242, 239)
SEPARATOR = (235, 235, 236)
LIST_AREA = (244, 247, 250)
LIST_FRAME = (153, 166, 182)
LIST_HEADER = (252, 252, 252)
LIST_HEADER_LINE = (232, 241, 251)
LIST_DIVIDER = (240, 240, 240)
LIST_HIGHLIGHT = (51, 153, 255)
WHITE = (255, 255, 255)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def write_png(path, rows, alpha=False):
    """rows: a list of rows, each a list of (r, g, b) or (r, g, b, a) tuples."""
    height, width = len(rows), len(rows[0])
    raw = bytearray()
    for row in rows:
        raw.append(0)  # no filter
        for pixel in row:
            raw.extend(pixel if alpha else pixel[:3])
    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        out.write(chunk(b"IEND", b""))


def flat(width, height, colour):
    return [[colour] * width for _ in range(height)]


def selected_button():
    """80x50 with a triangle pointing left: base on the right edge, rows 12 to 38, tip at row 25
    and column 66."""
    rows = flat(80, 50, SIDEBAR_SELECTED)
    for y in range(12, 39):
        for x in range(66 + abs(y - 25), 80):
            rows[y][x] = PAGE
    return rows


def separator_line():
    """800x1: opacity rising from nothing at both ends to full in the middle (columns 399, 400)."""
    width = 800
    half = (width - 1) // 2
    return [[SEPARATOR + (min(255, round(255 * min(x, width - 1 - x) / half)),)
             for x in range(width)]]


def list_area():
    rows = flat(109, 82, LIST_FRAME)
    for y in range(1, 81):
        for x in range(1, 108):
            rows[y][x] = LIST_AREA
    return rows


def list_header():
    rows = flat(66, 18, LIST_HEADER)
    rows[0] = [WHITE] * 66
    rows[16] = [LIST_HEADER_LINE] * 66
    rows[17] = [WHITE] * 66
    return rows


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    pictures = {
        "sidebar_background.png": flat(80, 50, SIDEBAR),
        "sidebar_button_hover.png": flat(80, 50, SIDEBAR_HOVER),
        "sidebar_button_selected.png": selected_button(),
        "page_background.png": flat(926, 618, PAGE),
        "list_area.png": list_area(),
        "list_header.png": list_header(),
        "list_column_divider.png": flat(1, 13, LIST_DIVIDER),
        "list_row_divider.png": flat(18, 1, LIST_DIVIDER),
        "list_white.png": flat(10, 8, WHITE),
        "list_white_wide.png": flat(49, 10, WHITE),
        "list_highlight.png": flat(27, 12, LIST_HIGHLIGHT),
    }
    for name, rows in pictures.items():
        write_png(f"{out}/{name}", rows)
        print(f"{name:34} {len(rows[0])}x{len(rows)}")
    write_png(f"{out}/separator_line.png", separator_line(), alpha=True)
    print(f"{'separator_line.png':34} 800x1")


if __name__ == "__main__":
    main()
