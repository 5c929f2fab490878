#!/usr/bin/env python3
"""Writes the seed corpus of the GIF reader's fuzz target: small GIF files, each showing
one block layout the reader has to handle. Run it again after changing a seed; the files
are committed so that the corpus replay test needs nothing but the repository."""
import pathlib
import struct

OUT = pathlib.Path(__file__).resolve().parent / "corpus" / "gif"


def header(version=b"GIF89a", w=4, h=4, table_size=0, bkg=0):
    flags = 0x70 | (0x80 | table_size if table_size is not None else 0)
    b = version + struct.pack("<HHBBB", w, h, flags, bkg, 0)
    if table_size is not None:
        b += bytes((k * 37 + c * 11) & 0xFF for k in range(2 << table_size) for c in range(3))
    return b


def looping(count):
    return b"\x21\xff\x0bNETSCAPE2.0\x03\x01" + struct.pack("<H", count) + b"\x00"


def comment(text):
    return b"\x21\xfe" + bytes([len(text)]) + text + b"\x00"


def gce(disposal=0, delay=10, transparent=None):
    flags = (disposal << 2) | (1 if transparent is not None else 0)
    return b"\x21\xf9\x04" + struct.pack("<BHB", flags, delay, transparent or 0) + b"\x00"


# A 1 x 1 image in LZW with minimum code size 2: clear, pixel 0, end of information.
PIXEL = b"\x02\x02\x44\x01\x00"


def image(x=0, y=0, w=1, h=1, local=None, interlaced=False):
    flags = (0x80 | local if local is not None else 0) | (0x40 if interlaced else 0)
    b = b"\x2c" + struct.pack("<HHHHB", x, y, w, h, flags)
    if local is not None:
        b += bytes((255 - k * 29 - c) & 0xFF for k in range(2 << local) for c in range(3))
    return b + PIXEL


T = b"\x3b"

SEEDS = {
    "gif87a-one-image": header(b"GIF87a") + image() + T,
    "one-frame-gce": header() + gce() + image() + T,
    "two-frames-looping": header() + looping(0) + gce(2, 10) + image() + gce(1, 20, 1) + image(1, 1) + T,
    "loop-count-5-comments": header(table_size=2) + comment(b"seed") + looping(5) + gce(3, 5) + comment(b"in")
    + image(0, 0, 4, 4, local=1) + gce(0, 7, 2) + image(2, 2, 2, 2) + T,
    "transparent-local-table": header(table_size=None) + gce(2, 3, 1) + image(0, 0, 2, 2, local=0) + T,
    "interlaced-offsets": header(w=8, h=8) + gce(0, 4) + image(3, 5, 5, 3, interlaced=True)
    + gce(2, 4) + image(0, 0, 8, 8) + T,
    "first-frame-without-gce": header() + image() + gce(0, 9, 0) + image(1, 0) + T,
    "gif87a-two-images": header(b"GIF87a") + image() + image(1, 1, local=0) + T,
    "images-with-and-without-gce": header() + looping(0) + gce(2, 10, 1) + image() + image(1, 0)
    + comment(b"between") + gce(1, 5) + image(0, 1, interlaced=True) + image(2, 2, 2, 2) + T,
    "frame-wider-than-screen": header(w=2, h=2) + gce() + image(100, 0, 40, 1) + T,
    "stray-zeros-and-unknown-blocks": header() + b"\x00\x00" + gce() + b"\x00" + image()
    + b"\x99\x02ab\x00" + b"\x21\x01\x03xyz\x00" + gce() + image() + b"\x00" + T,
    "application-after-first-frame": header() + gce() + image() + looping(9)
    + b"\x21\xff\x0bXMP DataXMP\x01\x00\x00" + gce() + image() + T,
    "lone-gce-then-frame": header() + gce(3, 50) + gce(1, 7) + image() + T,
    "trailing-bytes": header() + gce() + image() + T + b"junk after the trailer",
}


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name, data in SEEDS.items():
        (OUT / f"{name}.gif").write_bytes(data)


if __name__ == "__main__":
    main()
