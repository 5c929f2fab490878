#!/usr/bin/env python3
"""Writes a Windows .cur file from raw 8-bit RGBA pixels, with a chosen hotspot.

ImageMagick can write .cur files but leaves the hotspot at 0,0, so the build renders each
cursor's SVG to PNG, dumps its pixels with `convert in.png -depth 8 rgba:out.rgba`, and
hands them to this tool:

    make_cursor.py --size 32 --hotspot 15,15 in.rgba out.cur      (in.rgba may be "-" for stdin)

The result holds one image: a 32-bpp BGRA DIB (straight, not premultiplied alpha) followed
by the 1-bpp AND mask that systems without alpha blending use. A pixel is masked out
(transparent) when its alpha is below 128; fully transparent pixels get black colour so
the XOR step of mask drawing leaves the screen untouched.
"""
import argparse
import struct
import sys


def build_cursor(rgba: bytes, width: int, height: int, hot_x: int, hot_y: int) -> bytes:
    if len(rgba) != width * height * 4:
        raise ValueError(f"expected {width * height * 4} bytes of RGBA, got {len(rgba)}")
    if not (0 <= hot_x < width and 0 <= hot_y < height):
        raise ValueError(f"hotspot {hot_x},{hot_y} lies outside {width}x{height}")

    color = bytearray()
    mask_stride = ((width + 31) // 32) * 4  # 1-bpp rows padded to 32 bits
    mask = bytearray()
    for y in reversed(range(height)):  # DIBs are stored bottom-up
        row = rgba[y * width * 4:(y + 1) * width * 4]
        bits = bytearray(mask_stride)
        for x in range(width):
            r, g, b, a = row[x * 4:x * 4 + 4]
            if a == 0:
                r = g = b = 0
            color += bytes((b, g, r, a))
            if a < 128:
                bits[x >> 3] |= 0x80 >> (x & 7)
        mask += bits

    # The DIB height counts the colour image and the AND mask together.
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, len(color) + len(mask), 0, 0, 0, 0)
    image = header + bytes(color) + bytes(mask)

    icondir = struct.pack("<HHH", 0, 2, 1)  # reserved, type 2 = cursor, one image
    entry = struct.pack("<BBBBHHII", width & 0xFF, height & 0xFF, 0, 0, hot_x, hot_y, len(image), 6 + 16)
    return icondir + entry + image


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--size", default="32", help="WIDTH or WIDTHxHEIGHT of the pixels (default 32)")
    parser.add_argument("--hotspot", required=True, help="X,Y of the hotspot in pixels")
    parser.add_argument("input", help="raw RGBA file, or - for stdin")
    parser.add_argument("output", help=".cur file to write")
    args = parser.parse_args()

    width, _, height = args.size.partition("x")
    width = int(width)
    height = int(height) if height else width
    hot_x, hot_y = (int(v) for v in args.hotspot.split(","))

    if args.input == "-":
        rgba = sys.stdin.buffer.read()
    else:
        with open(args.input, "rb") as f:
            rgba = f.read()
    try:
        data = build_cursor(rgba, width, height, hot_x, hot_y)
    except ValueError as e:
        print(f"make_cursor.py: {e}", file=sys.stderr)
        return 1
    with open(args.output, "wb") as f:
        f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
