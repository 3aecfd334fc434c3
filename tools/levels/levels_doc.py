#!/usr/bin/env python3
"""Writes docs/levels.md from the bot's report: how the levels are made and
proven, and one row per level with the phone's and the tablet's time against
the level's limit and the goods delivered.

    python3 tools/levels/levels_doc.py REPORT [SECONDS]

REPORT is the table the bot test writes (KESTROVA_LEVEL_REPORT, by default
build/tests/level-bot-report.md); SECONDS, when given, is how long the 120
runs took, for the record.
"""

import os
import sys

from recipes import RECIPES

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
PROVEN_SHARE = 0.8

CHAPTERS = [
    ("Meadows", "rolling hills and wide valleys, a long climb to a cliff top; two goods needed"),
    ("Foothills", "bigger hills, cobbles and brooks, the first modules: an arch, shelters, mounds, rocks; three goods"),
    ("The quarry", "terraces down, trenches under bridges, overhangs; four goods"),
    ("The cliffs", "ledges and drops, gorges bridged; five goods"),
    ("The ruins", "slabs overhead, fallen columns, broken bridges; six goods, none to spare on a phone"),
    ("The mountains", "descents by drops and steep slopes, falling slabs, floating rocks; six of nine goods"),
]

INTRO = """# The sixty levels

The levels are generated: `python3 tools/levels/generate.py` writes
`game/levels/LevelTablesChapter1.cpp` to `...6.cpp` from the catalogue, the
recipes in `tools/levels/recipes.py` and a fixed seed (the same run writes the
same files; `--check` compares, and a test runs it). Every level has the
catalogue's boxes, vertex counts and module slots, keeps the bounds of the
level data and every key point above the bottom, and holds the four rows that
must be exact. `python3 tools/levels/preview.py OUT.png LEVEL...` (Debian's
python3 with python3-pil) draws the ground of levels for a quick look.

The checker (`tests/game/levels/LevelCatalogueTest.cpp`) holds the catalogue
on its own and checks the tables against it: counts, boxes, goods, module
slots in order, bounds, finite values, clockwise modules, the exact rows, the
key points on windows 480, 568 and 1024 points wide, and the layout of the
segments.

The bot (`tests/game/levels/LevelBot.cpp`) drives as a player does, with the
accelerator, the brake and the tilt, and reads only what a player sees: the
truck's angle and speed, whether it is in the air, the goods in its bed and the
road ahead. It waits under the shelf for the goods the level needs (with one
or two to spare where the time allows), then drives: a phone's truck flat out
(at 4.9 m/s it needs 61 s for the 302 m of a level, which leaves about 11 s of
the 72 for the loading and the road), a tablet's at a speed it chooses for the
crests ahead. It keeps the chassis parallel to the road, levels it for the
landing in the air, and backs up when it is stuck. A level is proven when the
bot reaches the end within 80 % of the level's time with at least the goods
the level needs. The test `LevelBotTest` plays every level on both profiles
in the plain build (the sanitizer build plays levels 1, 15, 31 and 60, drawn)
and writes the report below.

## Chapters

"""


def read_report(path):
    runs = {}
    with open(path) as f:
        for line in f:
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if len(cells) < 8 or not cells[0].isdigit():
                continue
            level, theme, profile, seconds, limit, goods, stars, result = cells[:8]
            delivered, needed = (int(v) for v in goods.split("/"))
            runs[(int(level), profile)] = dict(theme=theme, seconds=float(seconds), limit=int(limit),
                                               delivered=delivered, needed=needed, stars=int(stars), result=result)
    return runs


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    runs = read_report(sys.argv[1])
    out = [INTRO.rstrip("\n"), ""]
    for k, (name, what) in enumerate(CHAPTERS, 1):
        out.append("%d. %s (levels %d-%d): %s." % (k, name, (k - 1) * 10 + 1, k * 10, what))
    out.append("")
    out.append("## The bot's report")
    out.append("")
    proven = sum(1 for r in runs.values() if r["result"] == "proven")
    out.append("%d of %d runs proven." % (proven, len(runs)) + (
        " The 120 runs took %s s on one core." % sys.argv[2] if len(sys.argv) > 2 else ""))
    slowest = max(runs.items(), key=lambda item: item[1]["seconds"] / (PROVEN_SHARE * item[1]["limit"]))
    (level, profile), r = slowest
    allowed = PROVEN_SHARE * r["limit"]
    out.append("The slowest run is level %d on the %s: %.1f s of the %.0f s allowed, a margin of %.1f s."
               % (level, profile, r["seconds"], allowed, allowed - r["seconds"]))
    out.append("")
    out.append("| Level | Theme | Phone time / limit (s) | Tablet time / limit (s) | Goods delivered / needed (phone, tablet) | Stars (phone, tablet) |")
    out.append("|---|---|---|---|---|---|")
    for n in range(1, 61):
        phone, tablet = runs.get((n, "phone")), runs.get((n, "tablet"))
        if not phone or not tablet:
            out.append("| %d | %s | not run | not run | | |" % (n, RECIPES[n].name))
            continue

        def cell(run):
            mark = "" if run["result"] == "proven" else " (%s)" % run["result"]
            return "%.1f / %d%s" % (run["seconds"], run["limit"], mark)

        out.append("| %d | %s | %s | %s | %d, %d / %d | %d, %d |" % (
            n, phone["theme"], cell(phone), cell(tablet), phone["delivered"], tablet["delivered"], phone["needed"],
            phone["stars"], tablet["stars"]))
    out.append("")
    out.append("A run is proven when it ends within 80 % of the limit (72 s of 90 s). Screenshots, one a chapter at "
               "phone-hd, are in docs/levels/.")
    print("\n".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
