"""The ground of a level as one profile over the whole track, built piece by
piece from left to right in data metres (tablet metres, before the game's
stretch): X from the left end of the track, Y up from the bottom of the boxes.

The game stretches the level by 2 across and 1.5 up, and a phone plays it at
half size, so a slope in the data is 0.75 times as steep on the screen of
either device, and a data metre across is a phone's metre along the track.
The pieces therefore take slopes as the angle the player sees.
"""

import math

# How much steeper the data are than the ground the player drives on.
Y_STRETCH = 0.75
# Dense sampling of curved pieces, metres.
STEP = 0.5


def data_rise(length, degrees):
    """The rise in the data of a slope of the seen angle over the length."""
    return length * math.tan(math.radians(degrees)) / Y_STRETCH


def run_for(rise, degrees):
    """The length over which a rise in the data has the seen angle."""
    return abs(rise) * Y_STRETCH / math.tan(math.radians(degrees))


class Track:
    """A profile under construction. Every piece starts where the last ended;
    a cliff is two points at the same X."""

    def __init__(self, y):
        self.points = [(0.0, y)]
        # Trenches made to be bridged: (left, right, ground height), and
        # those a module bridges.
        self.gaps = []
        self.bridged = set()

    @property
    def x(self):
        return self.points[-1][0]

    @property
    def y(self):
        return self.points[-1][1]

    def _to(self, x, y):
        self.points.append((x, y))

    def _curve(self, length, shape):
        """Samples y = start + shape(t), t from 0 to 1 over the length."""
        x0, y0 = self.x, self.y
        n = max(1, int(math.ceil(length / STEP)))
        for i in range(1, n + 1):
            t = i / n
            self._to(x0 + length * t, y0 + shape(t))

    def flat(self, length):
        if length > 0:
            self._to(self.x + length, self.y)

    def line(self, length, dy):
        self._to(self.x + length, self.y + dy)

    def ease(self, length, dy):
        """A smooth rise (or fall) that starts and ends level; its steepest
        seen slope is atan(0.75 pi/2 dy/length)."""
        self._curve(length, lambda t: dy * (1 - math.cos(math.pi * t)) / 2)

    def ease_at(self, dy, degrees):
        """A smooth rise or fall whose steepest part has the seen angle."""
        self.ease(run_for(dy, degrees) * math.pi / 2, dy)

    def waves(self, length, amplitude, count):
        """Rolling ground: count whole waves up from the current height and back."""
        self._curve(length, lambda t: amplitude * (1 - math.cos(2 * math.pi * count * t)) / 2)

    def dip(self, length, depth):
        """A smooth valley that comes back to the same height."""
        self._curve(length, lambda t: -depth * (1 - math.cos(2 * math.pi * t)) / 2)

    def bumps(self, length, count, height):
        """Small humps with flat ground between them."""
        each = length / count
        for _ in range(count):
            self.flat(each * 0.4)
            self._curve(each * 0.6, lambda t: height * math.sin(math.pi * t) ** 2)

    def drop(self, height, cliff=0.3, ramp_degrees=36):
        """Down by height over the edge of a lip: a short cliff, then a
        landing ramp at the seen angle that curves out level, so that a truck
        flying off the lip comes down on a slope, not on flat ground."""
        wall = height * cliff
        self._to(self.x, self.y - wall)
        rest = height - wall
        straight = rest * 0.6
        self.line(run_for(straight, ramp_degrees), -straight)
        # The curve out: its slope starts at the ramp's and ends level.
        bend = rest - straight
        length = 2 * run_for(bend, ramp_degrees)
        self._curve(length, lambda t: -bend * (2 * t - t * t))

    def curve_out(self, length):
        """Carries on at the slope of the last sloping piece and curves out
        level over the length."""
        (xa, ya), (xb, yb) = next((a, b) for a, b in zip(self.points[-2::-1], self.points[:0:-1]) if b[1] != a[1])
        slope = (yb - ya) / (xb - xa)
        self._curve(length, lambda t: slope * length * (t - t * t / 2))

    def notch(self, width, depth):
        """A steep V-shaped notch."""
        self._to(self.x + width / 2, self.y - depth)
        self._to(self.x + width / 2, self.y + depth)

    def gap(self, width, depth):
        """A trench with steep walls, to be bridged by a module's deck."""
        left, ground = self.x, self.y
        self._to(self.x + 0.6, self.y - depth)
        self._to(self.x + width - 1.2, self.y)
        self._to(self.x + 0.6, ground)
        self.gaps.append((left, self.x, ground))

    def until(self, x):
        """Flat ground to x."""
        self.flat(x - self.x)

    def y_at(self, x):
        """The ground's height at x; at a cliff, the height before it."""
        pts = self.points
        for (xa, ya), (xb, yb) in zip(pts, pts[1:]):
            if xa <= x <= xb and xb > xa:
                return ya + (yb - ya) * (x - xa) / (xb - xa)
        if x <= pts[0][0]:
            return pts[0][1]
        return pts[-1][1]

    def section(self, xa, xb):
        """The profile from xa to xb, ends interpolated."""
        out = [(xa, self.y_at(xa))]
        for p in self.points:
            if xa < p[0] < xb:
                out.append(p)
        out.append((xb, self.y_at(xb)))
        return out

    def path_length(self, xa, xb):
        """Length along the ground as the player drives it (seen slopes),
        cliffs flown over rather than driven."""
        total = 0.0
        pts = self.section(xa, xb)
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            if x1 > x0:
                total += math.hypot(x1 - x0, (y1 - y0) * Y_STRETCH)
        return total


def fit(points, count):
    """Chooses exactly count of the points, ends included, that follow the
    polyline best: each next one is the point farthest from the chord of the
    two chosen around it. When the polyline has fewer corners than count,
    midpoints of the longest chords make up the rest."""
    chosen = {0, len(points) - 1}

    def distance(i, a, b):
        (xa, ya), (xb, yb), (x, y) = points[a], points[b], points[i]
        dx, dy = xb - xa, yb - ya
        length = math.hypot(dx, dy)
        if length == 0:
            return math.hypot(x - xa, y - ya)
        return abs(dx * (y - ya) - dy * (x - xa)) / length

    while len(chosen) < count:
        order = sorted(chosen)
        best, best_d = None, 1e-9
        for a, b in zip(order, order[1:]):
            for i in range(a + 1, b):
                d = distance(i, a, b)
                if d > best_d:
                    best, best_d = i, d
        if best is None:
            break
        chosen.add(best)
    result = [points[i] for i in sorted(chosen)]
    while len(result) < count:
        k = max(range(len(result) - 1), key=lambda i: result[i + 1][0] - result[i][0])
        (xa, ya), (xb, yb) = result[k], result[k + 1]
        result.insert(k + 1, ((xa + xb) / 2, (ya + yb) / 2))
    return result
