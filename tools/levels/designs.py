"""Segment designs: what one box of ground looks like. Each takes the track
at the start of the segment and fills it to end_x, heading for the height
the level's plan asks for at the segment's end as far as its slopes allow.

The sizes are the real truck's: a phone's truck crosses a level at its top
speed with a bed full of goods and little time to spare, so climbs are
smooth and no steeper than the chapter allows, every way down that is
steeper is a drop over a lip onto a short landing ramp, and humps are long
enough for the goods to stay in. Sizes grow with the chapter, and the
number of features with the vertices the segment holds."""

import math

from track import data_rise, run_for

# Flat ground kept at each end of a segment, metres, so that no feature
# straddles two boxes.
MARGIN = 1.5


class Chapter:
    """What a chapter's ground asks of the player."""

    def __init__(self, climb, rise, drops, bump, notch, wave, steps):
        self.climb = climb  # steepest seen climb, degrees
        self.rise = rise  # highest single climb, data metres
        self.drops = drops  # (lowest, highest) drop, data metres
        self.bump = bump  # hump height, data metres
        self.notch = notch  # notch depth, data metres
        self.wave = wave  # steepest seen slope of rolling ground, degrees
        self.steps = steps  # most drops a flight of stairs has


CHAPTERS = [
    Chapter(climb=10, rise=3.0, drops=(0.4, 0.7), bump=0.2, notch=0.5, wave=12, steps=4),
    Chapter(climb=12, rise=4.0, drops=(0.6, 0.9), bump=0.25, notch=0.7, wave=14, steps=5),
    Chapter(climb=14, rise=4.0, drops=(0.8, 1.2), bump=0.3, notch=0.9, wave=14, steps=5),
    Chapter(climb=14, rise=3.0, drops=(0.9, 1.3), bump=0.35, notch=1.0, wave=12, steps=4),
    Chapter(climb=10, rise=2.0, drops=(0.9, 1.3), bump=0.35, notch=1.1, wave=8, steps=3),
    Chapter(climb=12, rise=2.0, drops=(1.0, 1.3), bump=0.4, notch=1.2, wave=10, steps=3),
]


def climb_up(t, rise, ch, room):
    """A smooth climb of up to rise within the room, no steeper than the
    chapter's; how much it climbed."""
    rise = min(rise, ch.rise, data_rise(room * 2 / math.pi, ch.climb))
    if rise < 0.1:
        return 0.0
    t.ease(max(room * 0.6, run_for(rise, ch.climb) * math.pi / 2), rise)
    return rise


def drop_down(t, fall, ch, rng):
    """One drop of up to fall over a lip onto its landing ramp."""
    t.flat(1.0)
    t.drop(min(fall, rng.uniform(*ch.drops)), cliff=0.4, ramp_degrees=rng.uniform(15, 25))


def towards(t, end_x, target, ch, rng):
    """Heads for the target: smooth climbs up, drops down."""
    while end_x - t.x > 6:
        dy = target - t.y
        if dy > 0.2:
            if climb_up(t, dy, ch, min(end_x - t.x, 30)) == 0:
                break
        elif dy < -0.3:
            drop_down(t, -dy, ch, rng)
            # Room for the truck to settle before the next lip.
            t.flat(min(8.0, end_x - t.x))
        else:
            break


def runout(t, end_x, target, count, ch, rng):
    """The foot of a long slope: the ground carries on down at the slope's
    angle and curves out level, so that the truck keeps its speed."""
    t.curve_out(12.0)
    towards(t, end_x, target, ch, rng)


def flat(t, end_x, target, count, ch, rng):
    """Open ground heading for the plan's height."""
    t.flat(MARGIN)
    towards(t, end_x, target, ch, rng)


def rolling(t, end_x, target, count, ch, rng):
    """Rolling hills: as many waves as the vertices can draw."""
    t.flat(MARGIN)
    length = (end_x - t.x) * rng.uniform(0.5, 0.65)
    waves = max(1, min(int(length / 22), (count - 6) // 7))
    slope = rng.uniform(ch.wave * 0.6, ch.wave)
    amplitude = data_rise(length / waves / math.pi, slope)
    t.waves(length, amplitude, waves)
    towards(t, end_x, target, ch, rng)


def valley(t, end_x, target, count, ch, rng):
    """One wide valley, then on toward the plan's height."""
    t.flat(MARGIN)
    length = (end_x - t.x) * rng.uniform(0.6, 0.75)
    depth = data_rise(length / (2 * math.pi), rng.uniform(ch.wave * 0.8, ch.wave))
    t.dip(length, depth)
    towards(t, end_x, target, ch, rng)


def climb(t, end_x, target, count, ch, rng):
    """Long steady climbs with level ground between them."""
    t.flat(MARGIN)
    while target - t.y > 0.2 and end_x - t.x > 12:
        if climb_up(t, target - t.y, ch, (end_x - t.x) * 0.7) == 0:
            break
        t.flat(rng.uniform(3, 6))
    towards(t, end_x, target, ch, rng)


def washboard(t, end_x, target, count, ch, rng):
    """Long humps one after the other that shake the goods."""
    humps = max(1, min(6, (count - 6) // 4))
    t.flat(MARGIN)
    t.bumps(humps * rng.uniform(4.0, 5.5), humps, ch.bump * rng.uniform(0.8, 1.0))
    towards(t, end_x, target, ch, rng)


def stairs(t, end_x, target, count, ch, rng):
    """Steps down over lips, each onto its landing ramp; a climb first when
    the plan wants the ground higher."""
    t.flat(MARGIN)
    if target > t.y:
        climb_up(t, target - t.y + ch.drops[1], ch, (end_x - t.x) * 0.4)
    steps = max(1, min(ch.steps, (count - 4) // 4))
    tread = (end_x - t.x) / (steps + 1)
    for _ in range(steps):
        t.flat(tread * 0.6)
        drop_down(t, ch.drops[1], ch, rng)
        t.flat(max(0.0, tread * 0.4 - 4))
    towards(t, end_x, target, ch, rng)


def ledges(t, end_x, target, count, ch, rng):
    """A climb up onto a shelf of rock, along it and over its edge."""
    t.flat(MARGIN)
    up = climb_up(t, ch.drops[1] * 1.5, ch, (end_x - t.x) * 0.4)
    t.flat((end_x - t.x) * 0.25)
    while up > 0.3:
        drop_down(t, up, ch, rng)
        up -= ch.drops[1]
        t.flat(2.0)
    towards(t, end_x, target, ch, rng)


def notches(t, end_x, target, count, ch, rng):
    """Narrow notches that the wheels roll over."""
    cuts = max(1, min(5, (count - 6) // 3))
    t.flat(MARGIN)
    gap = (end_x - t.x) * 0.5 / cuts
    for _ in range(cuts):
        t.flat(gap * 0.7)
        t.notch(rng.uniform(0.7, 1.0), ch.notch * rng.uniform(0.8, 1.1))
        t.flat(gap * 0.3)
    towards(t, end_x, target, ch, rng)


def gaps(t, end_x, target, count, ch, rng, bridges=2):
    """Wide trenches, as many as the segment's modules can bridge."""
    t.flat(MARGIN)
    span = end_x - t.x
    for _ in range(bridges):
        t.flat(span * 0.15)
        t.gap(rng.uniform(5, 8), rng.uniform(2.5, 4))
    towards(t, end_x, target, ch, rng)


DESIGNS = {
    "runout": runout,
    "flat": flat,
    "rolling": rolling,
    "valley": valley,
    "climb": climb,
    "washboard": washboard,
    "stairs": stairs,
    "ledges": ledges,
    "notches": notches,
    "gaps": gaps,
}
