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

    def within(self, draw):
        """Draws inside the physics polygon only (polygon goods)."""
        clip = self.svg.clip('<path d="%s"/>' % self.edge)
        self.svg.add('<g clip-path="%s">' % clip)
        draw()
        self.svg.add("</g>")

    def circle(self, fx, fy, r):
        """A circle path of radius r image points around a fraction point."""
        x, y = self.x(fx), self.y(fy)
        return "M%s,%s A%s,%s 0 1 1 %s,%s A%s,%s 0 1 1 %s,%s Z" % tuple(
            _f(v) for v in (x - r, y, r, r, x + r, y, r, r, x - r, y))


# --- boxes -------------------------------------------------------------------------------
# Each drawing reads at its in-play size (a phone draws goods 12 to 22 pixels
# across): a dark outline around one bold shape in one telling colour, and at
# most one or two details broad enough to survive that size.

def crate(p):
    wood = "#D08C45"
    board = darker(wood, 0.45)

    def details():
        p.stroke(p.rect(0.0, 0.0, 1.0, 1.0, 1.0), board, 4.0)
        brace = p.path(("M", 0.08, 0.76), ("L", 0.76, 0.08), ("L", 0.92, 0.24), ("L", 0.24, 0.92), ("Z",))
        p.fill(brace, lighter(wood, 0.35))
        p.stroke(brace, board, 1.0)
    p.piece(p.d, wood, details)


def parcel(p):
    card = "#C8915A"
    twine = darker(card, 0.55)

    def details():
        p.stroke(p.path(("M", 0, 0.5), ("L", 1, 0.5), ("M", 0.5, 0), ("L", 0.5, 1)), twine, 1.3)
        p.fill(p.rect(0.64, 0.1, 0.92, 0.42, 0.6), "#FFFFFF")
    p.piece(p.d, card, details)
    p.dot(0.5, 0.5, 1.3, twine)


def gift(p):
    paper, ribbon = "#3A86FF", "#FFD60A"
    body = p.rect(0.06, 0.42, 0.94, 1.0, 1.0)
    lid = p.rect(0.0, 0.3, 1.0, 0.56, 1.0)
    bow = p.path(("M", 0.5, 0.36), ("C", 0.2, 0.0, 0.0, 0.16, 0.16, 0.34), ("Z",),
                 ("M", 0.5, 0.36), ("C", 0.8, 0.0, 1.0, 0.16, 0.84, 0.34), ("Z",))
    p.piece(bow, ribbon, width=p.lw * 0.8)
    band = lambda: p.fill(p.path(("M", 0.36, 0), ("L", 0.64, 0), ("L", 0.64, 1), ("L", 0.36, 1), ("Z",)), ribbon)
    p.piece(body, paper, band)
    p.piece(lid, lighter(paper, 0.1), band)


def toolbox(p):
    red = "#E63946"
    handle = p.path(("M", 0.3, 0.42), ("L", 0.3, 0.1), ("L", 0.7, 0.1), ("L", 0.7, 0.42))
    p.stroke(handle, OUTLINE, 3.4)
    p.stroke(handle, "#C9CED6", 1.4)

    def details():
        p.fill(p.path(("M", 0, 0.34), ("L", 1, 0.34), ("L", 1, 0.56), ("L", 0, 0.56), ("Z",)), darker(red, 0.3))
        p.fill(p.rect(0.4, 0.48, 0.6, 0.72, 0.3), "#E9ECEF")
    p.piece(p.rect(0.0, 0.34, 1.0, 1.0, 1.6), red, details)


def books(p):
    """Three books, one on another, their white page edges to the right."""
    covers = ["#3A86FF", "#FFC300", "#E63946"]

    def details():
        for i, colour in enumerate(covers):
            p.fill(p.path(("M", 0, i / 3.0), ("L", 1, i / 3.0), ("L", 1, (i + 1) / 3.0), ("L", 0, (i + 1) / 3.0),
                          ("Z",)), colour)
        p.fill(p.path(("M", 0.78, 0), ("L", 1, 0), ("L", 1, 1), ("L", 0.78, 1), ("Z",)), "#FFFFFF")
        p.stroke(p.path(("M", 0, 1 / 3.0), ("L", 1, 1 / 3.0), ("M", 0, 2 / 3.0), ("L", 1, 2 / 3.0)), OUTLINE, 0.9)
    p.piece(p.rect(0.0, 0.0, 1.0, 1.0, 1.0), covers[0], details, flat=True)


def fridge(p):
    enamel = "#F4F7FA"

    def details():
        p.stroke(p.path(("M", 0, 0.38), ("L", 1, 0.38)), OUTLINE, 1.1)
        for fy0, fy1 in ((0.12, 0.28), (0.48, 0.7)):
            p.stroke(p.path(("M", 0.24, fy0), ("L", 0.24, fy1)), OUTLINE, 1.4)
        p.fill(p.path(("M", 0.7, 0), ("L", 1, 0), ("L", 1, 1), ("L", 0.7, 1), ("Z",)), "#C9D6E3")
    p.piece(p.rect(0.0, 0.0, 1.0, 1.0, 2.0), enamel, details)


def pumpkin_crate(p):
    orange, wood = "#FB8500", "#A86B3C"
    for fx in (0.27, 0.73):
        pumpkin = p.path(("M", fx - 0.25, 0.56), ("Q", fx - 0.27, 0.14, fx, 0.16),
                         ("Q", fx + 0.27, 0.14, fx + 0.25, 0.56), ("Z",))
        p.piece(pumpkin, orange, lambda fx=fx: p.stroke(p.path(("M", fx, 0.2), ("L", fx, 0.56)), darker(orange, 0.35),
                                                        1.0))
        p.stroke(p.path(("M", fx, 0.2), ("L", fx + 0.06, 0.04)), "#386641", 1.6)

    def details():
        p.stroke(p.path(("M", 0, 0.74), ("L", 1, 0.74)), darker(wood, 0.45), 1.0)
    p.piece(p.rect(0.0, 0.48, 1.0, 1.0, 1.2), wood, details)


def television(p):
    cabinet, screen = "#E07A3F", "#26364F"
    for fx in (0.3, 0.64):
        p.stroke(p.path(("M", 0.47, 0.24), ("L", fx, 0.03)), OUTLINE, 1.1)

    def details():
        p.piece(p.rect(0.07, 0.32, 0.72, 0.93, 1.6), screen,
                lambda: p.fill(p.path(("M", 0.12, 0.42), ("L", 0.4, 0.42), ("L", 0.14, 0.72), ("Z",)),
                               "#FFFFFF", 0.55), width=p.lw * 0.8)
        p.dot(0.86, 0.6, 1.4, OUTLINE)
    p.piece(p.rect(0.0, 0.22, 1.0, 1.0, 2.0), cabinet, details)


def hay_bale(p):
    straw = "#EBC65A"

    def details():
        for fx, fy in ((0.16, 0.22), (0.5, 0.62), (0.72, 0.2), (0.2, 0.7)):
            p.stroke(p.path(("M", fx, fy), ("L", fx + 0.14, fy - 0.08)), darker(straw, 0.35), 0.9)
        for fx in (0.34, 0.66):
            p.stroke(p.path(("M", fx, 0), ("L", fx, 1)), "#7A4A1E", 1.5)
    p.piece(p.rect(0.0, 0.0, 1.0, 1.0, 2.6), straw, details)


# --- circles -----------------------------------------------------------------------------

def beach_ball(p):
    cx, cy, r = p.x(0.5), p.y(0.5), p.w / 2.0 - p.lw / 2.0
    colours = ["#E63946", "#FFFFFF", "#FFC300", "#FFFFFF", "#3A86FF", "#FFFFFF"]

    def details():
        for i, colour in enumerate(colours):
            a0, a1 = math.radians(-90 + 60 * i), math.radians(-30 + 60 * i)
            d = "M%s,%s L%s,%s A%s,%s 0 0 1 %s,%s Z" % tuple(_f(v) for v in (
                cx, cy, cx + r * 1.3 * math.cos(a0), cy + r * 1.3 * math.sin(a0), r * 1.3, r * 1.3,
                cx + r * 1.3 * math.cos(a1), cy + r * 1.3 * math.sin(a1)))
            p.fill(d, colour)
        p.dot(0.5, 0.5, 1.4, "#FFFFFF", ring=0.7)
    p.piece(p.d, "#FFFFFF", details, flat=True)


def melon(p):
    rind, stripe = "#9BC53D", "#2D6A4F"

    def details():
        for s in (-0.5, 0.0, 0.5):
            pts = []
            for i in range(9):
                fy = i / 8.0
                bulge = math.sqrt(max(0.0, 1 - (2 * fy - 1) ** 2))
                pts.append((0.5 + s * 0.5 * bulge, fy))
            p.stroke(p.path(("M",) + pts[0], *[("L",) + q for q in pts[1:]]), stripe, 1.9)
    p.piece(p.d, rind, details)
    p.stroke(p.path(("M", 0.5, 0.08), ("Q", 0.52, 0.0, 0.62, 0.02)), "#8B5A2B", 1.2)


def tyre(p):
    rubber, steel = "#33343B", "#C9CED6"
    p.piece(p.d, rubber)
    p.piece(p.circle(0.5, 0.5, p.w * 0.24), steel, width=p.lw * 0.9)
    p.dot(0.5, 0.5, 1.5, OUTLINE)


# --- polygons ----------------------------------------------------------------------------

def sack(p):
    cloth, rope = "#EFE3C4", "#9C5B2E"
    body = outline.rounded(p.pts, 2.5 * p.k)

    def details():
        p.fill(p.path(("M", 0, 0.52), ("L", 1, 0.52), ("L", 1, 0.7), ("L", 0, 0.7), ("Z",)), "#3A86FF")
        neck = p.path(("M", 0.5, 0.26), ("L", 0.38, 0.0), ("M", 0.5, 0.26), ("L", 0.64, 0.0))
        p.stroke(neck, darker(cloth, 0.3), 1.0)
    p.piece(body, cloth, details)
    tie = p.path(("M", 0.18, 0.27), ("Q", 0.5, 0.35, 0.9, 0.25))

    def rope_tie():
        p.stroke(tie, OUTLINE, 3.0)
        p.stroke(tie, rope, 1.4)
    p.within(rope_tie)


def water_jug(p):
    plastic, water = "#D6EEFA", "#1F6FEB"
    hole = p.rect(0.6, 0.12, 0.86, 0.3, 1.2)
    body = outline.rounded(p.pts, 2.0 * p.k) + " " + hole

    def details():
        p.fill(p.path(("M", 0, 0.4), ("Q", 0.25, 0.34, 0.5, 0.4), ("Q", 0.75, 0.46, 1, 0.4), ("L", 1, 1),
                      ("L", 0, 1), ("Z",)), water, 0.9)
        p.stroke(p.path(("M", 0.14, 0.5), ("L", 0.14, 0.84)), "#FFFFFF", 1.3, 0.7)
    p.piece(body, plastic, details)
    cap = p.path(("M", 0.12, 0.14), ("L", 0.3, 0.0), ("L", 0.44, 0.18), ("L", 0.26, 0.32), ("Z",))
    p.within(lambda: p.piece(cap, "#E63946", width=p.lw * 0.8))


def cabbage(p):
    leaf, dark, vein = "#8CC63F", "#4F772D", "#F1F8E0"

    def details():
        p.fill(p.path(("M", 0.2, 0.52), ("Q", 0.5, 0.08, 0.82, 0.48), ("Q", 0.5, 0.64, 0.2, 0.52), ("Z",)),
               lighter(leaf, 0.4))
        for end in ((0.18, 0.4), (0.5, 0.2), (0.82, 0.38)):
            p.stroke(p.path(("M", 0.5, 1.0), ("Q", 0.5, 0.6) + end), vein, 1.1)
        p.stroke(p.path(("M", 0.02, 0.5), ("Q", 0.2, 0.95, 0.6, 1.0)), dark, 1.3)
        p.stroke(p.path(("M", 0.98, 0.48), ("Q", 0.8, 0.95, 0.4, 1.0)), dark, 1.3)
    p.piece(outline.blob(p.pts), leaf, details)


def bread(p):
    crust, cut = "#C8782E", "#FBE3B0"

    def details():
        for fx in (0.14, 0.42, 0.7):
            p.stroke(p.path(("M", fx, 0.5), ("L", fx + 0.18, 0.16)), cut, 2.0)
    p.piece(outline.rounded(p.pts, 3.5 * p.k), crust, details)


def cheese(p):
    rind, top, inside, hole = "#FFC300", "#FFE066", "#FFF1B8", "#D99A00"

    def details():
        p.fill(p.path(("M", 0, 0.3), ("Q", 0.5, -0.2, 1, 0.3), ("Q", 0.5, 0.62, 0, 0.3), ("Z",)), top)
        wedge = p.path(("M", 0.56, 0.32), ("L", 1.0, 0.2), ("L", 1.0, 0.74), ("L", 0.56, 0.88), ("Z",))
        p.fill(wedge, inside)
        p.stroke(wedge, darker(rind, 0.4), 1.0)
        for fx, fy, r in ((0.76, 0.56, 1.5), (0.24, 0.64, 1.5)):
            p.dot(fx, fy, r, hole)
    p.piece(p.d, rind, details)


def candy_tin(p):
    tin, sweet = "#FF006E", "#FFD60A"

    def details():
        p.fill(p.path(("M", 0, 0), ("L", 1, 0), ("L", 1, 0.34), ("L", 0, 0.34), ("Z",)), lighter(tin, 0.35))
        p.stroke(p.path(("M", 0, 0.34), ("L", 1, 0.34)), OUTLINE, 1.0)
    p.piece(p.d, tin, details)
    for side in (-1, 1):
        wing = p.path(("M", 0.5 + side * 0.1, 0.64), ("L", 0.5 + side * 0.32, 0.44), ("L", 0.5 + side * 0.32, 0.84),
                      ("Z",))
        p.piece(wing, sweet, flat=True, width=p.lw * 0.7)
    p.piece(p.circle(0.5, 0.64, p.h * 0.2), sweet, width=p.lw * 0.7)


def grapes(p):
    grape, wicker = "#7B2CBF", "#B86F2B"

    def bunch():
        for fx, fy in ((0.26, 0.26), (0.5, 0.2), (0.74, 0.26), (0.38, 0.42), (0.62, 0.42)):
            shine = lambda fx=fx, fy=fy: p.dot(fx - 0.05, fy - 0.07, 0.9, "#FFFFFF", 0.6)
            p.piece(p.circle(fx, fy, p.h * 0.21), grape, shine, width=p.lw * 0.7)
    p.within(bunch)

    def weave():
        for fx in (0.25, 0.5, 0.75):
            p.stroke(p.path(("M", fx, 0.5), ("L", fx, 1)), darker(wicker, 0.35), 0.9)
    p.piece(outline.rounded(outline.below(p.pts, p.y(0.5)), 1.5 * p.k), wicker, weave)


def fish_tub(p):
    """A tub of ice with a fish lying across it."""
    tub, ice, fish = "#2A9D8F", "#EAF4FB", "#4F7CAC"

    def catch():
        p.fill(p.path(("M", 0, 0), ("L", 1, 0), ("L", 1, 0.56), ("L", 0, 0.56), ("Z",)), ice)
        tail = p.path(("M", 0.34, 0.34), ("L", 0.06, 0.06), ("L", 0.14, 0.36), ("L", 0.06, 0.62), ("Z",))
        body = p.path(("M", 0.96, 0.34), ("Q", 0.66, 0.0, 0.28, 0.34), ("Q", 0.66, 0.68, 0.96, 0.34), ("Z",))
        for part in (tail, body):
            p.fill(part, fish)
            p.stroke(part, OUTLINE, 0.8)
        p.dot(0.8, 0.3, 0.9, "#FFFFFF")
        p.fill(p.path(("M", 0, 0.56), ("L", 1, 0.56), ("L", 1, 0.68), ("L", 0, 0.68), ("Z",)), lighter(tub, 0.35))
        p.stroke(p.path(("M", 0, 0.56), ("L", 1, 0.56)), OUTLINE, 0.9)
    p.piece(p.d, tub, catch)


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
        place.edge = outline.polyline(shape)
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
