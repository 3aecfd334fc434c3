"""The level catalogue: for every level its boxes, the vertex count of each
segment in track order, the goods it queues and its modules as (slot, vertex
count) in call order. Halved levels have one box height H for every segment
and module box (2000 x H at tablet size); the four separate levels list their
tablet boxes and their own phone lists as (count, width, height).

Every level of a chapter asks for the same goods in the same time."""

WIDTH = 2000
LEVELS_PER_CHAPTER = 10
# Goods to deliver, by chapter, and the seconds every level allows.
GOODS_NEEDED = (2, 3, 4, 5, 6, 6)
SECONDS = 90


def chapter_of(number):
    """The chapter, from 1, that holds level number."""
    return (number - 1) // LEVELS_PER_CHAPTER + 1


def goods_needed(number):
    return GOODS_NEEDED[chapter_of(number) - 1]

LEVELS = {
    1: dict(height=1008, counts=[16, 23, 16, 24, 19], goods=8, modules=[]),
    2: dict(height=1172, counts=[18, 25, 13, 19, 21], goods=8, modules=[]),
    3: dict(height=1386, counts=[19, 26, 18, 23, 13], goods=8, modules=[]),
    4: dict(height=1386, counts=[16, 20, 17, 20, 14], goods=8, modules=[]),
    5: dict(height=1469, counts=[14, 17, 17, 21, 14], goods=8, modules=[]),
    6: dict(height=1524, counts=[21, 23, 32, 27, 18], goods=8, modules=[]),
    7: dict(height=1539, counts=[25, 37, 34, 35, 16], goods=8, modules=[]),
    8: dict(height=1747, counts=[17, 19, 28, 22, 8], goods=8, modules=[]),
    9: dict(boxes=[(1600, 265), (1600, 283), (1600, 300), (1600, 304), (1600, 290)], counts=[27, 37, 34, 41, 21],
        phone=[(28, 800, 133), (32, 800, 142), (34, 800, 150), (40, 800, 152), (20, 800, 145)], goods=8, modules=[]),
    10: dict(boxes=[(1600, 271), (1600, 356), (1600, 356), (1410, 262)], counts=[48, 53, 47, 24],
        phone=[(43, 800, 136), (45, 800, 178), (44, 800, 178), (24, 705, 131)], goods=8, modules=[]),
    11: dict(boxes=[(1600, 274), (1600, 297), (1600, 270), (1589, 272)], counts=[32, 36, 37, 23],
        phone=[(29, 800, 137), (30, 800, 149), (37, 800, 135), (22, 795, 136)], goods=8, modules=[]),
    12: dict(height=1550, counts=[21, 30, 33, 36, 26], goods=8, modules=[]),
    13: dict(height=1339, counts=[32, 39, 42, 37, 28], goods=8, modules=[]),
    14: dict(height=1262, counts=[31, 38, 38, 27, 25], goods=8, modules=[]),
    15: dict(boxes=[(1600, 279), (1600, 336), (1600, 288), (1600, 280)], counts=[11, 18, 19, 10],
        phone=[(10, 800, 140), (18, 800, 168), (18, 800, 144), (10, 800, 140)], goods=8, modules=[]),
    16: dict(height=979, counts=[8, 14, 23, 22, 25], goods=8, modules=[(0, 26)]),
    17: dict(height=1285, counts=[21, 17, 17, 23, 15], goods=8, modules=[(0, 26), (1, 19), (2, 16), (3, 22)]),
    18: dict(height=1349, counts=[12, 23, 22, 30, 17], goods=8, modules=[(0, 27), (1, 34)]),
    19: dict(height=1301, counts=[27, 27, 35, 34, 22], goods=8, modules=[(1, 28), (3, 31)]),
    20: dict(height=1333, counts=[20, 25, 30, 41, 31], goods=8, modules=[(0, 33), (2, 21), (2, 14), (3, 36)]),
    21: dict(height=1619, counts=[20, 24, 23, 35, 22], goods=8, modules=[(1, 32), (2, 39), (2, 14), (3, 22), (3, 8)]),
    22: dict(height=1584, counts=[15, 17, 18, 34, 25], goods=8, modules=[(0, 12), (1, 9), (1, 30), (2, 20), (2, 10), (2, 11), (3, 19), (3, 15)]),
    23: dict(height=1877, counts=[18, 27, 27, 31, 18], goods=8, modules=[(0, 14), (1, 18), (1, 31), (2, 45), (3, 24)]),
    24: dict(height=1772, counts=[23, 26, 27, 45, 21], goods=8, modules=[(0, 13), (1, 13), (1, 19), (1, 42), (2, 36), (3, 32)]),
    25: dict(height=1409, counts=[29, 20, 20, 41, 23], goods=8, modules=[(0, 28), (1, 22), (1, 11), (3, 14), (3, 19)]),
    26: dict(height=2182, counts=[27, 31, 26, 26, 21], goods=8, modules=[(0, 33), (2, 14), (2, 20), (3, 13), (3, 22)]),
    27: dict(height=2373, counts=[20, 22, 18, 41, 23], goods=8, modules=[(0, 17), (1, 16), (1, 39), (2, 34), (2, 40), (3, 22)]),
    28: dict(height=2397, counts=[16, 21, 19, 27, 12], goods=8, modules=[(0, 11), (0, 29), (1, 16), (2, 29), (2, 20), (3, 30)]),
    29: dict(height=2458, counts=[27, 29, 27, 28, 18], goods=8, modules=[(0, 17), (0, 15), (1, 26), (1, 15), (2, 37), (3, 13), (3, 40), (3, 16)]),
    30: dict(height=1793, counts=[14, 36, 26, 40, 24], goods=8, modules=[(1, 10), (1, 42), (1, 19), (3, 40)]),
    31: dict(height=2216, counts=[19, 26, 25, 22, 21], goods=8, modules=[(1, 31), (1, 23), (1, 14), (2, 29), (3, 25), (3, 23)]),
    32: dict(height=2366, counts=[18, 20, 20, 30, 25], goods=8, modules=[(0, 22), (1, 33), (2, 35)]),
    33: dict(height=2924, counts=[14, 17, 20, 21, 28], goods=8, modules=[(0, 15), (1, 20), (2, 17), (3, 24)]),
    34: dict(height=2227, counts=[27, 22, 15, 15, 30], goods=8, modules=[(0, 8), (0, 4), (1, 13), (2, 17), (2, 12), (3, 21)]),
    35: dict(height=2619, counts=[7, 8, 12, 11, 14], goods=8, modules=[(0, 22), (1, 20), (2, 21), (2, 20), (3, 14), (3, 14), (3, 24)]),
    36: dict(height=1357, counts=[34, 24, 16, 25, 20], goods=8, modules=[(0, 33), (1, 32), (1, 22), (2, 38), (3, 19)]),
    37: dict(height=1909, counts=[16, 21, 23, 26, 10], goods=8, modules=[(0, 32), (1, 16), (2, 16), (3, 22), (3, 22)]),
    38: dict(height=1618, counts=[20, 15, 17, 17, 23], goods=8, modules=[(1, 12), (1, 18), (2, 28), (2, 19), (3, 37), (3, 24)]),
    39: dict(height=1528, counts=[30, 34, 26, 27, 28], goods=8, modules=[(0, 24), (0, 24), (1, 37), (2, 41), (3, 26)]),
    40: dict(height=2329, counts=[25, 24, 22, 26, 24], goods=8, modules=[(0, 28), (1, 13), (1, 15), (1, 15), (3, 14)]),
    41: dict(height=2322, counts=[12, 21, 30, 37, 30], goods=8, modules=[(1, 30), (3, 29)]),
    42: dict(height=2312, counts=[26, 18, 25, 19, 25], goods=8, modules=[(1, 10), (2, 9), (3, 12)]),
    43: dict(height=1898, counts=[27, 38, 19, 32, 23], goods=8, modules=[(0, 8), (0, 7), (1, 8), (2, 15), (2, 11), (3, 8)]),
    44: dict(height=1286, counts=[29, 38, 34, 33, 25], goods=8, modules=[(2, 11), (3, 12)]),
    45: dict(height=1507, counts=[14, 14, 23, 30, 28], goods=8, modules=[(0, 30), (1, 15), (2, 12), (2, 13), (3, 35)]),
    46: dict(height=1412, counts=[18, 30, 25, 28, 23], goods=8, modules=[(0, 6), (1, 9), (1, 31), (1, 7), (2, 35), (3, 24), (3, 9)]),
    47: dict(height=1388, counts=[16, 25, 33, 28, 20], goods=8, modules=[(1, 19), (3, 5), (3, 6)]),
    48: dict(height=1942, counts=[15, 26, 31, 39, 25], goods=8, modules=[(1, 18), (1, 29), (2, 10), (2, 13), (2, 19), (3, 19)]),
    49: dict(height=2528, counts=[19, 31, 27, 30, 18], goods=8, modules=[(0, 4), (1, 29), (1, 27), (1, 14), (2, 27), (3, 6), (3, 6)]),
    50: dict(height=2260, counts=[24, 15, 24, 11, 30], goods=8, modules=[(0, 9), (0, 12), (1, 15), (2, 17), (2, 17), (3, 19), (3, 11)]),
    51: dict(height=2227, counts=[13, 10, 12, 8, 18], goods=9, modules=[(0, 5), (1, 21), (2, 8), (2, 13), (3, 15), (3, 9)]),
    52: dict(height=1611, counts=[18, 18, 16, 17, 24], goods=9, modules=[(1, 9), (1, 10), (2, 11), (3, 4), (3, 4), (3, 4)]),
    53: dict(height=2440, counts=[17, 7, 7, 8, 21], goods=9, modules=[(1, 12), (1, 9), (2, 20), (2, 9), (3, 31)]),
    54: dict(height=2083, counts=[6, 19, 10, 7, 16], goods=9, modules=[(0, 6), (1, 13), (2, 17), (3, 9), (3, 9)]),
    55: dict(height=1909, counts=[16, 15, 16, 11, 11], goods=9, modules=[(1, 27), (2, 6), (2, 5), (3, 8)]),
    56: dict(height=2376, counts=[8, 17, 7, 12, 24], goods=9, modules=[(0, 10), (1, 31), (2, 20), (3, 25)]),
    57: dict(height=2215, counts=[14, 20, 8, 15, 16], goods=9, modules=[(1, 5), (1, 10), (2, 12), (2, 17), (3, 10)]),
    58: dict(height=2091, counts=[13, 11, 10, 11, 17], goods=9, modules=[(0, 5), (1, 8), (1, 11), (2, 7), (3, 9)]),
    59: dict(height=2039, counts=[4, 13, 4, 8, 15], goods=9, modules=[(1, 10), (2, 34), (3, 7), (3, 16)]),
    60: dict(height=2322, counts=[9, 6, 6, 10, 19], goods=9, modules=[(0, 24), (1, 13), (1, 18), (2, 42), (3, 21), (3, 8)]),
}

assert len(LEVELS) == LEVELS_PER_CHAPTER * len(GOODS_NEEDED)
