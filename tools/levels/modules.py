"""Solid modules: closed outlines in absolute data metres, listed clockwise
(y up), with exactly the number of vertices the catalogue gives. A shape is
made of a few corners; the rest of its vertices round those corners off."""

import math


def signed_area(outline):
    return sum(xa * yb - xb * ya for (xa, ya), (xb, yb) in zip(outline, outline[1:] + outline[:1])) / 2


def _bezier(p0, p1, p2, t):
    return tuple((1 - t) ** 2 * a + 2 * (1 - t) * t * b + t * t * c for a, b, c in zip(p0, p1, p2))


def rounded(corners, count, radius):
    """The closed polygon of the corners with exactly count vertices: each
    corner is replaced by an arc of points; the extra points go to the corners
    in turn, sharpest first."""
    k = len(corners)
    assert count >= k, "a module has at least as many vertices as corners"
    extra = [0] * k

    def turn(i):
        a, b, c = corners[i - 1], corners[i], corners[(i + 1) % k]
        u = math.atan2(b[1] - a[1], b[0] - a[0])
        v = math.atan2(c[1] - b[1], c[0] - b[0])
        return abs((v - u + math.pi) % (2 * math.pi) - math.pi)

    order = sorted(range(k), key=lambda i: -turn(i))
    for j in range(count - k):
        extra[order[j % k]] += 1
    out = []
    for i in range(k):
        a, b, c = corners[i - 1], corners[i], corners[(i + 1) % k]
        if extra[i] == 0:
            out.append(b)
            continue
        la = math.dist(a, b)
        lc = math.dist(b, c)
        r = min(radius, la * 0.4, lc * 0.4)
        p0 = (b[0] + (a[0] - b[0]) * r / la, b[1] + (a[1] - b[1]) * r / la)
        p2 = (b[0] + (c[0] - b[0]) * r / lc, b[1] + (c[1] - b[1]) * r / lc)
        m = extra[i] + 1
        for j in range(m):
            out.append(_bezier(p0, b, p2, j / (m - 1)))
    assert len(out) == count
    return out


def clockwise(outline):
    return outline if signed_area(outline) < 0 else list(reversed(outline))


def slab(x0, x1, bottom, thickness, count, radius=0.6):
    """A floating slab: a flat underside from x0 to x1 with sides leaning in."""
    lean = thickness * 0.25
    corners = [(x0, bottom), (x0 - lean, bottom + thickness * 0.6), (x0 + lean, bottom + thickness),
               (x1 - lean, bottom + thickness), (x1 + lean, bottom + thickness * 0.6), (x1, bottom)]
    if count < len(corners):
        corners = [(x0, bottom), (x0, bottom + thickness), (x1, bottom + thickness), (x1, bottom)]
    return clockwise(rounded(corners, count, radius))


def roof(x0, x1, bottom, thickness, count):
    """A shelter's roof: a flat underside under a low peak."""
    mid = (x0 + x1) / 2
    corners = [(x0, bottom), (x0 - 0.4, bottom + thickness * 0.4), (mid, bottom + thickness * 1.6),
               (x1 + 0.4, bottom + thickness * 0.4), (x1, bottom)]
    if count < len(corners):
        third = (x1 - x0) / 3
        corners = [(x0, bottom), (x0 + third, bottom + thickness * 1.3), (x1 - third, bottom + thickness * 1.3),
                   (x1, bottom)]
    return clockwise(rounded(corners, count, 0.3))


def lintel(x0, x1, bottom, thickness, count):
    """A dressed stone beam: square ends, its corners just worn."""
    corners = [(x0, bottom), (x0, bottom + thickness), (x1, bottom + thickness), (x1, bottom)]
    return clockwise(rounded(corners, count, 0.15))


def crag(x0, x1, bottom, thickness, count, rng):
    """A slab of rock with a ragged top."""
    teeth = max(0, min(count - 4, 6))
    corners = [(x0, bottom), (x0 - 0.3, bottom + thickness * 0.7)]
    for i in range(teeth):
        t = (i + 1) / (teeth + 1)
        corners.append((x0 + (x1 - x0) * t, bottom + thickness * rng.uniform(0.8, 1.4)))
    corners += [(x1 + 0.3, bottom + thickness * 0.7), (x1, bottom)]
    if count < len(corners):
        corners = [(x0, bottom), (x0, bottom + thickness), (x1, bottom + thickness), (x1, bottom)]
    return clockwise(rounded(corners, count, 0.4))


def mound(x0, x1, ground, height, count):
    """A smooth hump of rock lying on level ground from x0 to x1, driven
    over: its top rises from the ground with no kink, its foot lies a metre
    under the ground."""
    top = count - 2
    outline = [(x0, ground - 1.0)]
    for i in range(top):
        t = i / (top - 1)
        outline.append((x0 + (x1 - x0) * t, ground + height * (1 - math.cos(2 * math.pi * t)) / 2))
    outline.append((x1, ground - 1.0))
    return clockwise(outline)


def bridge(x0, x1, top, thickness, count, radius=0.4):
    """A deck over a trench, its top level with the ground at both ends."""
    corners = [(x0, top - thickness), (x0, top), (x1, top), (x1, top - thickness), ((x0 + x1) / 2, top - thickness * 1.8)]
    if count < len(corners):
        corners = corners[:4]
    return clockwise(rounded(corners, count, radius))


def rock(cx, cy, width, height, count, rng, radius=0.8):
    """A floating rock: a lumpy outline around the centre."""
    corners = []
    k = max(4, min(count, 9))
    for i in range(k):
        a = -2 * math.pi * i / k
        s = rng.uniform(0.8, 1.0)
        corners.append((cx + math.cos(a) * width / 2 * s, cy + math.sin(a) * height / 2 * s))
    return clockwise(rounded(corners, count, radius))
