#!/usr/bin/env python3
"""Writes docs/levels.md from the bot's report: how the levels are made and
proven, and one row per level with the phone's and the tablet's time against
the level's limit and the goods delivered.

    python3 tools/levels/levels_doc.py REPORT [SECONDS [STARS]]

REPORT is the table the bot test writes (KESTROVA_LEVEL_REPORT, by default
build/tests/level-bot-report.md); SECONDS, when given, is how long the 120
runs took, for the record; STARS is the star table's report
(KESTROVA_STAR_REPORT), from which the stars and the chapter gates are
written.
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
road ahead. The truck starts a quarter of the window in, where the goods
sliding off the shelf would fly over its cab, so the bot first rolls on until
its bed lies about 2 m past the shelf's end, where they come down, and waits
there for the goods the level needs (with one or two to spare where the time
allows), then drives: a phone's truck flat out
(at 4.9 m/s it needs 61 s for the 304 m of a level, which leaves about 11 s of
the 72 for the loading and the road), a tablet's at a speed it chooses for the
crests ahead. It keeps the chassis parallel to the road, levels it for the
landing in the air, and backs up when it is stuck. A level is proven when the
bot reaches the end within 80 % of the level's time with at least the goods
the level needs. The test `LevelBotTest` plays every level on both profiles
in the plain build (the sanitizer build plays levels 1, 15, 31 and 60, drawn)
and writes the report below.

## Chapters

"""

STARS_INTRO = """
A level scores 3 points for every second left at the finish and each
delivered goods' score (chapter 1's five types score 20 to 50, 30 on
average; later chapters draw from up to twenty types, 46 on average); more
than 150, 300 and 400 points give one, two and three stars. A chapter opens
at 20 stars in the ten levels before it.

For stars the bot loads every goods the level queues (one a second from the
level's first second), leaves as soon as the last is in the bed, and drives
to keep them: a phone's truck flat out but for the sharpest crests and the
long steep slopes down, a tablet's as for the pass. The goods' types are
drawn anew at each try of a level, and the best score is the one kept, so the
bot plays a level like a player who tries again: three draws, or up to eight
while the level has fewer than two stars, keeping the best. The garages: the
first truck; the best truck and wheel (truck 10 and wheel 9 of the garage:
of the ten trucks, which differ only in their chassis and bed, it earned the
most stars, 145 against 128 to 144, when each played chapters 1, 3 and 5 on
both profiles with one draw a level; the wheels differ only in their looks, so no truck or wheel
is faster); each time card (30 or 60 seconds more, with the first truck). The table below comes from the tool run
`levels_tests --gtest_also_run_disabled_tests --gtest_filter='Levels/StarTable.*'`;
the gate test (`GateTest`, in every build's tests) plays the runs that reach
each gate with the cheapest garage that reaches it, and fails when they no
longer do.

Each cell gives the stars, then the best score and the draw that gave it (0 is the first try).
"""

GATES_NOTE = """
Every gate opens with the first truck on both profiles, so no level's ground
was reshaped. The narrowest is chapter 2's on a phone, which needs two stars
on each of levels 1 to 10, and no ground could widen it. A phone's truck
runs at 4.95 m/s at most (wheels of 0.5625 m at the motor's limit of 2.8 pi
rad/s; all wheels have that size), and a five-box level's track, from a
quarter of the window to the end less the truck, is 304 m long: 61.5 s. The
eight goods come off the shelf one a second from the first second, and the
last is in the bed after about 10.5 s. The bot finishes levels 1 to 8 in
72.2 to 73.3 s, within about a second of that least time on any ground, which
leaves 17 or 18 s, 51 to 54 points. Two stars (over 300) then need goods
worth 250 or more, which 42 % of the draws of eight chapter-1 goods give (a
player's retry draws anew); three stars need 350, 0.1 % of the draws. Levels
9 and 10 have shorter phone tracks (242 m and 186 m; 60.1 s and 48.6 s), whose
time is worth 90 and 126 points: three stars there need goods worth 320
(1.2 % of draws) and 280 (13 %). A flatter ground could win at most a second
(3 points) a level.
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


GARAGES = ["first truck", "best truck", "30 s card", "60 s card"]
GATE_STARS = 20


def read_stars(path):
    best = {}
    with open(path) as f:
        for line in f:
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if len(cells) < 7 or not cells[0].isdigit():
                continue
            level, profile, garage, score, stars, draw = cells[:6]
            best[(int(level), profile, garage)] = dict(score=int(score), stars=int(stars), draw=int(draw),
                                                       draws=cells[6])
    return best


def star_section(best):
    out = ["## Stars and the chapter gates", ""]
    out.append(STARS_INTRO.strip("\n"))
    out.append("")
    gates = []
    for chapter in range(1, 7):
        first = (chapter - 1) * 10 + 1
        out.append("### Chapter %d: %s (levels %d-%d)" % (chapter, CHAPTERS[chapter - 1][0], first, first + 9))
        out.append("")
        for profile in ("phone", "tablet"):
            out.append("%s: stars (best score, draw) of each garage." % profile.capitalize())
            out.append("")
            out.append("| Level | " + " | ".join(g.capitalize() for g in GARAGES) + " |")
            out.append("|---" * (len(GARAGES) + 1) + "|")
            sums = dict.fromkeys(GARAGES, 0)
            for n in range(first, first + 10):
                row = []
                for g in GARAGES:
                    r = best.get((n, profile, g))
                    if r is None:
                        row.append("not run")
                        continue
                    sums[g] += r["stars"]
                    row.append("%d (%d, %d)" % (r["stars"], r["score"], r["draw"]))
                out.append("| %d | %s |" % (n, " | ".join(row)))
            out.append("| Stars | " + " | ".join("**%d**" % sums[g] for g in GARAGES) + " |")
            out.append("")
            if chapter < 6:
                gates.append((chapter + 1, profile, [g for g in GARAGES if sums[g] >= GATE_STARS], sums))
    out.append("### The gates")
    out.append("")
    out.append("| Gate | Profile | Reached with | Stars (" + ", ".join(GARAGES) + ") |")
    out.append("|---|---|---|---|")
    for chapter, profile, reached, sums in gates:
        out.append("| chapter %d (levels %d-%d) | %s | %s | %s |" % (
            chapter, chapter * 10 - 19, chapter * 10 - 10, profile, ", ".join(reached) if reached else "not reached",
            ", ".join(str(sums[g]) for g in GARAGES)))
    out.append("")
    out.append(GATES_NOTE.strip("\n"))
    out.append("")
    return out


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
        " The 120 runs took %s s of test time (twelve cases of ten levels, four at a time on a busy machine)." % sys.argv[2] if len(sys.argv) > 2 else ""))
    slowest = max(runs.items(), key=lambda item: item[1]["seconds"] / (PROVEN_SHARE * item[1]["limit"]))
    (level, profile), r = slowest
    allowed = PROVEN_SHARE * r["limit"]
    out.append("The slowest run is level %d on the %s: %.1f s of the %.0f s allowed, a margin of %.1f s."
               % (level, profile, r["seconds"], allowed, allowed - r["seconds"]))
    out.append("")
    out.append("| Level | Theme | Phone time / limit (s) | Tablet time / limit (s) | Goods delivered / needed (phone, tablet) | Stars of the pass (phone, tablet) |")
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
    if len(sys.argv) > 3:
        out.append("")
        out.extend(star_section(read_stars(sys.argv[3])))
    print("\n".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
