"""Where a level's modules go: each over the ground of its slot, the modules
of one slot side by side. Slabs overhead leave room for the truck and its
jumps under them, and take the chapter's look (shelter roofs in the
foothills, ragged crags in the quarry and the cliffs, stone lintels in the
ruins, boulders in the mountains); rocks float well above; mounds are smooth
humps on level ground; bridges lie over the ground's trenches."""

import math

import modules
from layout import MODULE_SLOT_WIDTH

# Data metres between the highest ground under a slab and its underside.
SLAB_CLEARANCE = 7.0
ROCK_CLEARANCE = 13.0
# The truck's start and the shelf: no module there.
START_CLEAR = 20.0


def _part(slot, index, parts):
    left = slot * MODULE_SLOT_WIDTH + 1.0
    right = (slot + 1) * MODULE_SLOT_WIDTH - 1.0
    if slot == 0:
        left = max(left, START_CLEAR)
    width = (right - left) / parts
    return left + width * index, left + width * (index + 1)


def ground_max(track, x0, x1):
    return max(track.y_at(x0 + (x1 - x0) * i / 40) for i in range(41))


def ground_min(track, x0, x1):
    return min(track.y_at(x0 + (x1 - x0) * i / 40) for i in range(41))


def overhead(track, a, b, count, chapter, rng, ceiling):
    length = min(b - a - 2, rng.uniform(8, 12 + chapter))
    x0 = a + rng.uniform(1, max(1.0, b - a - length - 1))
    x1 = x0 + length
    thickness = rng.uniform(1.6, 2.6)
    floor = ground_max(track, x0 - 6, x1 + 6)
    bottom = min(floor + SLAB_CLEARANCE + rng.uniform(0, 2.5 - 0.3 * chapter), ceiling - thickness * 1.6)
    assert bottom - floor >= SLAB_CLEARANCE - 1, "no room for a slab over the ground at %.1f" % x0
    if chapter <= 1:
        return modules.roof(x0, x1, bottom, thickness, count)
    if chapter <= 3:
        return modules.crag(x0, x1, bottom, thickness, count, rng)
    if chapter == 4:
        return modules.lintel(x0, x1, bottom, thickness, count)
    return modules.slab(x0, x1, bottom, thickness, count)


def rock(track, a, b, count, chapter, rng, ceiling):
    width = min(b - a - 2, rng.uniform(4, 8))
    height = rng.uniform(2.5, 4.5)
    cx = (a + b) / 2 + rng.uniform(-1, 1) * (b - a - width) / 4
    floor = ground_max(track, cx - width, cx + width)
    cy = min(floor + ROCK_CLEARANCE + rng.uniform(0, 6), ceiling - height / 2)
    assert cy - height / 2 - floor >= SLAB_CLEARANCE, "no room for a rock over the ground at %.1f" % cx
    return modules.rock(cx, cy, width, height, count, rng)


def _level_stretch(track, a, b, length):
    """The left end of a stretch of the length within a..b where the ground
    is nearly level, or None."""
    x = a + 1
    while x + length < b - 1:
        if ground_max(track, x - 2, x + length + 2) - ground_min(track, x - 2, x + length + 2) < 0.3:
            return x
        x += 1.0
    return None


def mound(track, a, b, count, chapter, rng, ceiling):
    """A hump of rock to drive over, where the ground is level; a slab
    overhead where it is not."""
    length = min(b - a - 4, rng.uniform(10, 16))
    x0 = _level_stretch(track, a, b, length)
    # A hump takes a few vertices to be smooth.
    if x0 is None or count < 7:
        return overhead(track, a, b, count, chapter, rng, ceiling)
    height = length * math.tan(math.radians(rng.uniform(6, 8 + 0.6 * chapter))) / math.pi / 0.75
    return modules.mound(x0, x0 + length, ground_max(track, x0, x0 + length), height, count)


def bridge(track, a, b, count, chapter, rng, ceiling):
    """A deck over the next trench of the ground under the slot; a slab
    overhead when every one is bridged."""
    slot = int(a // MODULE_SLOT_WIDTH)
    for left, right, ground in track.gaps:
        inside = slot * MODULE_SLOT_WIDTH < left and right < (slot + 1) * MODULE_SLOT_WIDTH
        if inside and (left, right) not in track.bridged:
            track.bridged.add((left, right))
            return modules.bridge(left - 0.3, right + 0.3, ground, rng.uniform(0.8, 1.2), count)
    return overhead(track, a, b, count, chapter, rng, ceiling)


STYLES = {"overhead": overhead, "rocks": rock, "mounds": mound, "bridges": bridge}


def place(level_modules, style, track, chapter, rng, ceiling, pinned=None):
    """The outlines of the level's modules in call order, none higher than
    the ceiling; pinned maps a slot to outlines given as they stand."""
    pinned = pinned or {}
    slots = {}
    for slot, count in level_modules:
        slots.setdefault(slot, []).append(count)
    seen = {}
    outlines = []
    for slot, count in level_modules:
        index = seen.get(slot, 0)
        seen[slot] = index + 1
        if slot in pinned:
            outlines.append(None)
            continue
        a, b = _part(slot, index, len(slots[slot]))
        outlines.append(STYLES[style](track, a, b, count, chapter, rng, ceiling))
    return outlines
