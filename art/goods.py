"""Goods 1..20 and the plain crate.  Each image shows one thing with its own
silhouette and one telling detail, drawn inside the physics shape the game
gives it (box from the image size, circle of radius width/2, or one of the
polygons A..E) at 32 points per metre.  Polygon goods have their own tablet
drawing from the tablet polygon; boxes and circles double the phone drawing."""

import math
from collections import namedtuple

import outline
from svgkit import OUTLINE, Svg, darker, lighter

LINE = 1.5      # outline width of goods, in phone points

# Goods polygons in metres around the image centre (y up), phone and tablet.
POLYGONS = {
    "A": {"phone": [(-0.03125, 0.253125), (-0.165625, 0.2), (-0.228125, -0.08125), (-0.196875, -0.24375),
                    (0.228125, -0.209375), (0.178125, 0.240625)],
          "tablet": [(0.0125, 0.521875), (-0.3125, 0.41875), (-0.53125, -0.128125), (-0.50625, -0.496875),
                     (0.509375, -0.428125), (0.39375, 0.503125)]},
    "B": {"phone": [(0.059375, 0.246875), (-0.196875, 0.190625), (-0.2375, -0.0375), (-0.225, -0.2375),
                    (0.25, -0.23125), (0.209375, 0.240625)],
          "tablet": [(0.121875, 0.503125), (-0.390625, 0.40625), (-0.528125, -0.253125), (-0.465625, -0.50625),
                     (0.484375, -0.5125), (0.534375, 0.078125), (0.378125, 0.525)]},
    "C": {"phone": [(-0.125, 0.259375), (-0.25, 0.053125), (-0.08125, -0.246875), (0.25, -0.240625),
                    (0.23125, 0.13125), (0.065625, 0.24375)],
          "tablet": [(-0.290625, 0.525), (-0.515625, 0.115625), (-0.153125, -0.528125), (0.51875, -0.5),
                     (0.415625, 0.375)]},
    "D": {"phone": [(-0.225, 0.234375), (-0.246875, -0.1875), (-0.178125, -0.23125), (0.234375, -0.1875),
                    (0.19375, 0.246875)],
          "tablet": [(-0.428125, 0.51875), (-0.525, -0.33125), (-0.278125, -0.525), (0.53125, -0.38125),
                     (0.390625, 0.534375)]},
    "E": {"phone": [(-0.125, 0.1875), (-0.234375, 0.08125), (-0.23125, -0.10625), (-0.11875, -0.1875),
                    (0.159375, -0.16875), (0.246875, -0.090625), (0.25, 0.09375), (0.115625, 0.190625)],
          "tablet": [(-0.271875, 0.384375), (-0.5125, 0.215625), (-0.50625, -0.225), (-0.28125, -0.378125),
                     (0.35, -0.39375), (0.534375, -0.203125), (0.521875, 0.215625), (0.234375, 0.409375)]},
}


def _f(value):
    return outline.f(value)


class Place:
    """Where one goods drawing goes: the box of its visible outer edge, the
    device scale k (1 phone, 2 tablet) and the outline path of its shape."""

    def __init__(self, svg, k, edge, d):
        self.svg, self.k, self.d = svg, k, d
        self.x0, self.y0, self.x1, self.y1 = edge
        self.w, self.h = self.x1 - self.x0, self.y1 - self.y0
        self.lw = LINE * k

    def x(self, fx):
        return self.x0 + fx * self.w

    def y(self, fy):
        return self.y0 + fy * self.h

    def at(self, fx, fy):
        return "%s,%s" % (_f(self.x(fx)), _f(self.y(fy)))

    def path(self, *steps):
        """A path from steps like ("M", fx, fy), ("Q", fx, fy, fx, fy), ("Z",)."""
        out = []
        for step in steps:
            coords = step[1:]
            out.append(step[0] + " ".join(self.at(coords[i], coords[i + 1]) for i in range(0, len(coords), 2)))
        return " ".join(out)

    def piece(self, d, colour, details=None, flat=False, opacity=1.0, width=None):
        """A filled part: gradient fill, details clipped to it, outline on top."""
        fill = colour if flat else self.svg.gradient(colour)
        self.svg.add('<path d="%s" fill="%s" fill-opacity="%s" fill-rule="evenodd"/>' % (d, fill, _f(opacity)))
        if details:
            clip = self.svg.clip('<path d="%s" clip-rule="evenodd"/>' % d)
            self.svg.add('<g clip-path="%s">' % clip)
            details()
            self.svg.add("</g>")
        self.svg.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>'
                     % (d, OUTLINE, _f(width or self.lw)))

    def stroke(self, d, colour, width, opacity=1.0):
        """A detail line in phone points (scaled by k), round ends."""
        self.svg.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-opacity="%s" '
                     'stroke-linecap="round" stroke-linejoin="round"/>' % (d, colour, _f(width * self.k), _f(opacity)))

    def fill(self, d, colour, opacity=1.0):
        self.svg.add('<path d="%s" fill="%s" fill-opacity="%s"/>' % (d, colour, _f(opacity)))

    def dot(self, fx, fy, r, colour, opacity=1.0, ring=0.0):
        """A round spot of radius r phone points; ring > 0 outlines it."""
        stroke = ' stroke="%s" stroke-width="%s"' % (OUTLINE, _f(ring * self.k)) if ring else ""
        self.svg.add('<circle cx="%s" cy="%s" r="%s" fill="%s" fill-opacity="%s"%s/>'
                     % (_f(self.x(fx)), _f(self.y(fy)), _f(r * self.k), colour, _f(opacity), stroke))

    def rect(self, fx0, fy0, fx1, fy1, radius=0.0):
        """A rounded rectangle path between fractions of the edge box."""
        x0, y0, x1, y1 = self.x(fx0), self.y(fy0), self.x(fx1), self.y(fy1)
        inner = self.lw / 2.0
        return outline.rounded([(x0 + inner, y0 + inner), (x1 - inner, y0 + inner), (x1 - inner, y1 - inner),
                                (x0 + inner, y1 - inner)], radius * self.k)

    def circle(self, fx, fy, r):
        """A circle path of radius r image points around a fraction point."""
        x, y = self.x(fx), self.y(fy)
        return "M%s,%s A%s,%s 0 1 1 %s,%s A%s,%s 0 1 1 %s,%s Z" % tuple(
            _f(v) for v in (x - r, y, r, r, x + r, y, r, r, x - r, y))

    def shine(self, fx, fy, rx, ry):
        """The soft highlight at the top left that the light puts on a body."""
        self.svg.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#FFFFFF" fill-opacity="0.45"/>'
                     % (_f(self.x(fx)), _f(self.y(fy)), _f(rx * self.k), _f(ry * self.k)))


# --- boxes -------------------------------------------------------------------------------

def crate(p):
    wood = "#DDA15E"
    board = darker(wood, 0.35)

    def details():
        for fy in (0.36, 0.64):
            p.stroke(p.path(("M", 0, fy), ("L", 1, fy)), board, 0.8)
        p.fill(p.path(("M", 0.08, 0.78), ("L", 0.78, 0.08), ("L", 0.92, 0.22), ("L", 0.22, 0.92), ("Z",)),
               lighter(wood, 0.25))
        p.stroke(p.path(("M", 0.08, 0.78), ("L", 0.78, 0.08), ("M", 0.22, 0.92), ("L", 0.92, 0.22)), board, 0.8)
        p.stroke(p.rect(0.0, 0.0, 1.0, 1.0, 1.0), board, 3.2)
        for fx, fy in ((0.17, 0.17), (0.83, 0.17), (0.17, 0.83), (0.83, 0.83)):
            p.dot(fx, fy, 0.7, OUTLINE, 0.8)
    p.piece(p.d, wood, details)


def parcel(p):
    card = "#D4A373"

    def details():
        p.fill(p.path(("M", 0, 0.36), ("L", 1, 0.36), ("L", 1, 0.6), ("L", 0, 0.6), ("Z",)), "#F3E3C3", 0.9)
        p.stroke(p.path(("M", 0, 0.36), ("L", 1, 0.36), ("M", 0, 0.6), ("L", 1, 0.6)), darker(card, 0.3), 0.5)
        p.fill(p.rect(0.56, 0.5, 0.9, 0.92, 0.8), "#FFFFFF")
        p.fill(p.path(("M", 0.62, 0.66), ("L", 0.84, 0.66), ("L", 0.84, 0.74), ("L", 0.62, 0.74), ("Z",)),
               "#E63946")
        p.stroke(p.path(("M", 0.62, 0.82), ("L", 0.8, 0.82)), OUTLINE, 0.6, 0.7)
    p.piece(p.d, card, details)


def gift(p):
    paper, ribbon = "#3A86FF", "#FFE066"
    body = p.rect(0.06, 0.42, 0.94, 1.0, 1.0)
    lid = p.rect(0.0, 0.3, 1.0, 0.56, 1.0)
    bow = p.path(("M", 0.5, 0.36), ("C", 0.2, 0.02, 0.0, 0.18, 0.18, 0.34), ("Z",),
                 ("M", 0.5, 0.36), ("C", 0.8, 0.02, 1.0, 0.18, 0.82, 0.34), ("Z",))
    p.piece(bow, ribbon, width=p.lw * 0.8)
    band = lambda: p.fill(p.path(("M", 0.4, 0), ("L", 0.6, 0), ("L", 0.6, 1), ("L", 0.4, 1), ("Z",)), ribbon)
    p.piece(body, paper, band)
    p.piece(lid, lighter(paper, 0.1), band)
    p.dot(0.5, 0.34, 1.1, ribbon, ring=0.8)


def toolbox(p):
    red = "#E63946"
    handle = p.path(("M", 0.3, 0.42), ("L", 0.3, 0.12), ("L", 0.7, 0.12), ("L", 0.7, 0.42))
    p.stroke(handle, OUTLINE, 3.2)
    p.stroke(handle, "#C9CED6", 1.4)

    def details():
        p.fill(p.path(("M", 0, 0.36), ("L", 1, 0.36), ("L", 1, 0.58), ("L", 0, 0.58), ("Z",)), darker(red, 0.2))
        for fx in (0.22, 0.7):
            p.fill(p.rect(fx, 0.5, fx + 0.1, 0.72, 0.3), "#E9ECEF")
    p.piece(p.rect(0.0, 0.34, 1.0, 1.0, 1.6), red, details)


def books(p):
    covers = [("#457B9D", 0.0, 0.94, 0.66, 1.0), ("#E63946", 0.08, 1.0, 0.33, 0.67), ("#06D6A0", 0.0, 0.88, 0.0, 0.34)]
    for colour, fx0, fx1, fy0, fy1 in covers:
        def pages(fx0=fx0, fx1=fx1, fy0=fy0, fy1=fy1):
            thick = (fy1 - fy0) * 0.3
            p.fill(p.path(("M", fx0 + 0.3, fy0 + thick), ("L", fx1, fy0 + thick), ("L", fx1, fy1 - thick),
                          ("L", fx0 + 0.3, fy1 - thick), ("Z",)), "#FFFDF5")
            p.stroke(p.path(("M", fx0 + 0.3, fy0 + thick), ("L", fx0 + 0.3, fy1 - thick)), OUTLINE, 0.6, 0.6)
        p.piece(p.rect(fx0, fy0, fx1, fy1, 0.8), colour, pages)


def fridge(p):
    enamel = "#A8DADC"

    def details():
        p.stroke(p.path(("M", 0, 0.36), ("L", 1, 0.36)), OUTLINE, 1.0)
        p.fill(p.rect(0.0, 0.9, 1.0, 1.0, 0.0), darker(enamel, 0.35))
        for fy0, fy1 in ((0.14, 0.3), (0.44, 0.66)):
            p.stroke(p.path(("M", 0.26, fy0), ("L", 0.26, fy1)), OUTLINE, 1.6)
            p.stroke(p.path(("M", 0.26, fy0), ("L", 0.26, fy1)), "#E9ECEF", 0.6)
        p.shine(0.7, 0.5, 0.8, 3.0)
    p.piece(p.rect(0.0, 0.0, 1.0, 1.0, 2.0), enamel, details)


def pumpkin_crate(p):
    orange, wood = "#FB8500", "#C08552"
    for fx in (0.3, 0.7):
        p.stroke(p.path(("M", fx, 0.3), ("Q", fx + 0.02, 0.12, fx + 0.12, 0.06)), OUTLINE, 2.6)
        p.stroke(p.path(("M", fx, 0.3), ("Q", fx + 0.02, 0.12, fx + 0.12, 0.06)), "#606C38", 1.2)
        pumpkin = p.path(("M", fx - 0.27, 0.5), ("Q", fx - 0.27, 0.2, fx, 0.22), ("Q", fx + 0.27, 0.2, fx + 0.27, 0.5),
                         ("Z",))
        p.piece(pumpkin, orange, lambda fx=fx: p.stroke(p.path(("M", fx, 0.24), ("L", fx, 0.5)), darker(orange, 0.3),
                                                        0.7))

    def details():
        p.fill(p.path(("M", 0, 0.62), ("L", 1, 0.62), ("L", 1, 0.72), ("L", 0, 0.72), ("Z",)), orange)
        p.stroke(p.path(("M", 0, 0.62), ("L", 1, 0.62), ("M", 0, 0.72), ("L", 1, 0.72)), OUTLINE, 0.8)
        for fx in (0.16, 0.84):
            p.stroke(p.path(("M", fx, 0.4), ("L", fx, 1)), darker(wood, 0.3), 0.8)
    p.piece(p.rect(0.0, 0.4, 1.0, 1.0, 1.2), wood, details)


def television(p):
    cabinet, screen = "#F4A261", "#355070"
    for fx in (0.3, 0.62):
        p.stroke(p.path(("M", 0.46, 0.22), ("L", fx, 0.04)), OUTLINE, 0.9)
    p.dot(0.3, 0.05, 0.8, OUTLINE)
    p.dot(0.62, 0.05, 0.8, OUTLINE)

    def details():
        p.piece(p.rect(0.08, 0.34, 0.7, 0.9, 2.0), screen,
                lambda: p.fill(p.path(("M", 0.14, 0.46), ("Q", 0.3, 0.38, 0.44, 0.4), ("L", 0.16, 0.72), ("Z",)),
                               "#FFFFFF", 0.45), width=p.lw * 0.8)
        p.dot(0.85, 0.45, 1.4, "#2B2D42")
        p.dot(0.85, 0.68, 1.1, "#2B2D42")
        p.stroke(p.path(("M", 0.79, 0.83), ("L", 0.91, 0.83)), darker(cabinet, 0.4), 0.6)
    p.piece(p.rect(0.0, 0.22, 1.0, 1.0, 2.0), cabinet, details)


def hay_bale(p):
    straw = "#E9C46A"

    def details():
        for i in range(9):
            fx, fy = 0.12 + (i * 0.37) % 0.8, 0.15 + (i * 0.29) % 0.75
            p.stroke(p.path(("M", fx, fy), ("L", fx + 0.12, fy - 0.05)), darker(straw, 0.3), 0.6)
        for fx in (0.3, 0.7):
            p.stroke(p.path(("M", fx, 0), ("L", fx, 1)), "#8B5A2B", 1.3)
    p.piece(p.rect(0.0, 0.0, 1.0, 1.0, 2.6), straw, details)


# --- circles -----------------------------------------------------------------------------

def beach_ball(p):
    cx, cy, r = p.x(0.5), p.y(0.5), p.w / 2.0 - p.lw / 2.0
    pole = (cx - r * 0.18, cy - r * 0.28)
    colours = ["#E63946", "#FFFFFF", "#FFC300", "#FFFFFF", "#3A86FF", "#FFFFFF"]

    def rim(angle):
        return cx + r * 1.2 * math.cos(angle), cy + r * 1.2 * math.sin(angle)

    def details():
        for i, colour in enumerate(colours):
            a0, a1 = math.radians(-100 + 60 * i), math.radians(-40 + 60 * i)
            e0, e1 = rim(a0), rim(a1)
            bend0 = (pole[0] + (e0[0] - pole[0]) * 0.5 + math.cos(a0 + 1.2) * r * 0.3,
                     pole[1] + (e0[1] - pole[1]) * 0.5 + math.sin(a0 + 1.2) * r * 0.3)
            bend1 = (pole[0] + (e1[0] - pole[0]) * 0.5 + math.cos(a1 + 1.2) * r * 0.3,
                     pole[1] + (e1[1] - pole[1]) * 0.5 + math.sin(a1 + 1.2) * r * 0.3)
            d = "M%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z" % tuple(
                _f(v) for v in (pole + bend0 + e0 + e1 + bend1 + pole))
            p.fill(d, colour)
        p.dot((pole[0] - p.x0) / p.w, (pole[1] - p.y0) / p.h, 1.3, "#FFFFFF", ring=0.7)
        p.shine(0.68, 0.3, 1.6, 1.0)
    p.piece(p.d, "#FFFFFF", details, flat=True)


def melon(p):
    rind, stripe = "#A7C957", "#386641"

    def details():
        for s in (-0.62, -0.2, 0.2, 0.62):
            pts = []
            for i in range(13):
                fy = i / 12.0
                bulge = math.sqrt(max(0.0, 1 - (2 * fy - 1) ** 2))
                wiggle = 0.035 * (1 if i % 2 else -1) * bulge
                pts.append((0.5 + s * 0.5 * bulge + wiggle, fy))
            p.stroke(p.path(("M",) + pts[0], *[("L",) + q for q in pts[1:]]), stripe, 1.5)
        p.shine(0.34, 0.3, 1.6, 1.1)
    p.piece(p.d, rind, details)
    p.stroke(p.path(("M", 0.5, 0.1), ("Q", 0.52, 0.02, 0.6, 0.04)), "#8B5A2B", 1.0)


def tyre(p):
    rubber, steel = "#3D3D3D", "#C9CED6"

    def tread():
        for i in range(16):
            a = 2 * math.pi * i / 16
            p.stroke(p.path(("M", 0.5 + 0.5 * math.cos(a), 0.5 + 0.5 * math.sin(a)),
                            ("L", 0.5 + 0.4 * math.cos(a + 0.12), 0.5 + 0.4 * math.sin(a + 0.12))), "#1E1E24", 1.0)

    def bolts():
        for i in range(5):
            a = 2 * math.pi * i / 5 - math.pi / 2
            p.dot(0.5 + 0.14 * math.cos(a), 0.5 + 0.14 * math.sin(a), 0.6, OUTLINE)
    p.piece(p.d, rubber, tread)
    p.piece(p.circle(0.5, 0.5, p.w * 0.27), steel, bolts, width=p.lw * 0.8)
    p.dot(0.5, 0.5, 1.2, "#E9ECEF", ring=0.6)


# --- polygons ----------------------------------------------------------------------------

def sack(p):
    cloth = "#EADCC0"
    body = outline.rounded(p.pts, 2.5 * p.k)

    def details():
        for fx0, fx1 in ((0.5, 0.36), (0.6, 0.7)):
            p.stroke(p.path(("M", fx0, 0.26), ("L", fx1, 0.0)), darker(cloth, 0.25), 0.7)
        p.stroke(p.path(("M", 0.5, 0.86), ("L", 0.5, 0.42)), "#BC6C25", 0.8)
        for fy in (0.5, 0.62, 0.74):
            p.dot(0.43, fy, 1.0, "#DDA15E")
            p.dot(0.57, fy, 1.0, "#DDA15E")
        p.dot(0.5, 0.42, 1.0, "#DDA15E")
    p.piece(body, cloth, details)
    p.stroke(p.path(("M", 0.16, 0.27), ("Q", 0.5, 0.36, 0.92, 0.25)), OUTLINE, 2.4)
    p.stroke(p.path(("M", 0.16, 0.27), ("Q", 0.5, 0.36, 0.92, 0.25)), "#BC6C25", 1.0)


def water_jug(p):
    plastic, water = "#CDEBF7", "#3A86FF"
    hole = p.rect(0.6, 0.12, 0.86, 0.3, 1.2)
    body = outline.rounded(p.pts, 2.0 * p.k) + " " + hole

    def details():
        p.fill(p.path(("M", 0, 0.48), ("Q", 0.25, 0.42, 0.5, 0.48), ("Q", 0.75, 0.54, 1, 0.48), ("L", 1, 1),
                      ("L", 0, 1), ("Z",)), water, 0.55)
        p.stroke(p.path(("M", 0.12, 0.4), ("L", 0.12, 0.85)), "#FFFFFF", 1.2, 0.7)
    p.piece(body, plastic, details)
    cap = p.path(("M", 0.14, 0.14), ("L", 0.3, 0.02), ("L", 0.42, 0.18), ("L", 0.26, 0.3), ("Z",))
    p.piece(cap, water, width=p.lw * 0.8)


def cabbage(p):
    leaf, dark, vein = "#A7C957", "#6A994E", "#EEF6DC"

    def details():
        p.fill(p.path(("M", 0.22, 0.5), ("Q", 0.5, 0.1, 0.8, 0.46), ("Q", 0.5, 0.62, 0.22, 0.5), ("Z",)),
               lighter(leaf, 0.35))
        for end in ((0.2, 0.42), (0.5, 0.22), (0.8, 0.4)):
            p.stroke(p.path(("M", 0.5, 1.0), ("Q", 0.5, 0.6) + end), vein, 0.8)
        p.stroke(p.path(("M", 0.02, 0.5), ("Q", 0.2, 0.95, 0.6, 1.0)), dark, 1.1)
        p.stroke(p.path(("M", 0.98, 0.48), ("Q", 0.8, 0.95, 0.4, 1.0)), dark, 1.1)
    p.piece(outline.blob(p.pts), leaf, details)


def bread(p):
    crust, cut = "#D08C44", "#F8E1B5"

    def details():
        for fx in (0.18, 0.42, 0.66):
            p.stroke(p.path(("M", fx, 0.42), ("Q", fx + 0.04, 0.22, fx + 0.16, 0.14)), cut, 1.5)
        p.fill(p.path(("M", 0, 0.8), ("L", 1, 0.8), ("L", 1, 1), ("L", 0, 1), ("Z",)), darker(crust, 0.2))
    p.piece(outline.rounded(p.pts, 3.5 * p.k), crust, details)


def cheese(p):
    rind, top, inside, hole = "#FFC300", "#FFE066", "#FFF1B8", "#E0A800"

    def details():
        p.fill(p.path(("M", 0, 0.3), ("Q", 0.5, -0.2, 1, 0.3), ("Q", 0.5, 0.62, 0, 0.3), ("Z",)), top)
        p.stroke(p.path(("M", 0, 0.3), ("Q", 0.5, 0.62, 1, 0.3)), darker(rind, 0.3), 0.8)
        wedge = p.path(("M", 0.52, 0.3), ("L", 1.0, 0.18), ("L", 1.0, 0.72), ("L", 0.52, 0.86), ("Z",))
        p.fill(wedge, inside)
        p.stroke(wedge, darker(rind, 0.35), 0.8)
        for fx, fy, r in ((0.7, 0.5, 1.1), (0.86, 0.68, 0.8), (0.2, 0.62, 1.0), (0.36, 0.8, 0.8)):
            p.dot(fx, fy, r, hole)
    p.piece(p.d, rind, details)


def candy_tin(p):
    tin, sweet = "#FF006E", "#FFE066"

    def details():
        p.fill(p.path(("M", 0, 0), ("L", 1, 0), ("L", 1, 0.34), ("L", 0, 0.34), ("Z",)), lighter(tin, 0.3))
        p.stroke(p.path(("M", 0, 0.34), ("L", 1, 0.34)), OUTLINE, 0.9)
        for fx, fy in ((0.14, 0.6), (0.86, 0.62), (0.3, 0.88), (0.72, 0.88)):
            p.dot(fx, fy, 0.8, "#FFFFFF", 0.9)
    p.piece(p.d, tin, details)
    for side in (-1, 1):
        wing = p.path(("M", 0.5 + side * 0.08, 0.64), ("L", 0.5 + side * 0.26, 0.48), ("L", 0.5 + side * 0.26, 0.8),
                      ("Z",))
        p.piece(wing, sweet, flat=True, width=p.lw * 0.55)
    p.piece(p.circle(0.5, 0.64, p.h * 0.17), sweet, width=p.lw * 0.6)
    p.stroke(p.path(("M", 0.45, 0.58), ("Q", 0.5, 0.66, 0.55, 0.7)), "#FB5607", 0.8)


def grapes(p):
    grape, wicker = "#8338EC", "#BC6C25"
    clip = p.svg.clip('<path d="%s"/>' % p.d)
    p.svg.add('<g clip-path="%s">' % clip)
    p.piece(p.path(("M", 0.62, 0.16), ("Q", 0.8, -0.08, 0.98, 0.16), ("Q", 0.8, 0.3, 0.62, 0.16), ("Z",)), "#6A994E",
            width=p.lw * 0.6)
    for fx, fy in ((0.3, 0.2), (0.5, 0.16), (0.16, 0.44), (0.38, 0.4), (0.6, 0.38), (0.82, 0.42)):
        p.piece(p.circle(fx, fy, p.h * 0.17), grape, lambda fx=fx, fy=fy: p.dot(fx - 0.04, fy - 0.06, 0.6, "#FFFFFF",
                                                                               0.6), width=p.lw * 0.6)
    p.svg.add("</g>")

    def weave():
        for fx in (0.2, 0.4, 0.6, 0.8):
            p.stroke(p.path(("M", fx, 0.5), ("L", fx, 1)), darker(wicker, 0.3), 0.7)
        p.stroke(p.path(("M", 0, 0.76), ("L", 1, 0.76)), lighter(wicker, 0.3), 0.8)
        p.fill(p.path(("M", 0, 0.5), ("L", 1, 0.5), ("L", 1, 0.62), ("L", 0, 0.62), ("Z",)), darker(wicker, 0.2))
    p.piece(outline.rounded(outline.below(p.pts, p.y(0.5)), 1.5 * p.k), wicker, weave)


def fish_tub(p):
    tub, scales = "#2A9D8F", "#6C9BCF"
    clip = p.svg.clip('<path d="%s"/>' % p.d)
    p.svg.add('<g clip-path="%s">' % clip)
    fish = p.path(("M", 0.92, 0.34), ("Q", 0.62, 0.02, 0.3, 0.28), ("L", 0.1, 0.1), ("L", 0.12, 0.56),
                  ("L", 0.3, 0.4), ("Q", 0.62, 0.66, 0.92, 0.34), ("Z",))
    p.piece(fish, scales, lambda: p.stroke(p.path(("M", 0.7, 0.18), ("Q", 0.75, 0.34, 0.69, 0.5)),
                                           darker(scales, 0.4), 0.8), width=p.lw * 0.8)
    p.dot(0.8, 0.3, 1.0, "#FFFFFF", ring=0.5)
    p.dot(0.81, 0.3, 0.5, OUTLINE)
    p.svg.add("</g>")

    def ribs():
        p.fill(p.path(("M", 0, 0.5), ("L", 1, 0.5), ("L", 1, 0.64), ("L", 0, 0.64), ("Z",)), lighter(tub, 0.3))
        p.stroke(p.path(("M", 0, 0.64), ("L", 1, 0.64)), darker(tub, 0.3), 0.7)
        for fx in (0.3, 0.5, 0.7):
            p.stroke(p.path(("M", fx, 0.72), ("L", fx, 0.92)), darker(tub, 0.25), 0.8)
    p.piece(outline.rounded(outline.below(p.pts, p.y(0.5)), 1.5 * p.k), tub, ribs)


# --- the table and the images --------------------------------------------------------------

Goods = namedtuple("Goods", "shape size what draw")

# Goods types 1..20: physics shape, phone size in points, what it shows, how it is drawn.
GOODS = [
    Goods("box", (16, 16), "wooden crate", crate),
    Goods("box", (20, 12), "long parcel", parcel),
    Goods("circle", (16, 16), "beach ball", beach_ball),
    Goods("circle", (14, 14), "melon", melon),
    Goods("circle", (18, 18), "spare tyre", tyre),
    Goods("A", (22, 22), "sack of flour", sack),
    Goods("B", (22, 22), "water jug", water_jug),
    Goods("C", (22, 22), "cabbage", cabbage),
    Goods("D", (22, 22), "bread loaf", bread),
    Goods("box", (14, 14), "gift box", gift),
    Goods("box", (18, 14), "toolbox", toolbox),
    Goods("E", (22, 18), "cheese wheel", cheese),
    Goods("E", (22, 18), "candy tin", candy_tin),
    Goods("E", (22, 18), "grape basket", grapes),
    Goods("E", (22, 18), "fish tub", fish_tub),
    Goods("box", (16, 12), "book stack", books),
    Goods("box", (12, 18), "fridge", fridge),
    Goods("box", (16, 16), "pumpkin crate", pumpkin_crate),
    Goods("box", (20, 14), "television", television),
    Goods("box", (14, 14), "hay bale", hay_bale),
]


def has_tablet_drawing(type_number):
    return GOODS[type_number - 1].shape in POLYGONS


def goods(type_number, device="phone"):
    """The image of goods type 1..20; a box or circle fills the image less a
    1-point margin, a polygon is its hull at 32 points per metre."""
    item = GOODS[type_number - 1]
    k = 2 if device == "tablet" else 1
    w, h = item.size[0] * k, item.size[1] * k
    svg = Svg(w, h)
    half = LINE * k / 2.0
    if item.shape in POLYGONS:
        shape = outline.hull(outline.to_points(POLYGONS[item.shape][device], w / 2.0, h / 2.0))
        place = Place(svg, k, outline.bounds(shape), None)
        place.pts = outline.inset(shape, half)
        place.d = outline.rounded(place.pts, 1.5 * k)
    else:
        place = Place(svg, k, (k, k, w - k, h - k), None)
        if item.shape == "circle":
            place.d = place.circle(0.5, 0.5, place.w / 2.0 - half)
        else:
            place.d = place.rect(0.0, 0.0, 1.0, 1.0, 1.5)
    item.draw(place)
    return svg


def blocks():
    svg = Svg(16, 16)
    svg.solid("rect", "#BC6C25", shadow=False, x=2.0, y=2.0, width=12.0, height=12.0, rx=1.5)
    svg.add('<path d="M3,3 L13,13 M13,3 L3,13" stroke="%s" stroke-width="1.2" stroke-opacity="0.6"/>' % OUTLINE)
    return svg
