#!/usr/bin/env python3
"""Draws Kowrel's icons and its turning cursor and writes them as .ico and .cur files.

Run by hand after changing a picture; the files it writes are committed.
  kowrel.ico  icon 107: 16, 32 and 48 pixels, 32-bit with alpha
  small.ico   icon 108: 16 pixels
  turn.cur    cursor 151: three 32 x 32 images (1, 4 and 32 bits), hot spot (15, 15)
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
SS = 4  # supersampling per axis


def inside_polygon(x, y, pts):
    c = False
    n = len(pts)
    for i in range(n):
        x1, y1 = pts[i]
        x2, y2 = pts[(i + 1) % n]
        if (y1 > y) != (y2 > y):
            if x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                c = not c
    return c


def dist_to_segment(px, py, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


class Canvas:
    def __init__(self, size):
        self.size = size
        self.px = [[(0, 0, 0, 0)] * size for _ in range(size)]

    def blend(self, x, y, rgb, cover):
        if cover <= 0:
            return
        r0, g0, b0, a0 = self.px[y][x]
        a = cover + a0 * (1 - cover)
        if a <= 0:
            return
        mix = lambda c1, c0: (c1 * cover + c0 * a0 * (1 - cover)) / a
        self.px[y][x] = (mix(rgb[0], r0), mix(rgb[1], g0), mix(rgb[2], b0), a)

    def shape(self, test, rgb):
        """test(x, y) in unit coordinates (0..1 across the canvas)."""
        n = self.size
        for y in range(n):
            for x in range(n):
                hits = 0
                for sy in range(SS):
                    for sx in range(SS):
                        if test((x + (sx + 0.5) / SS) / n, (y + (sy + 0.5) / SS) / n):
                            hits += 1
                self.blend(x, y, rgb, hits / (SS * SS))

    def polygon(self, pts, rgb):
        self.shape(lambda x, y: inside_polygon(x, y, pts), rgb)

    def disc(self, cx, cy, r, rgb):
        self.shape(lambda x, y: math.hypot(x - cx, y - cy) <= r, rgb)

    def lines(self, pts, width, rgb, closed=True):
        segs = list(zip(pts, pts[1:] + (pts[:1] if closed else [])))
        self.shape(lambda x, y: any(dist_to_segment(x, y, a, b) <= width / 2 for a, b in segs), rgb)


def marker(c, tipx, tipy, scale, fill, outline):
    """A pointer marker whose tip is at (tipx, tipy), body down and to the right."""
    tri = [(tipx, tipy), (tipx, tipy + 0.62 * scale), (tipx + 0.42 * scale, tipy + 0.40 * scale)]
    cx, cy, r = tipx + 0.30 * scale, tipy + 0.62 * scale, 0.27 * scale
    c.polygon(tri, outline)
    c.disc(cx, cy, r + 0.05 * scale, outline)
    shrink = [(tipx + 0.03 * scale, tipy + 0.08 * scale), (tipx + 0.03 * scale, tipy + 0.58 * scale),
              (tipx + 0.36 * scale, tipy + 0.40 * scale)]
    c.polygon(shrink, fill)
    c.disc(cx, cy, r, fill)
    c.disc(cx, cy, r * 0.35, (255, 255, 255))


def draw_icon(size):
    c = Canvas(size)
    # The measured triangle behind the marker.
    tri = [(0.12, 0.88), (0.88, 0.80), (0.30, 0.14)]
    c.lines(tri, max(1.6 / size, 0.07 if size <= 16 else 0.045), (30, 60, 140))
    marker(c, 0.30, 0.14, 0.80 if size <= 16 else 0.66, (220, 0, 0), (90, 0, 0))
    return c


def spiral_points(cx, cy, turns, r0, r1, steps):
    pts = []
    for i in range(steps + 1):
        t = i / steps
        ang = -math.pi / 2 + t * turns * 2 * math.pi
        r = r0 + (r1 - r0) * t
        pts.append((cx + r * math.cos(ang), cy + r * math.sin(ang)))
    return pts


def draw_cursor():
    """A spiral arrow turning clockwise around the hot spot (15, 15) of a 32 x 32 cursor."""
    n = 32
    c = Canvas(n)
    cx, cy = 15.5 / n, 15.5 / n
    pts = spiral_points(cx, cy, 1.15, 2.0 / n, 11.0 / n, 80)
    end = pts[-1]
    prev = pts[-4]
    ang = math.atan2(end[1] - prev[1], end[0] - prev[0])
    head = 5.0 / n
    tip = (end[0] + head * math.cos(ang), end[1] + head * math.sin(ang))
    left = (end[0] + head * 0.8 * math.cos(ang + 2.2), end[1] + head * 0.8 * math.sin(ang + 2.2))
    right = (end[0] + head * 0.8 * math.cos(ang - 2.2), end[1] + head * 0.8 * math.sin(ang - 2.2))
    c.lines(pts, 4.2 / n, (255, 255, 255), closed=False)
    c.polygon([tip, left, right], (255, 255, 255))
    c.disc(cx, cy, 2.2 / n, (255, 255, 255))
    c.lines(pts, 1.8 / n, (0, 0, 0), closed=False)
    inner = [(tip[0] - 1.2 / n * math.cos(ang), tip[1] - 1.2 / n * math.sin(ang)),
             (left[0] * 0.75 + end[0] * 0.25, left[1] * 0.75 + end[1] * 0.25),
             (right[0] * 0.75 + end[0] * 0.25, right[1] * 0.75 + end[1] * 0.25)]
    c.polygon(inner, (0, 0, 0))
    c.disc(cx, cy, 1.1 / n, (0, 0, 0))
    return c


def and_mask(c, threshold):
    n = c.size
    row_bytes = ((n + 31) // 32) * 4
    out = bytearray()
    for y in reversed(range(n)):
        row = bytearray(row_bytes)
        for x in range(n):
            if c.px[y][x][3] < threshold:
                row[x // 8] |= 0x80 >> (x % 8)
        out += row
    return bytes(out)


def dib32(c):
    n = c.size
    header = struct.pack('<IiiHHIIiiII', 40, n, n * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    data = bytearray()
    for y in reversed(range(n)):
        for x in range(n):
            r, g, b, a = c.px[y][x]
            data += bytes((int(round(b)), int(round(g)), int(round(r)), int(round(a * 255))))
    return header + bytes(data) + and_mask(c, 0.5)


def dib_palette(c, bits, palette):
    n = c.size
    header = struct.pack('<IiiHHIIiiII', 40, n, n * 2, 1, bits, 0, 0, 0, 0, len(palette), 0)
    pal = b''.join(bytes((b, g, r, 0)) for r, g, b in palette)
    row_bytes = ((n * bits + 31) // 32) * 4
    data = bytearray()
    for y in reversed(range(n)):
        row = bytearray(row_bytes)
        for x in range(n):
            r, g, b, a = c.px[y][x]
            if a < 0.5:
                idx = 0
            else:
                lum = 0.299 * r + 0.587 * g + 0.114 * b
                idx = min(range(len(palette)), key=lambda i: sum((p - q) ** 2 for p, q in zip(palette[i], (r, g, b)))) \
                    if bits > 1 else (1 if lum > 127 else 0)
            if bits == 1:
                if idx:
                    row[x // 8] |= 0x80 >> (x % 8)
            else:
                row[x // 2] |= idx << (4 if x % 2 == 0 else 0)
        data += row
    return header + pal + bytes(data) + and_mask(c, 0.5)


def write_group(path, kind, images):
    """images: list of (width, height, colours, planes_or_hotx, bits_or_hoty, data)."""
    out = struct.pack('<HHH', 0, kind, len(images))
    offset = 6 + 16 * len(images)
    body = b''
    for w, h, colours, f1, f2, data in images:
        out += struct.pack('<BBBBHHII', w % 256, h % 256, colours, 0, f1, f2, len(data), offset)
        offset += len(data)
        body += data
    with open(path, 'wb') as f:
        f.write(out + body)


def main():
    icons = [draw_icon(s) for s in (32, 16, 48)]
    write_group(os.path.join(HERE, 'kowrel.ico'), 1,
                [(c.size, c.size, 0, 1, 32, dib32(c)) for c in icons])
    small = draw_icon(16)
    write_group(os.path.join(HERE, 'small.ico'), 1, [(16, 16, 0, 1, 32, dib32(small))])

    cur = draw_cursor()
    vga16 = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
             (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
             (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
    write_group(os.path.join(HERE, 'turn.cur'), 2, [
        (32, 32, 2, 15, 15, dib_palette(cur, 1, [(0, 0, 0), (255, 255, 255)])),
        (32, 32, 16, 15, 15, dib_palette(cur, 4, vga16)),
        (32, 32, 0, 15, 15, dib32(cur)),
    ])


if __name__ == '__main__':
    main()
