#!/usr/bin/env python3
"""Draws the bundled sample pictures and writes every file format by hand.

    python3 make_samples.py [OUT_DIR]      (default: the folder this script is in)

Standard library only. The one exception is JPEG: Python has no JPEG encoder, so
that picture is written as PNG and handed to ImageMagick's convert. Output is
deterministic: the same bytes on every run.
"""
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

TAU = 2 * math.pi


# ---------------------------------------------------------------- pixel helpers

class Image:
    """RGBA, 8 bits a channel, top row first."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = bytearray(w * h * 4)

    def rgba(self, x, y):
        i = (y * self.w + x) * 4
        return tuple(self.px[i:i + 4])


def clamp01(t):
    return 0.0 if t < 0 else 1.0 if t > 1 else t


def byte(v):
    v = int(v + 0.5)
    return 0 if v < 0 else 255 if v > 255 else v


def mix(a, b, t):
    return tuple(p + (q - p) * t for p, q in zip(a, b))


def smooth(t):
    t = clamp01(t)
    return t * t * (3 - 2 * t)


def render(w, h, fn):
    """fn(x, y) -> (r, g, b[, a]) as floats 0..255, sampled at pixel centres."""
    img = Image(w, h)
    i = 0
    for y in range(h):
        for x in range(w):
            c = fn(x + 0.5, y + 0.5)
            img.px[i] = byte(c[0])
            img.px[i + 1] = byte(c[1])
            img.px[i + 2] = byte(c[2])
            img.px[i + 3] = byte(c[3]) if len(c) > 3 else 255
            i += 4
    return img


def hsv(h, s, v):
    h = (h % 1.0) * 6
    i = int(h)
    f = h - i
    p, q, t = v * (1 - s), v * (1 - s * f), v * (1 - s * (1 - f))
    r, g, b = [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i % 6]
    return (r * 255, g * 255, b * 255)


def inside_polygon(pts, x, y):
    inside = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def supersample(fn, x, y, n=4):
    """Coverage of a shape test fn over an n*n grid inside the pixel at centre (x, y)."""
    hit = 0
    for sy in range(n):
        for sx in range(n):
            if fn(x - 0.5 + (sx + 0.5) / n, y - 0.5 + (sy + 0.5) / n):
                hit += 1
    return hit / (n * n)


# ---------------------------------------------------------------- pictures

def landscape(w, h, dusk=False):
    """Sky, sun with a glow, soft clouds and three rows of rolling hills."""
    if dusk:
        sky_top, sky_low = (36, 30, 96), (252, 158, 92)
        sun, sun_at, sun_r = (255, 222, 150), (0.30, 0.50), 0.085
        cloud = (246, 170, 170)
        hills = [  # base, waves (amplitude, frequency, phase), top colour, deep colour
            (0.56, [(0.040, 1.3, 0.4), (0.015, 4.1, 1.0)], (150, 92, 128), (110, 70, 112)),
            (0.68, [(0.050, 0.9, 2.1), (0.020, 3.3, 0.2)], (92, 54, 96), (62, 38, 78)),
            (0.82, [(0.060, 0.7, 4.0), (0.018, 2.6, 1.7)], (44, 26, 58), (24, 14, 36)),
        ]
    else:
        sky_top, sky_low = (58, 118, 206), (196, 226, 246)
        sun, sun_at, sun_r = (255, 246, 196), (0.74, 0.24), 0.075
        cloud = (255, 255, 255)
        hills = [
            (0.58, [(0.040, 1.3, 0.4), (0.015, 4.1, 1.0)], (132, 178, 150), (112, 160, 140)),
            (0.70, [(0.050, 0.9, 2.1), (0.020, 3.3, 0.2)], (92, 168, 84), (60, 130, 64)),
            (0.84, [(0.060, 0.7, 4.0), (0.018, 2.6, 1.7)], (62, 140, 48), (30, 92, 34)),
        ]
    clouds = [(0.22, 0.20, 0.13, 0.045), (0.30, 0.17, 0.09, 0.05), (0.52, 0.30, 0.11, 0.035),
              (0.88, 0.12, 0.10, 0.035)]
    sx, sy, sr = sun_at[0] * w, sun_at[1] * h, sun_r * h

    def hill_y(layer, u):
        base, waves = layer[0], layer[1]
        return h * (base + sum(a * math.sin(TAU * f * u + p) for a, f, p in waves))

    def fn(x, y):
        v = y / h
        c = mix(sky_top, sky_low, clamp01(v / 0.8) ** 0.9)
        d = math.hypot(x - sx, y - sy)
        c = mix(c, sun, 0.55 * math.exp(-(d / (sr * 3.2)) ** 2))
        c = mix(c, sun, clamp01(sr - d + 0.5))
        for cx, cy, rx, ry in clouds:
            e = math.hypot((x / w - cx) / rx, (y / h - cy) / ry)
            c = mix(c, cloud, 0.8 * smooth((1 - e) * 2.5))
        for layer in hills:
            hy = hill_y(layer, x / w)
            cover = clamp01(y + 0.5 - hy)
            if cover > 0:
                ground = mix(layer[2], layer[3], clamp01((y - hy) / (0.22 * h)))
                c = mix(c, ground, cover)
        return c

    return render(w, h, fn)


def rings(size):
    """Concentric colour rings on a transparent ground, with see-through gaps."""
    c0 = size / 2
    band, gap = size * 0.06, size * 0.018
    outer = size * 0.47

    def fn(x, y):
        dx, dy = x - c0, y - c0
        r = math.hypot(dx, dy)
        if r < band:  # white hub
            return (255, 255, 255, 255 * clamp01(band - r + 0.5))
        k = int(r // band)
        hue = k / 8 + 0.04 * dx / r  # a gentle sweep across; no seam where the angle wraps
        c = hsv(hue, 0.75, 0.98 - 0.04 * (k % 2))
        t = r - k * band  # position inside the band
        a = clamp01(band - gap - t + 0.5) * 255 + (1 - clamp01(band - gap - t + 0.5)) * 70
        a *= clamp01(outer - r + 0.5)
        return c + (a,)

    return render(size, size, fn)


def checker(w, h, cell=16):
    """A two-way colour gradient under a soft checkerboard with a diagonal sheen."""
    a, b, dark = (40, 190, 200), (150, 70, 210), (20, 24, 60)

    def fn(x, y):
        c = mix(a, b, x / w)
        c = mix(c, dark, 0.55 * (y / h))
        if (int(x // cell) + int(y // cell)) % 2 == 0:
            c = mix(c, (255, 255, 255), 0.30)
        sheen = math.exp(-((x - y * 1.3 - w * 0.25) / (w * 0.08)) ** 2)
        return mix(c, (255, 255, 255), 0.35 * sheen)

    return render(w, h, fn)


def plasma(w, h):
    """Sum of sine waves through a cosine colour ramp."""
    def fn(x, y):
        v = (math.sin(x / 16) + math.sin(y / 11) + math.sin((x + y) / 19)
             + math.sin(math.hypot(x - w * 0.6, y - h * 0.4) / 8)) / 8 + 0.5
        return tuple(255 * (0.5 + 0.5 * math.cos(TAU * (v + off))) for off in (0.0, 0.33, 0.67))

    return render(w, h, fn)


def colour_wheel(size):
    """Hue by angle, saturation by radius, on white."""
    c0, rad = size / 2, size * 0.46

    def fn(x, y):
        dx, dy = x - c0, y - c0
        r = math.hypot(dx, dy)
        c = hsv(math.atan2(-dy, dx) / TAU, min(1.0, r / rad), 1.0)
        return mix((255, 255, 255), c, clamp01(rad - r + 0.5))

    return render(size, size, fn)


def glyph(s):
    """App-style icon: a rounded tile with a framed mountain and sun."""
    k = s / 32  # drawn on a 32-unit grid

    def in_tile(x, y):
        m, rr = 1.0 * k, 7.0 * k
        qx = max(abs(x - s / 2) - (s / 2 - m - rr), 0)
        qy = max(abs(y - s / 2) - (s / 2 - m - rr), 0)
        return qx * qx + qy * qy <= rr * rr

    mountain = [(6 * k, 24 * k), (13 * k, 13 * k), (18 * k, 19 * k), (21 * k, 16 * k), (26 * k, 24 * k)]

    def in_frame(x, y):
        return 5 * k <= x <= 27 * k and 7 * k <= y <= 25 * k and not (
            6.6 * k <= x <= 25.4 * k and 8.6 * k <= y <= 23.4 * k)

    def fn(x, y):
        cover = supersample(in_tile, x, y)
        if cover == 0:
            return (0, 0, 0, 0)
        c = mix((74, 144, 240), (128, 70, 210), clamp01((x + y) / (2 * s)))
        c = mix(c, (255, 222, 90), supersample(lambda px, py: math.hypot(px - 20.5 * k, py - 12 * k) <= 2.6 * k, x, y))
        c = mix(c, (236, 246, 255), supersample(lambda px, py: inside_polygon(mountain, px, py), x, y))
        c = mix(c, (255, 255, 255), supersample(in_frame, x, y))
        return c + (255 * cover,)

    return render(s, s, fn)


ARROW = [(1, 1), (1, 22), (6, 17), (10, 26), (13, 25), (9, 16), (16, 16)]


def arrow(s):
    """Pointer arrow, white with a dark rim and a soft shadow; its tip is the hotspot."""
    k = s / 32
    outer = [(x * k, y * k) for x, y in ARROW]
    cx = sum(p[0] for p in outer) / len(outer)
    cy = sum(p[1] for p in outer) / len(outer)
    # Shrinks towards the centroid: good enough for a rim on this stubby shape.
    inner = [(cx + (x - cx) * 0.80 + 0.35 * k, cy + (y - cy) * 0.86 + 0.3 * k) for x, y in outer]
    shadow = [(x + 1.5 * k, y + 1.5 * k) for x, y in outer]

    def fn(x, y):
        a_out = supersample(lambda px, py: inside_polygon(outer, px, py), x, y)
        a_in = supersample(lambda px, py: inside_polygon(inner, px, py), x, y)
        a_sh = 0.35 * supersample(lambda px, py: inside_polygon(shadow, px, py), x, y)
        c = mix((20, 20, 28), (255, 255, 255), a_in)
        alpha = a_out + a_sh * (1 - a_out)
        if alpha == 0:
            return (0, 0, 0, 0)
        # Shadow pixels carry black; the arrow's own colour wins where it covers.
        c = mix((0, 0, 0), c, a_out / alpha)
        return c + (255 * alpha,)

    return render(s, s, fn)


# ---------------------------------------------------------------- BMP

def bmp_bytes(img):
    """24-bit BI_RGB, bottom-up, rows padded to 4 bytes."""
    row = (img.w * 3 + 3) & ~3
    body = bytearray()
    for y in range(img.h - 1, -1, -1):
        start = len(body)
        for x in range(img.w):
            r, g, b, _ = img.rgba(x, y)
            body += bytes((b, g, r))
        body += bytes(row - (len(body) - start))
    info = struct.pack('<IiiHHIIiiII', 40, img.w, img.h, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    head = struct.pack('<2sIHHI', b'BM', 14 + len(info) + len(body), 0, 0, 14 + len(info))
    return head + info + bytes(body)


# ---------------------------------------------------------------- PNG

def png_chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))


def png_bytes(img, alpha):
    bpp = 4 if alpha else 3
    stride = img.w * bpp
    rows = []
    for y in range(img.h):
        raw = img.px[y * img.w * 4:(y + 1) * img.w * 4]
        rows.append(raw if alpha else bytes(b for i, b in enumerate(raw) if i % 4 != 3))
    out = bytearray()
    prev = bytes(stride)
    for cur in rows:
        # Per-row filter choice by the usual smallest-sum-of-magnitudes rule.
        best = None
        for ftype in range(5):
            f = png_filter(ftype, cur, prev, bpp)
            score = sum(v if v < 128 else 256 - v for v in f)
            if best is None or score < best[0]:
                best = (score, ftype, f)
        out.append(best[1])
        out += best[2]
        prev = cur
    ihdr = struct.pack('>IIBBBBB', img.w, img.h, 8, 6 if alpha else 2, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + png_chunk(b'IHDR', ihdr)
            + png_chunk(b'IDAT', zlib.compress(bytes(out), 9)) + png_chunk(b'IEND', b''))


def png_filter(ftype, cur, prev, bpp):
    out = bytearray(len(cur))
    for i in range(len(cur)):
        a = cur[i - bpp] if i >= bpp else 0
        b = prev[i]
        c = prev[i - bpp] if i >= bpp else 0
        if ftype == 0:
            p = 0
        elif ftype == 1:
            p = a
        elif ftype == 2:
            p = b
        elif ftype == 3:
            p = (a + b) >> 1
        else:
            pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
            p = a if pa <= pb and pa <= pc else b if pb <= pc else c
        out[i] = (cur[i] - p) & 255
    return out


# ---------------------------------------------------------------- GIF

def lzw_encode(indices, min_size):
    clear, eoi = 1 << min_size, (1 << min_size) + 1
    out = bytearray()
    acc = nbits = 0

    def emit(code, width):
        nonlocal acc, nbits
        acc |= code << nbits
        nbits += width
        while nbits >= 8:
            out.append(acc & 255)
            acc >>= 8
            nbits -= 8

    width, nxt, table = min_size + 1, eoi + 1, {}
    emit(clear, width)
    prefix = indices[0]
    for k in indices[1:]:
        key = (prefix << 8) | k
        code = table.get(key)
        if code is not None:
            prefix = code
            continue
        emit(prefix, width)
        if nxt < 4096:
            table[key] = nxt
            nxt += 1
            # The decoder adds its entry one code later, so it widens one entry later too.
            if nxt > (1 << width) and width < 12:
                width += 1
        else:  # full table: start a fresh one rather than rely on deferred clears
            emit(clear, width)
            width, nxt, table = min_size + 1, eoi + 1, {}
        prefix = k
    emit(prefix, width)
    emit(eoi, width)
    if nbits:
        out.append(acc & 255)
    return bytes(out)


def sub_blocks(data):
    out = bytearray()
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out.append(len(chunk))
        out += chunk
    return bytes(out) + b'\x00'


def colour_table(colours):
    """Pads to a power of two (at least 4); returns (bytes, size field, min code size)."""
    bits = 2
    while (1 << bits) < len(colours):
        bits += 1
    padded = list(colours) + [(0, 0, 0)] * ((1 << bits) - len(colours))
    return b''.join(bytes(map(byte, c)) for c in padded), bits - 1, bits


def gif_bytes(w, h, global_colours, frames, background=0, loop=None):
    """frames: dicts with x, y, w, h, indices, and optional colours (local table),
    delay (1/100 s), disposal, transparent (index)."""
    gct, gsize, gbits = colour_table(global_colours)
    out = bytearray(b'GIF89a')
    out += struct.pack('<HHBBB', w, h, 0x80 | 0x70 | gsize, background, 0)
    out += gct
    if loop is not None:
        out += b'\x21\xff\x0bNETSCAPE2.0\x03\x01' + struct.pack('<H', loop) + b'\x00'
    for f in frames:
        trans = f.get('transparent')
        packed = (f.get('disposal', 0) << 2) | (1 if trans is not None else 0)
        out += struct.pack('<BBBBHBB', 0x21, 0xF9, 4, packed, f.get('delay', 0), trans or 0, 0)
        if f.get('colours'):
            lct, lsize, bits = colour_table(f['colours'])
            out += struct.pack('<BHHHHB', 0x2C, f['x'], f['y'], f['w'], f['h'], 0x80 | lsize) + lct
        else:
            bits = gbits
            out += struct.pack('<BHHHHB', 0x2C, f['x'], f['y'], f['w'], f['h'], 0)
        out.append(bits)
        out += sub_blocks(lzw_encode(f['indices'], bits))
    out += b'\x3b'
    return bytes(out)


BAYER4 = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]
CUBE = (6, 7, 6)  # levels of red, green, blue: 252 colours, the eye is keenest on green


def cube_palette():
    return [(r * 255 / (CUBE[0] - 1), g * 255 / (CUBE[1] - 1), b * 255 / (CUBE[2] - 1))
            for r in range(CUBE[0]) for g in range(CUBE[1]) for b in range(CUBE[2])]


def dither_to_cube(img):
    out = bytearray(img.w * img.h)
    for y in range(img.h):
        for x in range(img.w):
            t = (BAYER4[y % 4][x % 4] + 0.5) / 16
            r, g, b, _ = img.rgba(x, y)
            q = [min(n - 1, int(v / 255 * (n - 1) + t)) for v, n in zip((r, g, b), CUBE)]
            out[y * img.w + x] = (q[0] * CUBE[1] + q[1]) * CUBE[2] + q[2]
    return bytes(out)


def still_gif(img):
    return gif_bytes(img.w, img.h, cube_palette(), [
        dict(x=0, y=0, w=img.w, h=img.h, indices=dither_to_cube(img))])


def bouncing_ball_gif():
    """A beach ball drops in from above, squashes on a grass strip and flies back out.

    The grass is drawn once (kept: disposal 1); each ball frame is a small transparent
    rectangle that is cleared after it is shown (disposal 2), so no trail is left.
    While the ball is out of view only the grass shows, which makes the loop seamless.
    """
    W, H, FLOOR = 160, 120, 100
    # Global table: transparent slot, then grass and soil shades.
    grass = [(0, 0, 0)] + [mix((40, 120, 40), (150, 220, 90), i / 15) for i in range(16)] \
        + [mix((70, 44, 24), (140, 96, 56), i / 15) for i in range(16)]
    floor = bytearray()
    for y in range(FLOOR, H):
        for x in range(W):
            blade = 3 + 3 * math.sin(x * 1.7) * math.sin(x * 0.31 + 1)  # ragged blade tips
            d = y - FLOOR
            if d < 6 - blade:
                floor.append(0)
            elif d < 9:
                floor.append(1 + min(15, int(15 - d * 1.4 + 2 * math.sin(x * 0.9))))
            else:
                floor.append(17 + (int(8 + 7 * math.sin(x * 0.45 + y * 1.3)) % 16))
    frames = [dict(x=0, y=FLOOR, w=W, h=H - FLOOR, indices=bytes(floor), transparent=0,
                   disposal=1, delay=40)]

    stripes = [(230, 40, 40), (250, 250, 250), (40, 90, 220), (250, 210, 40), (250, 250, 250), (40, 170, 70)]
    shades = 16
    ball_colours = [(0, 0, 0)] + [mix((0, 0, 0), c, 0.25 + 0.75 * s / (shades - 1))
                                  for c in stripes for s in range(shades)]
    R = 20
    # centre y, horizontal and vertical radius, delay: slower high up, a hold on impact
    path = [(4, R, R, 8), (40, R, R, 5), (66, R, R, 3), (84, 25, 16, 7), (66, R, R, 3), (40, R, R, 5), (4, R, R, 8)]
    cx = W // 2
    for n, (cy, rx, ry, delay) in enumerate(path):
        spin = n * 0.42
        x0, x1 = cx - rx, cx + rx
        y0, y1 = max(0, cy - ry), min(FLOOR, cy + ry)
        idx = bytearray()
        for y in range(y0, y1):
            for x in range(x0, x1):
                u, v = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
                d2 = u * u + v * v
                if d2 > 1:
                    idx.append(0)
                    continue
                nz = math.sqrt(1 - d2)
                light = clamp01(0.25 + 0.75 * (-0.45 * u - 0.55 * v + 0.70 * nz))
                light = clamp01(light + 0.6 * max(0.0, (-0.35 * u - 0.45 * v + 0.82 * nz)) ** 30)
                seg = 1 if d2 < 0.06 else int(((math.atan2(v, u) + spin) % TAU) / TAU * 6) % 6
                idx.append(1 + seg * shades + int(light * (shades - 1) + 0.5))
        frames.append(dict(x=x0, y=y0, w=x1 - x0, h=y1 - y0, indices=bytes(idx), colours=ball_colours,
                           transparent=0, disposal=2, delay=delay))
    return gif_bytes(W, H, grass, frames, background=0, loop=0)


# ---------------------------------------------------------------- ICO / CUR

def ico_bmp_entry(img):
    """32-bit BGRA DIB, height doubled for the AND mask that follows it."""
    xor = bytearray()
    for y in range(img.h - 1, -1, -1):
        for x in range(img.w):
            r, g, b, a = img.rgba(x, y)
            xor += bytes((b, g, r, a))
    mask_row = ((img.w + 31) // 32) * 4
    mask = bytearray()
    for y in range(img.h - 1, -1, -1):
        row = bytearray(mask_row)
        for x in range(img.w):
            if img.rgba(x, y)[3] == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    info = struct.pack('<IiiHHIIiiII', 40, img.w, img.h * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return info + bytes(xor) + bytes(mask)


def ico_bytes(entries, cursor=False):
    """entries: (image, payload bytes, hotspot or None)."""
    out = bytearray(struct.pack('<HHH', 0, 2 if cursor else 1, len(entries)))
    offset = 6 + 16 * len(entries)
    for img, data, hot in entries:
        # An icon entry holds planes and bit count there; a cursor entry holds its hotspot.
        a, b = hot if cursor else (1, 32)
        out += struct.pack('<BBBBHHII', img.w % 256, img.h % 256, 0, 0, a, b, len(data), offset)
        offset += len(data)
    for _, data, _ in entries:
        out += data
    return bytes(out)


# ---------------------------------------------------------------- TIFF

def tiff_bytes(img, rows_per_strip=16):
    """Little-endian baseline RGB, uncompressed, several strips; IFD right after the header."""
    strips = []
    for y0 in range(0, img.h, rows_per_strip):
        s = bytearray()
        for y in range(y0, min(img.h, y0 + rows_per_strip)):
            for x in range(img.w):
                s += bytes(img.rgba(x, y)[:3])
        strips.append(bytes(s))
    n_tags = 13
    ifd_size = 2 + 12 * n_tags + 4
    extra_at = 8 + ifd_size
    bits_at = extra_at
    offsets_at = bits_at + 6 + 2  # kept word-aligned
    counts_at = offsets_at + 4 * len(strips)
    xres_at = counts_at + 4 * len(strips)
    yres_at = xres_at + 8
    data_at = yres_at + 8
    strip_offsets, pos = [], data_at
    for s in strips:
        strip_offsets.append(pos)
        pos += len(s)

    SHORT, LONG, RATIONAL = 3, 4, 5
    tags = [  # ascending tag order, as readers expect
        (256, LONG, 1, img.w),
        (257, LONG, 1, img.h),
        (258, SHORT, 3, bits_at),
        (259, SHORT, 1, 1),           # no compression
        (262, SHORT, 1, 2),           # RGB
        (273, LONG, len(strips), offsets_at),
        (277, SHORT, 1, 3),
        (278, LONG, 1, rows_per_strip),
        (279, LONG, len(strips), counts_at),
        (282, RATIONAL, 1, xres_at),
        (283, RATIONAL, 1, yres_at),
        (284, SHORT, 1, 1),           # chunky
        (296, SHORT, 1, 2),           # inch
    ]
    assert len(tags) == n_tags
    out = bytearray(b'II*\x00' + struct.pack('<I', 8))
    out += struct.pack('<H', n_tags)
    for tag, typ, count, value in tags:
        if typ == SHORT and count == 1:
            out += struct.pack('<HHIHH', tag, typ, count, value, 0)
        else:
            out += struct.pack('<HHII', tag, typ, count, value)
    out += struct.pack('<I', 0)
    out += struct.pack('<HHH', 8, 8, 8) + b'\x00\x00'
    out += struct.pack('<%dI' % len(strips), *strip_offsets)
    out += struct.pack('<%dI' % len(strips), *[len(s) for s in strips])
    out += struct.pack('<II', 96, 1) + struct.pack('<II', 96, 1)
    assert len(out) == data_at
    for s in strips:
        out += s
    return bytes(out)


# ---------------------------------------------------------------- WMF

def colorref(c):
    return struct.pack('<BBBB', *c, 0)


class Wmf:
    """Windows metafile with the placeable header in front. Sizes are in 16-bit words."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.records = []
        self.slots = []  # object table: a new object takes the lowest free slot
        self.most_objects = 0

    def rec(self, func, params=b''):
        self.records.append(struct.pack('<IH', 3 + len(params) // 2, func) + params)

    def _new_object(self):
        slot = self.slots.index(False) if False in self.slots else len(self.slots)
        if slot == len(self.slots):
            self.slots.append(True)
        self.slots[slot] = True
        self.most_objects = max(self.most_objects, len(self.slots))
        return slot

    def brush(self, c, style=0):  # 0 solid, 1 hollow
        self.rec(0x02FC, struct.pack('<H', style) + colorref(c) + struct.pack('<H', 0))  # CREATEBRUSHINDIRECT
        return self._new_object()

    def pen(self, c, width=1, style=0):
        self.rec(0x02FA, struct.pack('<Hhh', style, width, 0) + colorref(c))  # CREATEPENINDIRECT
        return self._new_object()

    def select(self, slot):
        self.rec(0x012D, struct.pack('<H', slot))

    def delete(self, slot):
        self.rec(0x01F0, struct.pack('<H', slot))
        self.slots[slot] = False

    def rectangle(self, l, t, r, b):
        self.rec(0x041B, struct.pack('<hhhh', b, r, t, l))  # parameters come in reverse

    def ellipse(self, l, t, r, b):
        self.rec(0x0418, struct.pack('<hhhh', b, r, t, l))

    def polygon(self, pts):
        self.rec(0x0324, struct.pack('<h', len(pts)) + b''.join(struct.pack('<hh', x, y) for x, y in pts))

    def bytes(self):
        body = b''.join(self.records) + struct.pack('<IH', 3, 0)  # EOF
        words = 9 + len(body) // 2
        biggest = max(len(r) // 2 for r in self.records + [b'\0' * 6])
        head = struct.pack('<HHHIHIH', 1, 9, 0x0300, words, self.most_objects, biggest, 0)
        key = struct.pack('<IHhhhhHI', 0x9AC6CDD7, 0, 0, 0, self.w, self.h, 96, 0)
        checksum = 0
        for (word,) in struct.iter_unpack('<H', key):
            checksum ^= word
        return key + struct.pack('<H', checksum) + head + body


def house_wmf():
    W, H = 320, 240
    m = Wmf(W, H)
    m.rec(0x020B, struct.pack('<hh', 0, 0))  # SETWINDOWORG (y, x)
    m.rec(0x020C, struct.pack('<hh', H, W))  # SETWINDOWEXT (y, x)
    m.rec(0x0102, struct.pack('<H', 1))      # SETBKMODE transparent
    no_pen = m.pen((0, 0, 0), style=5)        # PS_NULL: shapes without outlines
    m.select(no_pen)

    def fill(colour, shape, *args):
        b = m.brush(colour)
        m.select(b)
        shape(*args)
        m.delete(b)

    fill((150, 200, 245), m.rectangle, 0, 0, W + 1, H + 1)
    fill((255, 220, 80), m.ellipse, 236, 22, 292, 78)
    fill((120, 190, 90), m.ellipse, -80, 150, 260, 330)
    fill((90, 165, 70), m.ellipse, 140, 165, 420, 320)
    fill((236, 228, 206), m.rectangle, 92, 126, 188, 196)
    fill((196, 64, 52), m.polygon, [(82, 128), (140, 82), (198, 128)])
    fill((120, 80, 48), m.rectangle, 128, 156, 150, 196)
    fill((130, 190, 235), m.rectangle, 102, 140, 122, 158)
    fill((130, 190, 235), m.rectangle, 160, 140, 180, 158)
    fill((110, 74, 44), m.rectangle, 246, 150, 254, 196)
    fill((50, 130, 60), m.ellipse, 226, 112, 274, 162)
    outline = m.pen((90, 60, 40), width=2)
    m.select(outline)
    hollow = m.brush((0, 0, 0), style=1)  # outline only, the windows stay visible
    m.select(hollow)
    m.rectangle(92, 126, 188, 196)
    m.delete(hollow)
    m.delete(outline)
    m.delete(no_pen)
    return m.bytes()


# ---------------------------------------------------------------- EMF

class Emf:
    """Enhanced metafile in device pixels of a 96-dpi reference screen."""

    STOCK_NULL_PEN = 0x80000008

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.records = []
        self.handles = [None]  # slot 0 is the metafile itself
        self.most_handles = 1

    def rec(self, kind, payload):
        self.records.append(struct.pack('<II', kind, 8 + len(payload)) + payload)

    def _new_handle(self):
        slot = self.handles.index(False) if False in self.handles else len(self.handles)
        if slot == len(self.handles):
            self.handles.append(True)
        self.handles[slot] = True
        self.most_handles = max(self.most_handles, len(self.handles))
        return slot

    def brush(self, c):
        ih = self._new_handle()
        self.rec(39, struct.pack('<II', ih, 0) + colorref(c) + struct.pack('<I', 0))  # CREATEBRUSHINDIRECT
        return ih

    def pen(self, c, width=1):
        ih = self._new_handle()
        self.rec(38, struct.pack('<IIii', ih, 0, width, 0) + colorref(c))  # CREATEPEN
        return ih

    def select(self, ih):
        self.rec(37, struct.pack('<I', ih))

    def delete(self, ih):
        self.rec(40, struct.pack('<I', ih))
        self.handles[ih] = False

    def rectangle(self, l, t, r, b):
        self.rec(43, struct.pack('<iiii', l, t, r, b))

    def ellipse(self, l, t, r, b):
        self.rec(42, struct.pack('<iiii', l, t, r, b))

    def polygon16(self, pts):
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        self.rec(86, struct.pack('<iiiiI', min(xs), min(ys), max(xs), max(ys), len(pts))
                 + b''.join(struct.pack('<hh', x, y) for x, y in pts))

    def bytes(self):
        self.rec(14, struct.pack('<III', 0, 16, 20))  # EOF: no palette
        body = b''.join(self.records)
        total = 108 + len(body)
        dev_px, dev_mm = (1920, 1080), (508, 286)    # about 96 dpi
        frame = (0, 0, round(self.w * 2540 / 96), round(self.h * 2540 / 96))  # 0.01 mm
        head = struct.pack('<II', 1, 108)
        head += struct.pack('<iiii', 0, 0, self.w - 1, self.h - 1)  # bounds, inclusive
        head += struct.pack('<iiii', *frame)
        head += struct.pack('<IIIIHHIII', 0x464D4520, 0x10000, total, len(self.records) + 1,
                            self.most_handles, 0, 0, 0, 0)
        head += struct.pack('<iiii', *dev_px, *dev_mm)
        head += struct.pack('<III', 0, 0, 0)                        # no pixel format, no OpenGL
        head += struct.pack('<ii', dev_mm[0] * 1000, dev_mm[1] * 1000)
        assert len(head) == 108
        return head + body


def sailboat_emf():
    W, H = 320, 240
    e = Emf(W, H)
    e.select(Emf.STOCK_NULL_PEN)

    def fill(colour, shape, *args):
        b = e.brush(colour)
        e.select(b)
        shape(*args)
        e.delete(b)

    fill((250, 170, 110), e.rectangle, 0, 0, W + 1, 150)
    fill((252, 210, 140), e.rectangle, 0, 100, W + 1, 150)
    fill((255, 236, 170), e.ellipse, 190, 96, 250, 156)
    fill((40, 90, 150), e.rectangle, 0, 140, W + 1, H + 1)
    fill((70, 130, 190), e.rectangle, 0, 170, W + 1, 176)
    fill((70, 130, 190), e.rectangle, 0, 200, W + 1, 205)
    fill((120, 62, 40), e.polygon16, [(70, 160), (190, 160), (172, 184), (88, 184)])
    fill((110, 80, 60), e.rectangle, 128, 60, 133, 161)
    fill((250, 248, 236), e.polygon16, [(134, 62), (134, 154), (188, 154)])
    fill((230, 80, 70), e.polygon16, [(127, 74), (127, 154), (86, 154)])
    rim = e.pen((70, 36, 24), 2)
    e.select(rim)
    hull = e.brush((150, 84, 52))
    e.select(hull)
    e.rectangle(80, 160, 180, 166)
    e.select(Emf.STOCK_NULL_PEN)
    e.delete(hull)
    e.delete(rim)
    return e.bytes()


# ---------------------------------------------------------------- JPEG via convert

def find_convert():
    for path in ('/usr/bin/convert', shutil.which('convert')):
        if path and os.access(path, os.X_OK):
            return path
    sys.exit('make_samples: ImageMagick\'s convert is needed for the JPEG sample and was not found '
             '(Debian: apt-get install -y imagemagick)')


def jpeg_bytes(img, convert, quality=86):
    with tempfile.TemporaryDirectory() as tmp:
        src, dst = os.path.join(tmp, 'in.png'), os.path.join(tmp, 'out.jpg')
        with open(src, 'wb') as f:
            f.write(png_bytes(img, alpha=False))
        # -strip keeps dates and profiles out, so the bytes stay the same run after run.
        subprocess.run([convert, 'png:' + src, '-strip', '-sampling-factor', '2x2',
                        '-quality', str(quality), 'jpg:' + dst], check=True)
        with open(dst, 'rb') as f:
            return f.read()


# ---------------------------------------------------------------- main

def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    convert = find_convert()
    os.makedirs(out_dir, exist_ok=True)

    icon_sizes = [16, 24, 32, 48]
    files = {
        '风景.png': lambda: png_bytes(landscape(320, 200), alpha=False),
        'rings.png': lambda: png_bytes(rings(240), alpha=True),
        '黄昏.jpg': lambda: jpeg_bytes(landscape(480, 300, dusk=True), convert),
        'checker.bmp': lambda: bmp_bytes(checker(160, 120)),
        'plasma.tif': lambda: tiff_bytes(plasma(160, 112)),
        'wheel.gif': lambda: still_gif(colour_wheel(160)),
        '彩球.gif': bouncing_ball_gif,
        'glyph.ico': lambda: ico_bytes(
            [(g, ico_bmp_entry(g), None) for g in map(glyph, icon_sizes)]
            + [(g, png_bytes(g, alpha=True), None) for g in [glyph(256)]]),
        'arrow.cur': lambda: ico_bytes(
            [(a, ico_bmp_entry(a), (round(1 * a.w / 32), round(1 * a.h / 32)))
             for a in map(arrow, [32, 48])], cursor=True),
        'house.wmf': house_wmf,
        'sailboat.emf': sailboat_emf,
    }
    for name, make in files.items():
        data = make()
        with open(os.path.join(out_dir, name), 'wb') as f:
            f.write(data)
        print('%-14s %6d bytes' % (name, len(data)))


if __name__ == '__main__':
    main()
