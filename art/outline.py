"""Outlines that follow physics shapes: metres to image points, convex hulls,
inward offsets (so a stroke's outer edge lies on the shape) and SVG paths
with rounded corners.  Image points have y pointing down."""

import math

PPM = 32.0      # points per metre


def to_points(pts, cx, cy, scale=PPM):
    """Body-frame metres (y up) to image points around the centre (cx, cy)."""
    return [(cx + x * scale, cy - y * scale) for x, y in pts]


def hull(pts):
    """Convex hull, as the physics library builds it from a vertex list."""
    pts = sorted(set(pts))
    if len(pts) < 3:
        return pts

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


def signed_area(pts):
    return 0.5 * sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(pts, pts[1:] + pts[:1]))


def inset(pts, distance):
    """Moves every edge of a convex polygon inward by distance."""
    side = 1.0 if signed_area(pts) > 0 else -1.0
    lines = []
    for a, b in zip(pts, pts[1:] + pts[:1]):
        dx, dy = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dy)
        nx, ny = -dy / length * side, dx / length * side
        lines.append(((a[0] + nx * distance, a[1] + ny * distance), (dx, dy)))
    out = []
    for (p, d), (q, e) in zip(lines[-1:] + lines[:-1], lines):
        det = d[0] * e[1] - d[1] * e[0]
        if abs(det) < 1e-9:
            out.append(q)
            continue
        t = ((q[0] - p[0]) * e[1] - (q[1] - p[1]) * e[0]) / det
        out.append((p[0] + d[0] * t, p[1] + d[1] * t))
    return out


def bounds(pts):
    xs, ys = [x for x, _ in pts], [y for _, y in pts]
    return min(xs), min(ys), max(xs), max(ys)


def f(value):
    return ("%.2f" % value).rstrip("0").rstrip(".")


def polyline(pts, close=True):
    d = "M" + " L".join("%s,%s" % (f(x), f(y)) for x, y in pts)
    return d + (" Z" if close else "")


def rounded(pts, radius):
    """A closed path along the polygon whose corners are cut and curved."""
    n = len(pts)
    parts = []
    for i in range(n):
        prev, here, nxt = pts[i - 1], pts[i], pts[(i + 1) % n]
        cut_in = min(radius, math.dist(prev, here) / 2.0)
        cut_out = min(radius, math.dist(here, nxt) / 2.0)
        a = _towards(here, prev, cut_in)
        b = _towards(here, nxt, cut_out)
        parts.append(("M" if i == 0 else "L") + "%s,%s Q%s,%s %s,%s"
                     % (f(a[0]), f(a[1]), f(here[0]), f(here[1]), f(b[0]), f(b[1])))
    return " ".join(parts) + " Z"


def blob(pts):
    """A smooth closed curve through the edge midpoints, for soft round things."""
    mids = [((a[0] + b[0]) / 2.0, (a[1] + b[1]) / 2.0) for a, b in zip(pts, pts[1:] + pts[:1])]
    d = "M%s,%s" % (f(mids[-1][0]), f(mids[-1][1]))
    for corner, mid in zip(pts, mids):
        d += " Q%s,%s %s,%s" % (f(corner[0]), f(corner[1]), f(mid[0]), f(mid[1]))
    return d + " Z"


def _towards(a, b, distance):
    length = math.dist(a, b) or 1.0
    return (a[0] + (b[0] - a[0]) * distance / length, a[1] + (b[1] - a[1]) * distance / length)


def below(pts, y):
    """The part of a convex polygon at or below the line at height y (image points)."""
    out = []
    for a, b in zip(pts, pts[1:] + pts[:1]):
        if a[1] >= y:
            out.append(a)
        if (a[1] >= y) != (b[1] >= y):
            t = (y - a[1]) / (b[1] - a[1])
            out.append((a[0] + (b[0] - a[0]) * t, y))
    return out
