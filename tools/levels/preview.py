#!/usr/bin/env python3
"""Draws levels' ground and modules as the player sees their shape (the
game's stretch applied) into a PNG, one strip per level, for a designer's
look at the generator's output.

    python3 tools/levels/preview.py OUT.png LEVEL [LEVEL ...]
"""

import sys

from PIL import Image, ImageDraw

import generate
from track import Y_STRETCH

SCALE = 4.0  # pixels per metre


def main():
    out, numbers = sys.argv[1], [int(n) for n in sys.argv[2:]]
    levels = [generate.build_level(n) for n in numbers]
    height = 0
    tops = []
    for level in levels:
        ys = [y for _, y in level.track.points]
        tops.append(height)
        height += int((max(ys) - min(ys)) * Y_STRETCH * SCALE) + 60
    image = Image.new("RGB", (int(330 * SCALE) + 20, height), "white")
    draw = ImageDraw.Draw(image)
    for level, top in zip(levels, tops):
        ys = [y for _, y in level.track.points]
        span = int((max(ys) - min(ys)) * Y_STRETCH * SCALE) + 60
        draw_strip(draw, top, span, level)
    image.save(out)


def draw_strip(draw, top, span, level):
    points = level.track.points
    low = min(y for _, y in points)

    def at(x, y):
        return (10 + x * SCALE, top + span - 20 - (y - low) * Y_STRETCH * SCALE)

    draw.text((10, top + 2), "%d %s" % (level.number, level.theme), fill="black")
    draw.line([at(x, y) for x, y in points], fill=(110, 70, 20), width=2)
    boxes, _ = generate.layout.segment_boxes(level.number)
    for box in boxes:
        draw.line([at(box.left, low), at(box.left, low + 4)], fill=(160, 160, 160))
    for module in level.modules:
        box = generate.layout.module_box(level.number, module.slot)
        draw.polygon([at(box.centre_x + x, box.centre_y + y) for x, y in module.vertices], outline=(30, 90, 160))


if __name__ == "__main__":
    main()
