#!/usr/bin/env python3
"""Prints the colours of screen pixels from an X window dump (Xvfb -fbdir keeps the live screen in
that format, Xvfb_screen0): xwd_pixels.py FILE X,Y ... or X,Y,W,H ...
Each answer is one line: "X,Y R G B" for a pixel, "X,Y,W,H N" for a rectangle, N being the
number of its pixels that are dark (as text is: grey below 100)."""
import struct
import sys


def main():
    data = open(sys.argv[1], "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, _version, _fmt, _depth, width, height = fields[:6]
    byte_order = fields[7]
    bits_per_pixel, bytes_per_line = fields[11], fields[12]
    red_mask, green_mask, blue_mask = fields[14], fields[15], fields[16]
    ncolors = fields[19]
    pixels = header_size + ncolors * 12
    if bits_per_pixel not in (24, 32):
        sys.exit("only 24 and 32 bits per pixel dumps are read, not %d" % bits_per_pixel)
    size = bits_per_pixel // 8

    def shift(mask):
        return (mask & -mask).bit_length() - 1

    def rgb(x, y):
        if not (0 <= x < width and 0 <= y < height):
            sys.exit("pixel %d,%d is outside the %dx%d screen" % (x, y, width, height))
        at = pixels + y * bytes_per_line + x * size
        value = int.from_bytes(data[at:at + size], "little" if byte_order == 0 else "big")
        return [(value & m) >> shift(m) for m in (red_mask, green_mask, blue_mask)]

    for arg in sys.argv[2:]:
        numbers = [int(v) for v in arg.split(",")]
        if len(numbers) == 2:
            print("%s %d %d %d" % (arg, *rgb(*numbers)))
            continue
        x0, y0, w, h = numbers
        dark = 0
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                r, g, b = rgb(x, y)
                dark += (r * 11 + g * 16 + b * 5) // 32 < 100
        print("%s %d" % (arg, dark))


main()
