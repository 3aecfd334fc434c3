"""Segment designs: what one box of ground looks like. Each takes the track
at the start of the segment, fills it to the segment's right end (less a
margin kept flat, so that no cliff or notch straddles two boxes) and ends at
the height the level's plan asks for. Sizes grow with the chapter's
difficulty d (0 in the first chapter, 1 in the last). Every design keeps its
corners within what the segment's vertex count can hold."""

import math

from track import data_rise

# Flat ground kept at each end of a segment, metres.
MARGIN = 1.5


def _trend(t, end_x, target, corners):
    """Eases to the target height over what is left, in one or two pieces."""
    left = end_x - t.x
    dy = target - t.y
    if abs(dy) < 0.05:
        t.until(end_x)
    elif corners >= 6:
        t.ease(left, dy)
    else:
        t.line(left, dy)


def flat(t, end_x, target, count, d, rng):
    """Open ground: a long easy slope to the plan's height."""
    _trend(t, end_x, target, count)


def rolling(t, end_x, target, count, d, rng):
    """Rolling hills, bigger and closer together with difficulty."""
    waves = max(1, min(4, (count - 4) // 8))
    span = end_x - t.x - MARGIN
    length = span * rng.uniform(0.55, 0.75)
    amplitude = data_rise(length / waves / 2, rng.uniform(6, 10 + 8 * d))
    t.flat(MARGIN)
    t.waves(length, amplitude, waves)
    _trend(t, end_x, target, count - 8 * waves)


def valley(t, end_x, target, count, d, rng):
    """One wide valley; the level goes on at the plan's height."""
    span = end_x - t.x - MARGIN
    length = span * rng.uniform(0.6, 0.8)
    depth = data_rise(length / 2, rng.uniform(7, 11 + 6 * d)) * 0.6
    t.flat(MARGIN)
    t.dip(length, depth)
    _trend(t, end_x, target, count - 10)


def climb(t, end_x, target, count, d, rng):
    """A steady climb (or descent) at one angle, then level ground."""
    dy = target - t.y
    span = end_x - t.x - 2 * MARGIN
    degrees = max(abs(math.degrees(math.atan(dy * 0.75 / span))), rng.uniform(6, 10 + 8 * d))
    run = min(span, abs(dy) * 0.75 / math.tan(math.radians(degrees)))
    t.flat(MARGIN)
    if count >= 8:
        t.ease(run, dy)
    else:
        t.line(run, dy)
    t.until(end_x)


def washboard(t, end_x, target, count, d, rng):
    """Small humps close together that shake the goods."""
    humps = max(1, min(8, (count - 4) // 4))
    span = end_x - t.x - MARGIN
    length = span * rng.uniform(0.5, 0.7)
    t.flat(MARGIN)
    t.bumps(length, humps, rng.uniform(0.25, 0.35 + 0.3 * d))
    _trend(t, end_x, target, count - 4 * humps)


def stairs(t, end_x, target, count, d, rng):
    """Steps down to the plan's height (or a climb up to it, then steps)."""
    steps = max(1, min(6, (count - 4) // 2))
    t.flat(MARGIN)
    top = max(t.y, target)
    if top > t.y:
        climb_len = min((end_x - t.x) * 0.4, (top - t.y) * 0.75 / math.tan(math.radians(8 + 6 * d)))
        t.ease(climb_len, top - t.y)
    rise = (top - target) / steps
    tread = (end_x - t.x - MARGIN) / (steps + 0.5)
    t.flat(tread * 0.5)
    for _ in range(steps):
        t.drop(rise)
        t.flat(tread)
    t.until(end_x)


def ledges(t, end_x, target, count, d, rng):
    """A ramp up to a shelf of rock and a drop off its edge onto a landing."""
    span = end_x - t.x - 2 * MARGIN
    height = data_rise(span * 0.25, rng.uniform(8, 10 + 6 * d))
    t.flat(MARGIN)
    t.line(span * 0.3, height)
    t.flat(span * 0.2)
    drop = height + max(0.0, t.y - height - target) * 0.5
    t.drop(drop * 0.6)
    t.slope(span * 0.15, -rng.uniform(18, 24 + 8 * d))
    _trend(t, end_x, target, count - 6)


def notches(t, end_x, target, count, d, rng):
    """Narrow notches in the ground that the wheels roll over."""
    cuts = max(1, min(5, (count - 4) // 3))
    span = end_x - t.x - 2 * MARGIN
    gap = span * 0.6 / cuts
    t.flat(MARGIN)
    for _ in range(cuts):
        t.flat(gap * 0.7)
        t.trench(rng.uniform(0.8, 1.0 + 0.6 * d), rng.uniform(0.6, 1.0 + d))
        t.flat(gap * 0.3)
    _trend(t, end_x, target, count - 3 * cuts)


DESIGNS = {
    "flat": flat,
    "rolling": rolling,
    "valley": valley,
    "climb": climb,
    "washboard": washboard,
    "stairs": stairs,
    "ledges": ledges,
    "notches": notches,
}
