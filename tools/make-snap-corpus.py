#!/usr/bin/python3
# Makes the pictures of the snapping benchmark in bench/snap-corpus/ and their list, corners.txt.
# Run once; the pictures are committed. Needs python3-skimage, python3-cairo, python3-pil and
# ImageMagick (Debian packages). Screenshots of Wine's own programs are added by
# tools/snap-corpus-screens.sh (they need a display and Wine).
#
# Coordinates in corners.txt are in pixels with a pixel's centre at whole numbers (x to the right,
# y down), as the detector counts them. Lines:
#   picture NAME CLASS                 CLASS: rendered, compressed, scaled, photo, screen, texture, flat, shaded
#   corner NAME X Y [faint]            a true corner (subpixel); faint: a light line beside a dark border
#   quiet NAME X Y                     a release point where nothing should pull the marker
import io
import math
import os
import random
import subprocess
import sys

import cairo
import numpy as np
from PIL import Image
from skimage import data, feature, filters, morphology

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'bench', 'snap-corpus')
MAGICK = '/usr/bin/convert-im6.q16'
rng = random.Random(20)
lines = []


def save(name, img, cls):
    """img: HxW (grey) or HxWx3 uint8 array; grey pictures are kept as 8-bit BMP."""
    img = np.asarray(img).astype(np.uint8)
    path = os.path.join(OUT, name + '.bmp')
    if img.ndim == 2:
        Image.fromarray(img, 'L').save(path)
    elif len(np.unique(img.reshape(-1, 3), axis=0)) <= 256:
        # Few colours (a drawing): an 8-bit palette keeps every one of them exactly.
        Image.fromarray(img, 'RGB').quantize(256, method=Image.Quantize.MAXCOVERAGE, dither=Image.Dither.NONE).save(path)
        assert (np.asarray(Image.open(path).convert('RGB')) == img).all(), name
    else:
        Image.fromarray(img, 'RGB').save(path)
    lines.append('picture %s %s' % (name, cls))


def corner(name, x, y):
    lines.append('corner %s %.2f %.2f' % (name, x, y))


def quiet(name, x, y):
    lines.append('quiet %s %d %d' % (name, x, y))


def colour_pair():
    """Two colours of a clear but random contrast, in brightness too: JPEG keeps colour at half
    the resolution, and a drawing told apart by hue alone loses its corners there."""
    lum = lambda c: 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]
    while True:
        a = [rng.randrange(256) for _ in range(3)]
        b = [rng.randrange(256) for _ in range(3)]
        if sum((p - q) ** 2 for p, q in zip(a, b)) > 3 * 60 ** 2 and abs(lum(a) - lum(b)) >= 50:
            return a, b


def random_triangle(cx, cy, size):
    """A triangle around (cx, cy) with every angle between 35 and 110 degrees."""
    while True:
        pts = []
        for k in range(3):
            ang = rng.uniform(0, 2 * math.pi) if k == 0 else pts_ang + k * 2 * math.pi / 3 + rng.uniform(-0.5, 0.5)
            if k == 0:
                pts_ang = ang
            r = size * rng.uniform(0.7, 1.0)
            pts.append((cx + r * math.cos(ang), cy + r * math.sin(ang)))
        ok = True
        for i in range(3):
            v, p, q = pts[i], pts[(i + 1) % 3], pts[(i + 2) % 3]
            a = math.atan2(p[1] - v[1], p[0] - v[0]) - math.atan2(q[1] - v[1], q[0] - v[0])
            a = abs(math.degrees(math.atan2(math.sin(a), math.cos(a))))
            ok = ok and 35 <= a <= 110
        if ok:
            return pts


def outline_corners(img, fg, bg, pts, offset=0.0):
    """The corners of a stroked outline as snapping counts them: where the centre lines meet, but
    for a bend sharper than 80 degrees the outline's own outermost point, read from the drawn
    pixels: the farthest point along the bend's outward bisector still half covered. The
    renderers mitre the join, each in its own way. offset: where a pixel's centre lies."""
    fg = np.array(fg, float)
    bg = np.array(bg, float)
    d = fg - bg
    h, w = img.shape[:2]

    def cover(x, y):
        x0, y0 = int(math.floor(x)), int(math.floor(y))
        if x0 < 0 or y0 < 0 or x0 + 1 >= w or y0 + 1 >= h:
            return 0
        ax, ay = x - x0, y - y0
        c = (img[y0, x0] * (1 - ax) + img[y0, x0 + 1] * ax) * (1 - ay) + \
            (img[y0 + 1, x0] * (1 - ax) + img[y0 + 1, x0 + 1] * ax) * ay
        return float(np.dot(c - bg, d) / np.dot(d, d))

    out = []
    for i in range(3):
        v, p, q = pts[i], pts[(i + 1) % 3], pts[(i + 2) % 3]
        v = (v[0] - offset, v[1] - offset)
        ax, ay = p[0] - pts[i][0], p[1] - pts[i][1]
        bx, by = q[0] - pts[i][0], q[1] - pts[i][1]
        la, lb = math.hypot(ax, ay), math.hypot(bx, by)
        angle = math.acos(max(-1, min(1, (ax * bx + ay * by) / (la * lb))))
        if angle >= math.radians(80):
            out.append(v)
            continue
        ox, oy = -(ax / la + bx / lb), -(ay / la + by / lb)
        lo = math.hypot(ox, oy)
        ox, oy = ox / lo, oy / lo
        t = 0.0
        while t < 6 and cover(v[0] + (t + 0.05) * ox, v[1] + (t + 0.05) * oy) >= 0.5:
            t += 0.05
        out.append((v[0] + t * ox, v[1] + t * oy))
    return out


def cells(side, n):
    """n shape centres spread over a side x side picture, one per cell."""
    k = int(math.ceil(math.sqrt(n)))
    step = side / k
    out = []
    for i in range(n):
        out.append(((i % k + 0.5) * step, (i // k + 0.5) * step, step * 0.36))
    return out


def cairo_picture(name, side=128, n=4):
    """Anti-aliased filled triangles and 1- and 2-pixel outlines drawn by cairo."""
    surf = cairo.ImageSurface(cairo.FORMAT_RGB24, side, side)
    ctx = cairo.Context(surf)
    fg, bg = colour_pair()
    ctx.set_source_rgb(*[c / 255 for c in bg])
    ctx.paint()
    corners = []
    outlines = []
    for cx, cy, size in cells(side, n):
        pts = random_triangle(cx, cy, size)
        kind = rng.choice(['fill', 'fill', 'line1', 'line2'])
        ctx.set_source_rgb(*[c / 255 for c in fg])
        ctx.move_to(*pts[0])
        for p in pts[1:]:
            ctx.line_to(*p)
        ctx.close_path()
        if kind == 'fill':
            ctx.fill()
        else:
            ctx.set_line_width(1 if kind == 'line1' else 2)
            ctx.set_line_join(cairo.LINE_JOIN_MITER)
            ctx.stroke()
        # cairo puts a pixel's centre at +0.5.
        if kind == 'fill':
            corners += [(x - 0.5, y - 0.5) for x, y in pts]
        else:
            outlines.append(pts)
    buf = np.frombuffer(surf.get_data(), np.uint8).reshape(side, surf.get_stride() // 4, 4)[:, :side]
    img = buf[:, :, [2, 1, 0]].copy()
    for pts in outlines:
        corners += outline_corners(img.astype(float), fg, bg, pts, 0.5)
    return img, corners


def magick_offset():
    """How far ImageMagick's anti-aliased fill reaches past a polygon's edge, in pixels, measured
    from the coverage of a rendered edge."""
    out = subprocess.run([MAGICK, '-size', '40x40', 'xc:white', '-fill', 'black', '-draw',
                          'polygon 10.3,10.3 30.3,10.3 30.3,30.3 10.3,30.3', '-depth', '8', 'gray:-'],
                         capture_output=True, check=True).stdout
    a = np.frombuffer(out, np.uint8).reshape(40, 40).astype(float)
    cover = 1 - a[:20, 20] / 255.0
    edge = 19 + 0.5 - cover.sum()    # where y >= edge is inside, in centre coordinates
    return 10.3 - edge


def grow(pts, d):
    """The polygon with each edge moved outward by d; its corners."""
    n = len(pts)
    area = sum(pts[i][0] * pts[(i + 1) % n][1] - pts[(i + 1) % n][0] * pts[i][1] for i in range(n))
    sign = 1 if area > 0 else -1
    edges = []
    for i in range(n):
        (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % n]
        l = math.hypot(x1 - x0, y1 - y0)
        nx, ny = sign * (y1 - y0) / l, -sign * (x1 - x0) / l    # outward normal
        edges.append((nx, ny, nx * x0 + ny * y0 + d))
    out = []
    for i in range(n):
        a1, b1, c1 = edges[i - 1]
        a2, b2, c2 = edges[i]
        det = a1 * b2 - a2 * b1
        out.append(((c1 * b2 - c2 * b1) / det, (a1 * c2 - a2 * c1) / det))
    return out


def magick_picture(name, offset, side=128, n=4):
    """Anti-aliased polygons and outlines drawn by ImageMagick."""
    fg, bg = colour_pair()
    args = [MAGICK, '-size', '%dx%d' % (side, side), 'xc:rgb(%d,%d,%d)' % tuple(bg)]
    corners = []
    outlines = []
    for cx, cy, size in cells(side, n):
        pts = random_triangle(cx, cy, size)
        kind = rng.choice(['fill', 'fill', 'line1', 'line2'])
        poly = 'polygon ' + ' '.join('%.2f,%.2f' % p for p in pts)
        colour = 'rgb(%d,%d,%d)' % tuple(fg)
        if kind == 'fill':
            args += ['-fill', colour, '-stroke', 'none', '-draw', poly]
            corners += grow(pts, offset)
        else:
            args += ['-fill', 'none', '-stroke', colour, '-strokewidth', '1' if kind == 'line1' else '2',
                     '-draw', poly]
            outlines.append(pts)
    out = subprocess.run(args + ['-depth', '8', 'rgb:-'], capture_output=True, check=True).stdout
    img = np.frombuffer(out, np.uint8).reshape(side, side, 3).copy()
    for pts in outlines:
        corners += outline_corners(img.astype(float), fg, bg, pts)
    return img, corners


def jpeg(img, quality):
    b = io.BytesIO()
    Image.fromarray(img).save(b, 'JPEG', quality=quality)
    return np.asarray(Image.open(io.BytesIO(b.getvalue())).convert('RGB'))


def scaled(img, corners, s):
    h, w = img.shape[:2]
    out = np.asarray(Image.fromarray(img).resize((int(w * s), int(h * s)), Image.BILINEAR))
    return out, [((x + 0.5) * s - 0.5, (y + 0.5) * s - 0.5) for x, y in corners]


def reference_corners(grey, min_distance=8, rel=0.05, check=True):
    """Unambiguous corners of a photograph: Harris peaks refined to subpixel, with no other peak
    near, and a clear smaller eigenvalue of the structure tensor (Shi-Tomasi) there too."""
    g = grey.astype(float) / 255.0
    h = feature.corner_harris(g, sigma=1.2)
    peaks = feature.corner_peaks(h, min_distance=min_distance, threshold_rel=rel, exclude_border=12)
    weak = feature.corner_peaks(h, min_distance=2, threshold_rel=rel / 2, exclude_border=4)
    sub = feature.corner_subpix(g, peaks, window_size=9)
    st = feature.corner_shi_tomasi(g, sigma=1.2)
    top = st.max()
    out = []
    for (py, px), s in zip(peaks, sub):
        if np.isnan(s).any() or math.hypot(s[0] - py, s[1] - px) > 1.5:
            continue
        near = [q for q in weak if 0 < math.hypot(q[0] - py, q[1] - px) < 9]
        if near or st[py, px] < 0.03 * top or (check and not two_sided(grey, s[1], s[0])):
            continue
        out.append((float(s[1]), float(s[0])))
    return out


def two_sided(grey, x, y, half=5):
    """Our own check of a reference corner: around it the picture splits cleanly into two tones,
    the minority one a wedge (not a spot, a thin line or a third tone)."""
    cx, cy = int(round(x)), int(round(y))
    win = grey[cy - half:cy + half + 1, cx - half:cx + half + 1].astype(float)
    if win.shape != (2 * half + 1, 2 * half + 1) or win.std() == 0:
        return False
    t = filters.threshold_otsu(win)
    lo, hi = win[win <= t], win[win > t]
    if len(lo) == 0 or len(hi) == 0:
        return False
    between = len(lo) * len(hi) / win.size ** 2 * (hi.mean() - lo.mean()) ** 2
    minority = min(len(lo), len(hi)) / win.size
    return between / win.var() >= 0.8 and hi.mean() - lo.mean() >= 40 and 0.12 <= minority <= 0.45


def photos():
    grey = {
        'camera': data.camera(),
        'coins': data.coins(),
        'text': data.text(),
        'page': data.page(),
        'astronaut': (np.asarray(Image.fromarray(data.astronaut()).convert('L'))),
        'coffee': (np.asarray(Image.fromarray(data.coffee()).convert('L'))),
        'motorcycle': (np.asarray(Image.fromarray(data.stereo_motorcycle()[0]).convert('L'))),
    }
    for name, g in grey.items():
        h, w = g.shape
        # One crop of at most 256 x 256 with the most reference corners.
        best = None
        for y0 in range(0, max(1, h - 255), 64):
            for x0 in range(0, max(1, w - 255), 64):
                crop = g[y0:y0 + 256, x0:x0 + 256]
                c = reference_corners(crop)
                if best is None or len(c) > len(best[1]):
                    best = (crop, c)
        crop, cs = best
        save('photo-' + name, crop, 'photo')
        for x, y in cs:
            corner('photo-' + name, x, y)


def textures():
    for name in ['grass', 'gravel', 'brick']:
        g = getattr(data, name)()[:256, :256]
        save('texture-' + name, g, 'texture')
        far = np.ones_like(g, bool)
        if name == 'brick':
            # The mortar lines are true edges: releases only on the bricks' faces, 8 pixels away.
            edges = feature.canny(g.astype(float), sigma=2.5, low_threshold=8, high_threshold=20)
            far = ~morphology.binary_dilation(edges, morphology.disk(8))
        pts = np.argwhere(far[16:-16, 16:-16]) + 16
        for i in rng.sample(range(len(pts)), min(60, len(pts))):
            quiet('texture-' + name, pts[i][1], pts[i][0])
    # Noise of several strengths.
    nrng = np.random.default_rng(20)
    for amp in (8, 24, 48):
        g = np.clip(128 + nrng.integers(-amp, amp + 1, (128, 128)), 0, 255)
        save('texture-noise%d' % amp, g, 'texture')
        for _ in range(40):
            quiet('texture-noise%d' % amp, rng.randrange(16, 112), rng.randrange(16, 112))


def flat_and_shaded():
    for i in range(2):
        fg, bg = colour_pair()
        img = np.zeros((96, 96, 3), np.uint8) + np.array(bg, np.uint8)
        save('flat-%d' % i, img, 'flat')
        for _ in range(30):
            quiet('flat-%d' % i, rng.randrange(8, 88), rng.randrange(8, 88))
    # Gradients from cairo, linear and radial.
    for i, kind in enumerate(['linear', 'radial', 'linear']):
        side = 128
        surf = cairo.ImageSurface(cairo.FORMAT_RGB24, side, side)
        ctx = cairo.Context(surf)
        a, b = colour_pair()
        if kind == 'linear':
            ang = rng.uniform(0, math.pi)
            pat = cairo.LinearGradient(64 - 64 * math.cos(ang), 64 - 64 * math.sin(ang),
                                       64 + 64 * math.cos(ang), 64 + 64 * math.sin(ang))
        else:
            pat = cairo.RadialGradient(rng.uniform(30, 90), rng.uniform(30, 90), 0, 64, 64, 90)
        pat.add_color_stop_rgb(0, *[c / 255 for c in a])
        pat.add_color_stop_rgb(1, *[c / 255 for c in b])
        ctx.set_source(pat)
        ctx.paint()
        buf = np.frombuffer(surf.get_data(), np.uint8).reshape(side, surf.get_stride() // 4, 4)[:, :side]
        name = 'shaded-%s%d' % (kind, i)
        save(name, buf[:, :, [2, 1, 0]].copy(), 'shaded')
        for _ in range(30):
            quiet(name, rng.randrange(8, 120), rng.randrange(8, 120))
    # A photograph blurred smooth: the moon's surface and the sky of the camera picture.
    for name, g in [('moon', data.moon()[100:228, 100:228]), ('camera', data.camera()[0:128, 280:408])]:
        s = (filters.gaussian(g, sigma=4) * 255).astype(np.uint8)
        save('shaded-' + name, s, 'shaded')
        for _ in range(30):
            quiet('shaded-' + name, rng.randrange(12, 116), rng.randrange(12, 116))


def main():
    os.makedirs(OUT, exist_ok=True)
    for f in os.listdir(OUT):
        if f.endswith('.bmp') and not f.startswith('screen-'):
            os.remove(os.path.join(OUT, f))
    offset = magick_offset()
    for i in range(8):
        img, cs = cairo_picture('cairo%d' % i)
        for suffix, pic, cls, pcs in [('', img, 'rendered', cs),
                                      ('-q%d' % (60 + 10 * (i % 4)), jpeg(img, 60 + 10 * (i % 4)), 'compressed', cs),
                                      ('-x150', *scaled(img, cs, 1.5)[:1], 'scaled', scaled(img, cs, 1.5)[1])]:
            save('cairo%d%s' % (i, suffix), pic, cls)
            for x, y in pcs:
                corner('cairo%d%s' % (i, suffix), x, y)
    for i in range(6):
        img, cs = magick_picture('magick%d' % i, offset)
        for suffix, pic, cls, pcs in [('', img, 'rendered', cs),
                                      ('-q%d' % (60 + 10 * (i % 3)), jpeg(img, 60 + 10 * (i % 3)), 'compressed', cs),
                                      ('-x150', *scaled(img, cs, 1.5)[:1], 'scaled', scaled(img, cs, 1.5)[1])]:
            save('magick%d%s' % (i, suffix), pic, cls)
            for x, y in pcs:
                corner('magick%d%s' % (i, suffix), x, y)
    photos()
    # skimage's checkerboard: a drawn pattern, its corners (where four squares meet) from the
    # same reference.
    g = data.checkerboard()
    save('checkerboard', g, 'rendered')
    for x, y in reference_corners(g, rel=0.02, check=False):
        corner('checkerboard', x, y)
    textures()
    flat_and_shaded()
    # Keep the screenshots' lines, made by another script.
    path = os.path.join(OUT, 'corners.txt')
    kept = []
    if os.path.exists(path):
        kept = [l.rstrip('\n') for l in open(path) if l.split()[1:2] and l.split()[1].startswith('screen-')]
    with open(path, 'w') as f:
        f.write('# Made by tools/make-snap-corpus.py and tools/snap-corpus-screens.sh; see there.\n')
        for l in lines + kept:
            f.write(l + '\n')
    print('ImageMagick fill reaches %.2f px past an edge' % offset, file=sys.stderr)


def interface_corners(rgb, arm=7):
    """Corners of a crisp interface drawing, found pixel-exact: a pixel where a one-pixel line or
    a filled area of one colour turns a right angle, with arms of at least `arm` pixels and
    another colour on the outer side all along them. Gives (x, y, faint): faint where the outer
    colour is within 48 levels of the line's and a stronger edge lies within 3 pixels (a light
    line beside a dark border)."""
    img = rgb.astype(int)
    h, w = img.shape[:2]
    lum = img @ np.array([299, 587, 114]) // 1000
    found = []
    # Only where the colour changes both across and down can a corner be.
    key = img[:, :, 0] * 65536 + img[:, :, 1] * 256 + img[:, :, 2]
    across = np.zeros((h, w), bool)
    down = np.zeros((h, w), bool)
    across[:, 1:-1] = (key[:, 1:-1] != key[:, :-2]) | (key[:, 1:-1] != key[:, 2:])
    down[1:-1, :] = (key[1:-1, :] != key[:-2, :]) | (key[1:-1, :] != key[2:, :])
    for y, x in np.argwhere(across & down):
        if not (arm + 2 <= y < h - arm - 2 and arm + 2 <= x < w - arm - 2):
            continue
        if True:
            c = img[y, x]
            for hx in (1, -1):
                for vy in (1, -1):
                    same = lambda px, py: (img[py, px] == c).all()
                    if not all(same(x + hx * i, y) and same(x, y + vy * i) for i in range(arm)):
                        continue
                    outer = [(x - hx, y), (x, y - vy), (x - hx, y - vy)] + \
                            [(x + hx * i, y - vy) for i in range(arm)] + [(x - hx, y + vy * i) for i in range(arm)]
                    if any(same(px, py) for px, py in outer):
                        continue
                    inner = same(x + hx, y + vy)
                    line = all(not same(x + hx * i, y + vy) and not same(x + hx, y + vy * i) for i in range(1, arm))
                    area = all(same(x + hx * i, y + vy * j) for i in range(4) for j in range(4))
                    if not ((not inner and line) or area):
                        continue
                    step = min(abs(lum[y, x] - lum[py, px]) for px, py in outer)
                    if step < 12:
                        continue
                    near = lum[y - 3:y + 4, x - 3:x + 4]
                    faint = step < 48 and near.max() - near.min() >= 100
                    found.append((x, y, faint))
    # Keep corners that a release 1 to 5 pixels off can only mean: no other corner from 2 to 8
    # pixels away (one a pixel away, as the two lines of a 3-D border make, is as right).
    out = []
    for x, y, faint in found:
        crowd = sum(1 for a, b, _ in found if 1 < max(abs(a - x), abs(b - y)) <= 8)
        if crowd == 0:
            out.append((x, y, bool(faint)))
    return out


def screens(paths):
    """Crops of screenshots with the most reference corners, added to corners.txt in place of
    the screenshots' earlier lines."""
    path = os.path.join(OUT, 'corners.txt')
    kept = [l.rstrip('\n') for l in open(path) if not (l.split()[1:2] and l.split()[1].startswith('screen-'))]
    for shot in paths:
        name = os.path.splitext(os.path.basename(shot))[0]
        g = np.asarray(Image.open(shot).convert('RGB'))
        grey = np.asarray(Image.open(shot).convert('L'))
        h, w = grey.shape
        every = interface_corners(g)
        best = None
        for y0 in range(0, h - 191, 16):
            for x0 in range(0, w - 255, 16):
                c = [(x - x0, y - y0, f) for x, y, f in every if x0 + 8 <= x < x0 + 248 and y0 + 8 <= y < y0 + 184]
                if best is None or len(c) > len(best[2]):
                    best = (x0, y0, c)
        x0, y0, cs = best
        save(name, g[y0:y0 + 192, x0:x0 + 256], 'screen')
        for x, y, faint in cs:
            corner(name, x, y)
            if faint:
                lines[-1] += ' faint'
    with open(path, 'w') as f:
        for l in kept + lines:
            f.write(l + '\n')


if __name__ == '__main__':
    if sys.argv[1:2] == ['--screens']:
        screens(sys.argv[2:])
    else:
        main()
