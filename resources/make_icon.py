#!/usr/bin/env python3
"""Draws the program icon (16x16 and 32x32, 32-bit colour) and writes it as an .ico file:
a white receipt slip with a green tick on a blue square. Usage: make_icon.py out.ico"""
import struct
import sys

BLUE = (0x1F, 0x5F, 0xBF, 255)
BLUE_EDGE = (0x12, 0x3F, 0x8A, 255)
WHITE = (0xFF, 0xFF, 0xFF, 255)
GREY = (0xA8, 0xB4, 0xC4, 255)
GREEN = (0x1E, 0xA0, 0x3C, 255)
CLEAR = (0, 0, 0, 0)


def draw(size):
    """Rows of RGBA pixels, top row first; every length is in units of size / 16."""
    u = size / 16.0
    pixels = [[CLEAR] * size for _ in range(size)]

    def fill(x0, y0, x1, y1, colour):
        for y in range(int(round(y0 * u)), int(round(y1 * u))):
            for x in range(int(round(x0 * u)), int(round(x1 * u))):
                pixels[y][x] = colour

    # The blue square with cut corners and a darker edge.
    fill(0, 0, 16, 16, BLUE_EDGE)
    fill(1, 1, 15, 15, BLUE)
    for x, y in ((0, 0), (15, 0), (0, 15), (15, 15)):
        fill(x, y, x + 1, y + 1, CLEAR)
    # The slip with a torn (zig-zag) bottom edge and a few printed lines.
    fill(4, 2, 12, 13, WHITE)
    for x in range(4, 12, 2):
        fill(x, 13, x + 1, 14, WHITE)
    fill(5, 4, 11, 4.5 if size > 16 else 5, GREY)
    fill(5, 6, 9, 6.5 if size > 16 else 7, GREY)
    # The tick, from the lower left up to the right, drawn as a thick stroke.
    stroke = max(1, int(round(1.5 * u)))
    points = [(6.0, 9.0), (7.5, 11.0), (11.5, 6.0)]
    for (xa, ya), (xb, yb) in zip(points, points[1:]):
        steps = int(size * 2)
        for i in range(steps + 1):
            t = i / steps
            cx = (xa + (xb - xa) * t) * u
            cy = (ya + (yb - ya) * t) * u
            for dy in range(stroke):
                for dx in range(stroke):
                    x = int(cx) + dx - stroke // 2
                    y = int(cy) + dy - stroke // 2
                    if 0 <= x < size and 0 <= y < size:
                        pixels[y][x] = GREEN
    return pixels


def icon_image(size):
    pixels = draw(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b"".join(struct.pack("BBBB", b, g, r, a) for row in reversed(pixels) for (r, g, b, a) in row)
    mask_row = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(pixels):
        bits = bytearray(mask_row)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + colour + bytes(mask)


def main():
    images = [icon_image(size) for size in (16, 32)]
    offset = 6 + 16 * len(images)
    out = struct.pack("<HHH", 0, 1, len(images))
    for size, image in zip((16, 32), images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    with open(sys.argv[1], "wb") as f:
        f.write(out + b"".join(images))


if __name__ == "__main__":
    main()
