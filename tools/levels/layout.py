"""Where each box of a level lies on the track, in data metres: segments
abut with a 2-point step between boxes; a module at slot k has its box at
2000 k points. Vertices are stored around the centre of their box."""

from catalogue import LEVELS, WIDTH

POINTS_PER_METRE = 32.0
# A module's box is one slot wide, its left end at slot x this.
MODULE_SLOT_WIDTH = WIDTH / POINTS_PER_METRE
# How far in from the ends of its box the first and last vertex of a segment
# lie: the box's half width less these.
FIRST_INSET = 0.09
LAST_INSET = 0.05


class Box:
    def __init__(self, left, width, height, count, scale=1.0):
        """left and width in data metres, height in the box's own points;
        scale 0.5 for a phone's own list (its points are half a tablet's)."""
        self.left = left
        self.width = width
        self.height = height
        self.count = count
        self.scale = scale

    @property
    def centre_x(self):
        return self.left + self.width / 2

    @property
    def centre_y(self):
        """The box's centre above the bottom, in data metres."""
        return self.height / 2 / POINTS_PER_METRE / self.scale

    @property
    def first_x(self):
        return self.left + FIRST_INSET

    @property
    def last_x(self):
        return self.left + self.width - LAST_INSET


def _row(widths, heights, counts, scale):
    boxes, left = [], 0.0
    for width, height, count in zip(widths, heights, counts):
        w = width / POINTS_PER_METRE / scale
        boxes.append(Box(left, w, height, count, scale))
        left += (width + 2) / POINTS_PER_METRE / scale
    return boxes


def segment_boxes(number):
    """The tablet boxes of the level's segments, and a phone's own boxes (or
    None for a halved level)."""
    level = LEVELS[number]
    counts = level["counts"]
    if "height" in level:
        n = len(counts)
        return _row([WIDTH] * n, [level["height"]] * n, counts, 1.0), None
    tablet = _row([w for w, _ in level["boxes"]], [h for _, h in level["boxes"]], counts, 1.0)
    phone = level["phone"]
    return tablet, _row([w for _, w, _ in phone], [h for _, _, h in phone], [c for c, _, _ in phone], 0.5)


def module_box(number, slot):
    level = LEVELS[number]
    return Box(slot * MODULE_SLOT_WIDTH, MODULE_SLOT_WIDTH, level["height"], 0)


def track_end(number):
    boxes, _ = segment_boxes(number)
    return boxes[-1].left + boxes[-1].width
