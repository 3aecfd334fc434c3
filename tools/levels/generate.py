#!/usr/bin/env python3
"""Generates the sixty levels' tables, game/levels/LevelTablesChapter<n>.cpp,
from the catalogue, the recipes and a fixed seed.

    python3 tools/levels/generate.py          writes the six files
    python3 tools/levels/generate.py --check  fails when a written file differs
    python3 tools/levels/generate.py --report prints each level's estimates

Every list has exactly the catalogue's vertex count, every value lies within
the bounds the level data keep, every key point stays above the bottom, and
the rows that must be exact are written as they stand.
"""

import argparse
import math
import os
import random
import sys

import cpp
import layout
import placement
import telling
from catalogue import LEVELS, LEVELS_PER_CHAPTER, SECONDS, chapter_of, goods_needed
from designs import CHAPTERS, DESIGNS, MARGIN
from modules import signed_area
from recipes import RECIPES
from track import Track, fit

SEED = 2718
COMMAND = "python3 tools/levels/generate.py"
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "game", "levels")

# Where the loading ground ends: the shelf and the truck stand on it.
LOADING_END = 14.0
# The lowest ground, data metres above the bottom of the boxes.
FLOOR = 1.2
# Bounds the level data keep (metres around the centre of the box).
HALVED_X = (-31.22, 31.29)
HALVED_Y = (-39.34, 43.94)
SEPARATE_X = {1.0: (-24.96, 24.99), 0.5: (-12.47, 12.5)}
SEPARATE_Y = {1.0: (-4.39, 5.45), 0.5: (-2.19, 2.74)}
MODULE_X = (-31.11, 31.24)
MODULE_Y = (-27.32, 45.59)

# The phone's truck: top speed (m/s), its start and how far before the end
# it finishes, in data metres; goods reach the bed about 3.3 s after their drop.
PHONE_SPEED = 4.94
TRUCK_START = 6.45
TRUCK_FINISH = 5.1


def parse(pairs):
    return [(cpp.f32(float(x)), cpp.f32(float(y))) for x, y in pairs]


class Segment:
    def __init__(self, box, tablet, phone_box=None, phone=None):
        self.box = box
        self.tablet = tablet
        self.phone_box = phone_box
        self.phone = phone


class Module:
    def __init__(self, slot, vertices):
        self.slot = slot
        self.vertices = vertices


class Built:
    def __init__(self, number, theme, goods, segments, modules, track):
        self.number = number
        self.theme = theme
        self.goods = goods
        self.goods_needed = goods_needed(number)
        self.seconds = SECONDS
        self.segments = segments
        self.modules = modules
        self.track = track


def height_range(boxes, phone_boxes):
    """The heights the ground may take: above the floor, within the box for a
    halved level (its height is the level's scale), within the data bounds."""
    if phone_boxes is None:
        top = boxes[0].centre_y * 2
        return FLOOR + 0.5, min(top, boxes[0].centre_y + HALVED_Y[1]) - 0.5
    lows, highs = [FLOOR], []
    for row, scale in ((boxes, 1.0), (phone_boxes, 0.5)):
        for box in row:
            lows.append(box.centre_y + SEPARATE_Y[scale][0] / scale)
            highs.append(box.centre_y + SEPARATE_Y[scale][1] / scale)
    return max(lows) + 0.3, min(highs) - 0.3


def relative(points, box):
    """Absolute data metres to the box's own list, on the grid."""
    s = box.scale
    return [(cpp.on_grid((x - box.centre_x) * s), cpp.on_grid((y - box.centre_y) * s)) for x, y in points]


def start_track(number, boxes, y0):
    """The track's first segment when it is held as written; else the
    loading ground."""
    pinned = {1: telling.LEVEL_1_SEGMENT_1, 59: telling.LEVEL_59_SEGMENT_1}.get(number)
    if pinned is None:
        t = Track(y0)
        t.flat(LOADING_END)
        return t, None
    box = boxes[0]
    points = parse(pinned)
    t = Track(0)
    t.points = [(box.centre_x + x, box.centre_y + y) for x, y in points]
    t.flat(box.left + box.width - t.x)
    return t, points


def build_track(number, recipe, boxes, lo, hi, rng):
    chapter = CHAPTERS[chapter_of(number) - 1]
    track, pinned = start_track(number, boxes, lo + recipe.start * (hi - lo))
    heights = [track.y + dy for dy in recipe.plan]
    for k, box in enumerate(boxes):
        design = recipe.designs[k]
        end = box.left + box.width
        if design == "pinned":
            if k > 0:
                level_5_end(track, box, end)
            continue
        options = {}
        if design == "gaps":
            options["bridges"] = min(2, sum(1 for slot, _ in LEVELS[number]["modules"] if slot == k))
            assert options["bridges"] > 0 and recipe.modules == "bridges", (number, "a gap that nothing bridges")
        DESIGNS[design](track, end - MARGIN, heights[k], box.count, chapter, rng, **options)
        track.until(end)
    return track, pinned


def level_5_end(track, box, end):
    """The last box of the long climb: up onto the cliff top, along it, and
    over its edge near the end."""
    drop = [(box.centre_x + x, box.centre_y + y) for x, y in parse(telling.LEVEL_5_SEGMENT_5_DROP)]
    (xa, ya), (xb, yb), (_, yc) = drop
    track.ease(xa - track.x - 12, ya - track.y)
    track.flat(xa - track.x)
    track.line(xb - xa, yb - ya)
    track.drop(yb - yc)
    track.until(end)


def segment_vertices(number, k, box, track, pinned):
    if k == 0 and pinned is not None:
        return pinned
    section = track.section(box.first_x, box.last_x)
    if number == 5 and k == 4:
        drop = parse(telling.LEVEL_5_SEGMENT_5_DROP)
        head = box.centre_x + drop[0][0]
        first = telling.LEVEL_5_DROP_FIRST_INDEX + 1
        fitted = relative(fit(track.section(box.first_x, head), first), box)[:-1]
        tail = relative([(box.last_x, track.y_at(box.last_x))], box)
        return fitted + drop + tail
    return relative(fit(section, box.count), box)


def build_level(number):
    rng = random.Random(SEED * 1000 + number)
    recipe = RECIPES[number]
    boxes, phone_boxes = layout.segment_boxes(number)
    lo, hi = height_range(boxes, phone_boxes)
    track, pinned = build_track(number, recipe, boxes, lo, hi, rng)
    segments = []
    for k, box in enumerate(boxes):
        tablet = segment_vertices(number, k, box, track, pinned)
        if phone_boxes is None:
            segments.append(Segment((2000, box.height), tablet))
            continue
        pbox = phone_boxes[k]
        phone = relative(fit(track.section(pbox.first_x, pbox.last_x), pbox.count), pbox)
        segments.append(Segment((round(box.width * 32), box.height), tablet,
                                (round(pbox.width * 32 * pbox.scale), pbox.height), phone))
    level_modules = LEVELS[number]["modules"]
    pinned_slots = {telling.LEVEL_52_SLAB_SLOT: telling.LEVEL_52_SLABS} if number == 52 else {}
    ceiling = boxes[0].centre_y + MODULE_Y[1] - 0.3
    outlines = placement.place(level_modules, recipe.modules, track, chapter_of(number) - 1, rng, ceiling, pinned_slots)
    modules, slabs = [], iter(telling.LEVEL_52_SLABS)
    for (slot, count), outline in zip(level_modules, outlines):
        if outline is None:
            modules.append(Module(slot, parse(next(slabs))))
        else:
            modules.append(Module(slot, relative(outline, layout.module_box(number, slot))))
    return Built(number, recipe.name, LEVELS[number]["goods"], segments, modules, track)


def check(level):
    """The rules every level keeps; an assertion names the first one broken."""
    n = level.number
    entry = LEVELS[n]
    assert [len(s.tablet) for s in level.segments] == entry["counts"], n
    boxes, phone_boxes = layout.segment_boxes(n)
    for k, segment in enumerate(level.segments):
        rows = [(segment.tablet, boxes[k])]
        if segment.phone is not None:
            rows.append((segment.phone, phone_boxes[k]))
            assert len(segment.phone) == entry["phone"][k][0], (n, k)
        for vertices, box in rows:
            xs, ys = (HALVED_X, HALVED_Y) if phone_boxes is None else (SEPARATE_X[box.scale], SEPARATE_Y[box.scale])
            for x, y in vertices:
                assert xs[0] <= x <= xs[1] and ys[0] <= y <= ys[1], (n, k, x, y)
                assert y / box.scale + box.centre_y >= FLOOR - 0.25, (n, k, y)
            for (xa, _), (xb, _) in zip(vertices, vertices[1:]):
                assert xb >= xa, (n, k, xa, xb)
    assert [(m.slot, len(m.vertices)) for m in level.modules] == [tuple(m) for m in entry["modules"]], n
    for m in level.modules:
        assert signed_area(m.vertices) < 0, (n, "module runs counter-clockwise")
        for x, y in m.vertices:
            assert MODULE_X[0] <= x <= MODULE_X[1] and MODULE_Y[0] <= y <= MODULE_Y[1], (n, m.slot, x, y)


def phone_estimate(level):
    """Seconds a phone needs at its top speed after waiting for the goods the
    level asks for: the path along the ground, drops flown over."""
    wait = level.goods_needed + 3.3
    end = level.track.points[-1][0] - TRUCK_FINISH
    return wait + 0.5 + level.track.path_length(TRUCK_START, end) / PHONE_SPEED


def chapter_text(chapter, built):
    first = (chapter - 1) * LEVELS_PER_CHAPTER
    return cpp.chapter_file(chapter, built[first:first + LEVELS_PER_CHAPTER], COMMAND)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true", help="compare with the written files instead of writing")
    parser.add_argument("--report", action="store_true", help="print each level's theme and estimates")
    args = parser.parse_args()
    built = [build_level(n) for n in sorted(LEVELS)]
    for level in built:
        check(level)
    if args.report:
        for level in built:
            print("%2d %-30s phone %.1f s" % (level.number, level.theme, phone_estimate(level)))
        return 0
    stale = []
    for chapter in range(1, chapter_of(len(built)) + 1):
        path = os.path.join(OUT, "LevelTablesChapter%d.cpp" % chapter)
        text = chapter_text(chapter, built)
        if args.check:
            with open(path) as f:
                if f.read() != text:
                    stale.append(path)
        else:
            with open(path, "w") as f:
                f.write(text)
    for path in stale:
        print("%s differs from what %s writes" % (os.path.relpath(path, ROOT), COMMAND), file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
