#!/usr/bin/env python3
"""Writes a Windows .cur file from raw 8-bit RGBA pixels, with a chosen hotspot.

ImageMagick can write .cur files but leaves the hotspot at 0,0, so the build renders each
cursor's SVG to PNG, dumps its pixels with `convert in.png -depth 8 rgba:out.rgba`, and
hands them to this tool:

    make_cursor.py --size 32 --hotspot 15,15 in.rgba out.cur      (in.rgba may be "-" for stdin)
    make_cursor.py --image 32:15,15:a.rgba --image 48:22,22:b.rgba out.cur

The second form writes one file with an image per size, each with its own hotspot, from
which the system loads the size nearest to the one it asks for (the cursor size of the
window's DPI). Each image is a 32-bpp BGRA DIB (straight, not premultiplied alpha) followed
by the 1-bpp AND mask that systems without alpha blending use. A pixel is masked out
(transparent) when its alpha is below 128; fully transparent pixels get black colour so
the XOR step of mask drawing leaves the screen untouched.
"""
import argparse
import struct
import sys


def build_image(rgba: bytes, width: int, height: int, hot_x: int, hot_y: int) -> bytes:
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
    return header + bytes(color) + bytes(mask)


def build_cursor_images(images) -> bytes:
    """images: (rgba, width, height, hot_x, hot_y) each; one directory entry per image."""
    built = [build_image(*i) for i in images]
    out = struct.pack("<HHH", 0, 2, len(built))  # reserved, type 2 = cursor, the count
    offset = 6 + 16 * len(built)
    for (_, width, height, hot_x, hot_y), data in zip(images, built):
        out += struct.pack("<BBBBHHII", width & 0xFF, height & 0xFF, 0, 0, hot_x, hot_y, len(data), offset)
        offset += len(data)
    return out + b"".join(built)


def build_cursor(rgba: bytes, width: int, height: int, hot_x: int, hot_y: int) -> bytes:
    return build_cursor_images([(rgba, width, height, hot_x, hot_y)])


def read_input(name: str) -> bytes:
    if name == "-":
        return sys.stdin.buffer.read()
    with open(name, "rb") as f:
        return f.read()


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--size", default="32", help="WIDTH or WIDTHxHEIGHT of the pixels (default 32)")
    parser.add_argument("--hotspot", help="X,Y of the hotspot in pixels")
    parser.add_argument("--image", action="append", default=[], help="SIZE:X,Y:FILE, one image of several")
    parser.add_argument("files", nargs="+", help="[input.rgba] output.cur")
    args = parser.parse_args()

    def size_of(text):
        width, _, height = text.partition("x")
        return int(width), int(height) if height else int(width)

    def hotspot_of(text):
        x, y = (int(v) for v in text.split(","))
        return x, y

    try:
        images = []
        if args.image:
            if len(args.files) != 1:
                raise ValueError("with --image give only the output file")
            for item in args.image:
                size, hot, name = item.split(":", 2)
                images.append((read_input(name), *size_of(size), *hotspot_of(hot)))
        else:
            if len(args.files) != 2 or not args.hotspot:
                raise ValueError("give --hotspot, the input and the output file")
            images.append((read_input(args.files[0]), *size_of(args.size), *hotspot_of(args.hotspot)))
        data = build_cursor_images(images)
    except ValueError as e:
        print(f"make_cursor.py: {e}", file=sys.stderr)
        return 1
    with open(args.files[-1], "wb") as f:
        f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
