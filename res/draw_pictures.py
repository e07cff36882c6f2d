#!/usr/bin/env python3
"""Draws the program's pictures and writes them beside this script.

  mainicon/SIZE.png  16 colours: tall city buildings at dusk (the application
                     icon, in the program and in desktop menus), at every size
                     of the desktop's icon theme
  notebook/SIZE.png  16 colours: an open notebook with a red cover and a pen
                     (the calculator window's icon), at the sizes the windows
                     offer
  mainicon.svg       the application icon's design as a scalable drawing
  author.png         76 x 105, 24-bit colour: a drawn head-and-shoulders portrait
  author@2x.png      the portrait drawn again at 152 x 210, for screens at twice
                     the density (Qt picks it by device pixel ratio)

Each icon is designed on a grid of 32 x 32 and written at SIZE = 16, 24, 32,
48 and 64 pixels (the sizes the windows offer), and 128 and 256 (the rest of
the icon theme's): each pixel of a size takes the colour that covers most of
it on the grid, so that every size stays sharp and in the same 16 colours.

Run it again after changing a drawing; the written files are committed, so
building never needs Python.
"""

import math
import pathlib
import struct
import zlib

HERE = pathlib.Path(__file__).resolve().parent

# The sixteen colours of the classic palette, less magenta, plus transparency.
PALETTE = {
    ' ': None,
    'k': (0, 0, 0), 'm': (128, 0, 0), 'g': (0, 128, 0), 'o': (128, 128, 0),
    'n': (0, 0, 128), 'p': (128, 0, 128), 't': (0, 128, 128), 's': (192, 192, 192),
    'd': (128, 128, 128), 'r': (255, 0, 0), 'l': (0, 255, 0), 'y': (255, 255, 0),
    'b': (0, 0, 255), 'a': (0, 255, 255), 'w': (255, 255, 255),
}


class Grid:
    def __init__(self, width, height, fill=' '):
        self.width, self.height = width, height
        self.cells = [[fill] * width for _ in range(height)]

    def put(self, x, y, c):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.cells[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, c)

    def outline(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.put(x, y0, c)
            self.put(x, y1, c)
        for y in range(y0, y1 + 1):
            self.put(x0, y, c)
            self.put(x1, y, c)

    def line(self, x0, y0, x1, y1, c):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            self.put(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), c)

    def resized(self, size):
        """The grid drawn at size x size. Each new pixel takes the colour that
        covers most of it; between colours that cover it equally, the one
        the whole picture has least of, so that small details (a lit window,
        an outline) outlast the fields around them."""
        count = {}
        for row in self.cells:
            for c in row:
                count[c] = count.get(c, 0) + 1
        g = Grid(size, size)

        def spans(n, old):
            """for each new pixel, the old cells it covers and by how much"""
            out = []
            for i in range(n):
                a, b = i * old / n, (i + 1) * old / n
                out.append([(j, min(b, j + 1) - max(a, j)) for j in range(int(a), min(old, math.ceil(b)))
                            if min(b, j + 1) > max(a, j)])
            return out

        xs, ys = spans(size, self.width), spans(size, self.height)
        for y in range(size):
            for x in range(size):
                cover = {}
                for j, wy in ys[y]:
                    for i, wx in xs[x]:
                        c = self.cells[j][i]
                        cover[c] = cover.get(c, 0) + wx * wy
                g.cells[y][x] = max(cover, key=lambda c: (round(cover[c], 9), -count[c], c))
        return g

    def png(self):
        """16 colours or fewer, as an indexed PNG of 4 bits a pixel."""
        used = sorted({c for row in self.cells for c in row}, key=lambda c: (PALETTE[c] is not None, c))
        assert len(used) <= 16, used
        index = {c: i for i, c in enumerate(used)}
        rows = []
        for row in self.cells:
            packed = [index[c] for c in row] + [0] * (len(row) % 2)
            rows.append(b'\x00' + bytes(packed[i] << 4 | packed[i + 1] for i in range(0, len(packed), 2)))
        chunks = [(b'IHDR', struct.pack('>IIBBBBB', self.width, self.height, 4, 3, 0, 0, 0)),
                  (b'PLTE', b''.join(bytes(PALETTE[c] or (0, 0, 0)) for c in used))]
        if PALETTE[used[0]] is None:  # transparency sorts first
            chunks.append((b'tRNS', b'\x00'))
        chunks.append((b'IDAT', zlib.compress(b''.join(rows), 9)))
        return png_file(chunks)


def city():
    g = Grid(32, 32, 'n')  # dusk sky
    for x, y in [(3, 3), (12, 2), (20, 5), (28, 2), (8, 9), (25, 10)]:
        g.put(x, y, 'w')
    g.rect(0, 30, 31, 31, 'k')  # street
    # (left, top, right, colour): tall towers, a spire on the tallest
    towers = [(1, 14, 6, 'd'), (7, 6, 13, 's'), (14, 17, 18, 't'), (19, 9, 25, 'd'), (26, 12, 30, 's')]
    for left, top, right, colour in towers:
        g.rect(left, top, right, 29, colour)
        g.outline(left, top, right, 29, 'k')
        for y in range(top + 2, 28, 3):
            for x in range(left + 2, right - 0, 2):
                g.put(x, y, 'y' if (x * 7 + y * 3) % 5 else 'k')
    g.line(10, 1, 10, 5, 'k')
    g.put(10, 0, 'r')
    return g


def notebook():
    g = Grid(32, 32, ' ')
    g.rect(1, 6, 30, 27, 'm')         # cover, dark edge
    g.rect(2, 7, 29, 26, 'r')         # red cover
    g.rect(3, 5, 15, 24, 'w')         # left page
    g.rect(16, 5, 28, 24, 'w')        # right page
    g.outline(3, 5, 15, 24, 'd')
    g.outline(16, 5, 28, 24, 'd')
    g.line(15, 5, 15, 25, 'k')        # binding
    g.line(16, 5, 16, 25, 's')
    for y in range(8, 23, 3):         # ruled lines
        g.line(5, y, 13, y, 'b')
        g.line(18, y, 26, y, 'b')
    g.line(5, 8, 5, 22, 'r')          # margins
    g.line(18, 8, 18, 22, 'r')
    # the pen lies across the right page, nib at the lower left
    for i in range(12):
        x, y = 29 - i, 2 + i
        g.put(x, y, 'n')
        g.put(x - 1, y, 'b')
        g.put(x, y + 1, 'k')
    g.put(17, 15, 'y')                # gold band
    g.put(16, 15, 'y')
    g.line(15, 16, 14, 17, 'd')       # nib
    g.put(13, 18, 'k')
    return g


def portrait(scale=1):
    """The portrait at 76 x 105 logical pixels, drawn with `scale` pixels to one."""
    w, h = 76 * scale, 105 * scale
    px = [[(0, 0, 0)] * w for _ in range(h)]

    def mix(a, b, t):
        t = max(0.0, min(1.0, t))
        return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))

    def at(i):
        """the logical coordinate of the centre of device pixel i"""
        return (i + 0.5) / scale - 0.5

    for Y in range(h):
        for X in range(w):
            x, y = at(X), at(Y)
            # background: a soft blue studio backdrop, lighter behind the head
            d = math.hypot((x - 38) / 60, (y - 35) / 70)
            c = mix((150, 190, 230), (40, 70, 130), d)
            # shoulders and shirt (purple), with a collar
            sx = (x - 38) / 36
            if y > 78 - 8 * (1 - sx * sx) and abs(sx) < 1.05:
                shade = 0.35 + 0.4 * abs(sx) + (y - 80) / 80
                c = mix((150, 70, 190), (60, 20, 90), shade)
                if abs(x - 38) < 11 - (y - 80) * 0.5 and y < 96:
                    c = mix((245, 245, 240), (190, 190, 200), (y - 80) / 16)  # collar
            # neck
            if 62 <= y <= 84 and abs(x - 38) <= 8 - max(0, y - 78) * -0.3:
                c = mix((225, 175, 140), (170, 120, 95), (abs(x - 38) / 8) * 0.8 + (y - 62) / 60)
            # face: an ellipse lit from the upper left
            fx, fy = (x - 38) / 17.5, (y - 44) / 23
            r = fx * fx + fy * fy
            if r <= 1:
                light = 0.15 + 0.45 * r + 0.25 * (fx + 0.2) - 0.1 * fy
                c = mix((250, 210, 175), (185, 130, 100), light)
            # ears
            for ex in (19.5, 56.5):
                if ((x - ex) / 3.2) ** 2 + ((y - 46) / 6) ** 2 <= 1:
                    c = mix((235, 185, 150), (180, 125, 95), abs(y - 46) / 8)
            # hair: a cap over the top of the head and the sides
            hx, hy = (x - 38) / 20, (y - 36) / 22
            if hx * hx + hy * hy <= 1 and (y < 30 - 5 * math.cos(fx * 2.2) or (abs(x - 38) > 16 and y < 44)):
                c = mix((110, 70, 40), (45, 25, 15), 0.3 + 0.5 * abs(hx) + 0.2 * math.sin(x * 0.9 + y * 0.3))
            px[Y][X] = c

    def dot(cx, cy, rx, ry, colour):
        for Y in range(int((cy - ry - 1) * scale), int((cy + ry + 2) * scale)):
            for X in range(int((cx - rx - 1) * scale), int((cx + rx + 2) * scale)):
                if 0 <= X < w and 0 <= Y < h and ((at(X) - cx) / rx) ** 2 + ((at(Y) - cy) / ry) ** 2 <= 1:
                    px[Y][X] = colour

    def put(x, y, colour):
        """one logical pixel"""
        for Y in range(y * scale, (y + 1) * scale):
            for X in range(x * scale, (x + 1) * scale):
                px[Y][X] = colour

    for ex in (31, 45):
        dot(ex, 33, 4.2, 1.2, (70, 45, 30))          # brows
        dot(ex, 41, 3.6, 2.1, (250, 250, 250))       # eyes
        dot(ex + 0.5, 41, 1.7, 1.9, (60, 110, 70))   # irises
        dot(ex + 0.5, 41, 0.8, 0.9, (15, 15, 15))    # pupils
    for y in range(42, 52):                          # nose
        put(38 + (1 if y > 48 else 0), y, (190, 135, 105))
    dot(38.5, 52, 2.6, 1.0, (175, 120, 95))
    for x in range(31, 46):                          # a smile
        y = 58 + round(((x - 38.5) / 7.5) ** 2 * -2.2 + 1.5)
        put(x, y, (150, 60, 60))
        put(x, y + 1, (200, 110, 100))
    return w, h, px


def png_file(chunks):
    """a PNG file of (kind, data) chunks, IEND added"""
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))

    return b'\x89PNG\r\n\x1a\n' + b''.join(chunk(k, d) for k, d in chunks + [(b'IEND', b'')])


def png(width, height, rows):
    """rows of (r, g, b) tuples"""
    raw = b''.join(b'\x00' + bytes(v for p in row for v in p) for row in rows)
    return png_file([(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)),
                     (b'IDAT', zlib.compress(raw, 9))])


def svg(g, title):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d" '
           'shape-rendering="crispEdges">' % (g.width, g.height, g.width, g.height),
           '  <title>%s</title>' % title]
    for y, row in enumerate(g.cells):
        x = 0
        while x < g.width:
            c = row[x]
            run = 1
            while x + run < g.width and row[x + run] == c:
                run += 1
            if PALETTE[c] is not None:
                out.append('  <rect x="%d" y="%d" width="%d" height="1" fill="#%02X%02X%02X"/>' %
                           ((x, y, run) + PALETTE[c]))
            x += run
    out.append('</svg>')
    return '\n'.join(out) + '\n'


# The sizes of the desktop's icon theme (hicolor), in pixels, and those of
# them the windows offer.
THEME_SIZES = (16, 24, 32, 48, 64, 128, 256)
WINDOW_SIZES = (16, 24, 32, 48, 64)


def main():
    c = city()
    (HERE / 'mainicon.svg').write_text(svg(c, 'Fraction Calculator'))
    for name, grid, sizes in (('mainicon', c, THEME_SIZES), ('notebook', notebook(), WINDOW_SIZES)):
        (HERE / name).mkdir(exist_ok=True)
        for size in sizes:
            (HERE / name / ('%d.png' % size)).write_bytes(grid.resized(size).png())
    for scale, name in ((1, 'author.png'), (2, 'author@2x.png')):
        w, h, rows = portrait(scale)
        (HERE / name).write_bytes(png(w, h, rows))


if __name__ == '__main__':
    main()
