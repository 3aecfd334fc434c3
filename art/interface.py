"""Boards, buttons, icons, notices, garage items and particle textures."""

from svgkit import FONT, OUTLINE, STROKE, Svg, darker, rounded_rect, star_points

WHITE, GO, STOP, GREY = "#FFFFFF", "#3A86FF", "#E63946", "#9A9A9A"
# Plates that carry the game's white labels: a deep blue of the go accent, dark
# enough for white text over its whole height, even soft text at phone size.
LABEL_PLATE = "#173B73"
# The plate of a disabled button: the disabled tint (200/255) leaves it dark
# enough for the grey (128) text of that tint, 4.5:1.
DISABLED_PLATE = "#04070D"
GOLD, GOLD_LIGHT, GOLD_EDGE = "#FFC300", "#FFE066", "#B8860B"


def _pts(pts):
    return " ".join("%.2f,%.2f" % p for p in pts)


def plate(w, h, colour=WHITE, radius=None, stroke_w=STROKE, lit=True):
    """A board that a label sits on: centred text needs the middle kept clear.
    Its outline keeps a point of margin round it, and the shadow one more.
    An unlit board is one flat colour, without gradient or shine."""
    svg = Svg(w, h)
    margin = 1.0 + stroke_w / 2.0
    bw, bh = w - 2 * margin - 1, h - 2 * margin - 1
    rounded_rect(svg, margin, margin, bw, bh, colour, radius if radius is not None else min(10.0, h * 0.35),
                 stroke_w=stroke_w, flat=not lit)
    if lit:
        # A label plate keeps its shine faint: the tops of the letters stand on it.
        shine = 0.12 if colour == LABEL_PLATE else 0.35
        svg.flat("rect", WHITE, shine, x=margin + 4, y=margin + 2, width=bw - 8, height=bh * 0.3, rx=bh * 0.15)
    return svg


def disabled_plate(w, h):
    """A label plate switched off: the same board, but near-black and unlit,
    so the grey text of a disabled button still reads on it."""
    svg = plate(w, h, DISABLED_PLATE, lit=False)
    # A trace of the lit plate's blue along the rim, clear of the text.
    svg.add('<rect x="3.5" y="3.5" width="%s" height="%s" rx="%s" fill="none" stroke="%s" stroke-width="1"/>'
            % (w - 8, h - 8, min(10.0, h * 0.35) - 1.5, LABEL_PLATE))
    return svg


def text_plate(w, h, colour, words, size, icon=None, stroke_w=STROKE):
    """A button with its own words (the code draws no label over it)."""
    svg = plate(w, h, colour, stroke_w=stroke_w)
    shift = 0.0
    if icon:
        icon(svg, h * 0.55, h / 2.0 - 1, h * 0.3)
        shift = h * 0.35
    svg.text(w / 2.0 + shift, h / 2.0 - 1, words, size)
    return svg


def coin(svg, cx, cy, r, stroke_w=1.5):
    svg.solid("circle", GOLD, shadow=False, cx=cx, cy=cy, r=r, stroke_w=stroke_w)
    svg.add('<circle cx="%.2f" cy="%.2f" r="%.2f" fill="none" stroke="%s" stroke-width="%.2f"/>'
            % (cx, cy, r * 0.6, GOLD_EDGE, max(0.8, r * 0.12)))
    svg.flat("circle", WHITE, 0.7, cx=cx - r * 0.4, cy=cy - r * 0.4, r=r * 0.18)


def crate(svg, x, y, w, h):
    svg.solid("rect", "#DDA15E", shadow=False, x=x, y=y, width=w, height=h, rx=1.5, stroke_w=1.5)
    svg.add('<path d="M%.1f,%.1f L%.1f,%.1f M%.1f,%.1f L%.1f,%.1f" stroke="%s" stroke-width="1.2"/>'
            % (x, y, x + w, y + h, x + w, y, x, y + h, darker("#DDA15E", 0.4)))


def clock_face(svg, cx, cy, r, colour):
    svg.solid("circle", colour, shadow=False, cx=cx, cy=cy, r=r, stroke_w=1.5)
    svg.flat("circle", WHITE, cx=cx, cy=cy, r=r * 0.72)
    svg.add('<path d="M%.1f,%.1f V%.1f H%.1f" fill="none" stroke="%s" stroke-width="1.5" stroke-linecap="round"/>'
            % (cx, cy - r * 0.5, cy, cx + r * 0.4, OUTLINE))


def hud_icon(kind):
    s = 18
    svg = Svg(s, s)
    if kind == "coins":
        coin(svg, 9.0, 9.0, 7.0)
    elif kind == "cargo":
        crate(svg, 2.5, 3.5, 13.0, 12.0)
    else:
        clock_face(svg, 9.0, 9.0, 6.5, GOLD if kind == "clockvip" else GO)
        if kind == "clockvip":
            svg.solid("polygon", GOLD_LIGHT, shadow=False, stroke_w=1.0,
                      points=_pts(star_points(13.0, 5.5, 3.5, 1.6)))
    return svg


def star(size, earned):
    svg = Svg(size, size)
    c = size / 2.0
    colour = GOLD if earned else GREY
    svg.solid("polygon", colour, shadow=size > 20, stroke_w=1.5 if size < 20 else 2.0,
              points=_pts(star_points(c, c + size * 0.04, c - 2.0, (c - 2.0) * 0.48)))
    return svg


def round_button(colour, draw_icon, size=56):
    svg = Svg(size, size)
    c = size / 2.0
    svg.solid("circle", colour, cx=c - 0.5, cy=c - 0.5, r=c - 3.0)
    svg.flat("ellipse", WHITE, 0.3, cx=c - 0.5, cy=c * 0.62, rx=c * 0.55, ry=c * 0.28)
    draw_icon(svg, c - 0.5, c - 0.5, c * 0.5)
    return svg


def icon_arrow(svg, cx, cy, r, direction=1):
    d = direction
    svg.solid("polygon", WHITE, shadow=False, stroke_w=1.5,
              points=_pts([(cx - r * 0.8 * d, cy - r * 0.35), (cx, cy - r * 0.35), (cx, cy - r * 0.8),
                           (cx + r * 0.9 * d, cy), (cx, cy + r * 0.8), (cx, cy + r * 0.35),
                           (cx - r * 0.8 * d, cy + r * 0.35)]))


def icon_brake(svg, cx, cy, r):
    svg.solid("rect", WHITE, shadow=False, stroke_w=1.5, x=cx - r * 0.8, y=cy - r * 0.3, width=r * 1.6,
              height=r * 0.6, rx=r * 0.15)


def icon_rotate(svg, cx, cy, r, clockwise):
    sweep = 1 if clockwise else 0
    start_x = cx - r * 0.7 if clockwise else cx + r * 0.7
    end_x = cx + r * 0.7 if clockwise else cx - r * 0.7
    svg.add('<path d="M%.1f,%.1f A%.1f,%.1f 0 1 %d %.1f,%.1f" fill="none" stroke="%s" stroke-width="%.1f" '
            'stroke-linecap="round"/>' % (start_x, cy + r * 0.3, r * 0.8, r * 0.8, sweep, end_x, cy + r * 0.3,
                                          OUTLINE, r * 0.55))
    svg.add('<path d="M%.1f,%.1f A%.1f,%.1f 0 1 %d %.1f,%.1f" fill="none" stroke="%s" stroke-width="%.1f" '
            'stroke-linecap="round"/>' % (start_x, cy + r * 0.3, r * 0.8, r * 0.8, sweep, end_x, cy + r * 0.3,
                                          WHITE, r * 0.3))
    tip = 1 if clockwise else -1
    svg.solid("polygon", WHITE, shadow=False, stroke_w=1.5,
              points=_pts([(end_x - r * 0.45, cy + r * 0.15), (end_x + r * 0.45, cy + r * 0.15),
                           (end_x + tip * 0.0, cy + r * 0.85)]))


def icon_home(svg, cx, cy, r):
    svg.solid("polygon", WHITE, shadow=False, stroke_w=1.5,
              points=_pts([(cx, cy - r), (cx + r, cy), (cx + r * 0.7, cy), (cx + r * 0.7, cy + r * 0.8),
                           (cx - r * 0.7, cy + r * 0.8), (cx - r * 0.7, cy), (cx - r, cy)]))


def icon_trash(svg, cx, cy, r):
    svg.solid("rect", WHITE, shadow=False, stroke_w=1.5, x=cx - r * 0.6, y=cy - r * 0.45, width=r * 1.2,
              height=r * 1.3, rx=2.0)
    svg.solid("rect", WHITE, shadow=False, stroke_w=1.5, x=cx - r * 0.85, y=cy - r * 0.8, width=r * 1.7,
              height=r * 0.3, rx=1.0)


def icon_speaker(svg, cx, cy, r, on):
    svg.solid("polygon", WHITE, shadow=False, stroke_w=1.5,
              points=_pts([(cx - r * 0.9, cy - r * 0.3), (cx - r * 0.4, cy - r * 0.3), (cx + r * 0.1, cy - r * 0.8),
                           (cx + r * 0.1, cy + r * 0.8), (cx - r * 0.4, cy + r * 0.3), (cx - r * 0.9, cy + r * 0.3)]))
    if on:
        for k in (0.45, 0.8):
            svg.add('<path d="M%.1f,%.1f A%.1f,%.1f 0 0 1 %.1f,%.1f" fill="none" stroke="%s" stroke-width="2" '
                    'stroke-linecap="round"/>' % (cx + r * 0.3, cy - r * k, r * k, r * k, cx + r * 0.3, cy + r * k,
                                                  WHITE))
    else:
        svg.add('<path d="M%.1f,%.1f l%.1f,%.1f m0,%.1f l%.1f,%.1f" stroke="%s" stroke-width="2.2" '
                'stroke-linecap="round"/>' % (cx + r * 0.35, cy - r * 0.4, r * 0.7, r * 0.8, -r * 0.8, -r * 0.7,
                                              r * 0.8, WHITE))


def icon_heart(svg, cx, cy, r):
    svg.solid("path", WHITE, shadow=False, stroke_w=1.5,
              d="M%.1f,%.1f C%.1f,%.1f %.1f,%.1f %.1f,%.1f C%.1f,%.1f %.1f,%.1f %.1f,%.1f Z"
                % (cx, cy + r * 0.8, cx - r * 1.4, cy - r * 0.1, cx - r * 0.6, cy - r * 1.2, cx, cy - r * 0.4,
                   cx + r * 0.6, cy - r * 1.2, cx + r * 1.4, cy - r * 0.1, cx, cy + r * 0.8))


def icon_bubble(svg, cx, cy, r):
    svg.solid("path", WHITE, shadow=False, stroke_w=1.5,
              d="M%.1f,%.1f h%.1f a%.1f,%.1f 0 0 1 %.1f,%.1f v%.1f a%.1f,%.1f 0 0 1 %.1f,%.1f h%.1f l%.1f,%.1f "
                "v%.1f a%.1f,%.1f 0 0 1 %.1f,%.1f v%.1f a%.1f,%.1f 0 0 1 %.1f,%.1f Z"
                % (cx - r * 0.6, cy - r * 0.8, r * 1.2, r * 0.3, r * 0.3, r * 0.3, r * 0.3, r * 0.6, r * 0.3,
                   r * 0.3, -r * 0.3, r * 0.3, -r * 0.5, -r * 0.4, r * 0.4, -r * 0.4, r * 0.3, r * 0.3, -r * 0.3,
                   -r * 0.3, -r * 0.6, r * 0.3, r * 0.3, r * 0.3, -r * 0.3))


def icon_grid(svg, cx, cy, r):
    for dx in (-1, 1):
        for dy in (-1, 1):
            svg.solid("rect", WHITE, shadow=False, stroke_w=1.2, x=cx + dx * r * 0.5 - r * 0.38,
                      y=cy + dy * r * 0.5 - r * 0.38, width=r * 0.76, height=r * 0.76, rx=1.5)


def icon_play(svg, cx, cy, r):
    svg.solid("polygon", WHITE, shadow=False, stroke_w=1.5,
              points=_pts([(cx - r * 0.6, cy - r * 0.8), (cx + r * 0.9, cy), (cx - r * 0.6, cy + r * 0.8)]))


def icon_trophy(svg, cx, cy, r):
    svg.solid("path", GOLD_LIGHT, shadow=False, stroke_w=1.5,
              d="M%.1f,%.1f h%.1f v%.1f a%.1f,%.1f 0 0 1 %.1f,0 Z" % (cx - r * 0.7, cy - r * 0.8, r * 1.4, r * 0.6,
                                                                   r * 0.7, r * 0.7, -r * 1.4))
    svg.solid("rect", GOLD_LIGHT, shadow=False, stroke_w=1.5, x=cx - r * 0.45, y=cy + r * 0.55, width=r * 0.9,
              height=r * 0.3, rx=1.0)


def icon_wrench(svg, cx, cy, r):
    svg.add('<path d="M%.1f,%.1f L%.1f,%.1f" stroke="%s" stroke-width="%.1f" stroke-linecap="round"/>'
            % (cx - r * 0.6, cy + r * 0.6, cx + r * 0.4, cy - r * 0.4, OUTLINE, r * 0.5))
    svg.add('<path d="M%.1f,%.1f L%.1f,%.1f" stroke="%s" stroke-width="%.1f" stroke-linecap="round"/>'
            % (cx - r * 0.6, cy + r * 0.6, cx + r * 0.4, cy - r * 0.4, WHITE, r * 0.25))
    svg.solid("circle", WHITE, shadow=False, stroke_w=1.5, cx=cx + r * 0.5, cy=cy - r * 0.5, r=r * 0.38)


def icon_button(colour, draw_icon, size=40):
    svg = plate(size, size, colour, radius=size * 0.3)
    draw_icon(svg, size / 2.0 - 1, size / 2.0 - 1, size * 0.28)
    return svg


def dot(size, colour, outline=True):
    svg = Svg(size, size)
    c = size / 2.0
    svg.solid("circle", colour, shadow=False, outline=outline, cx=c, cy=c, r=c - 2.0, stroke_w=1.5)
    return svg


def level_board(open_level):
    """Level button plate: number at 65 % height, three stars at 20 %. An open
    level is the deep blue of the label plates, under its white number."""
    w, h = 64, 56
    return plate(w, h, LABEL_PLATE if open_level else GREY, radius=12.0)


def padlock():
    svg = Svg(24, 28)
    svg.add('<path d="M7,13 V9 a5,5 0 0 1 10,0 V13" fill="none" stroke="%s" stroke-width="5"/>' % OUTLINE)
    svg.add('<path d="M7,13 V9 a5,5 0 0 1 10,0 V13" fill="none" stroke="#BFBFBF" stroke-width="2.5"/>')
    svg.solid("rect", GOLD, x=3.0, y=12.0, width=17.0, height=13.0, rx=3.0)
    svg.flat("circle", OUTLINE, cx=11.5, cy=17.5, r=2.0)
    svg.flat("rect", OUTLINE, x=10.7, y=18.0, width=1.6, height=4.0)
    return svg


def notice(words, colour, w=280, h=56):
    """An outcome notice: the game draws no label over it, so the words are ours."""
    svg = plate(w, h, colour, radius=16.0)
    svg.text(w / 2.0 - 1, h / 2.0 - 1, words, 20)
    return svg


def stamp():
    svg = Svg(140, 56)
    svg.add('<rect x="4" y="4" width="131" height="47" rx="10" fill="#FFFFFF" fill-opacity="0.5" stroke="%s" '
            'stroke-width="4"/>' % STOP)
    svg.add('<rect x="9" y="9" width="121" height="37" rx="7" fill="none" stroke="%s" stroke-width="1.5"/>' % STOP)
    svg.text(70.0, 20.0, "MISSION", 13, colour=STOP, outline=False)
    svg.text(70.0, 36.0, "COMPLETED", 13, colour=STOP, outline=False)
    return svg


def steer_panel():
    w, h = 320, 220
    svg = plate(w, h, WHITE, radius=18.0)
    svg.text(w / 2.0, 30.0, "How do you steer?", 18, colour=OUTLINE, outline=False)
    return svg


def steer_choice(tilt):
    s = 100
    svg = plate(s, s, GO if tilt else "#2A9D8F", radius=18.0)
    if tilt:
        svg.add('<g transform="rotate(-20 50 40)">')
        rounded_rect(svg, 22, 26, 56, 30, "#2B2D42", 6.0, shadow=False)
        svg.flat("rect", "#8ECAE6", x=28.0, y=30.0, width=44.0, height=22.0, rx=2.0)
        svg.add("</g>")
        svg.add('<path d="M18,68 Q50,84 82,68" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round"/>'
                % WHITE)
        svg.text(50.0, 84.0, "TILT", 14)
    else:
        for x, y in ((28, 46), (44, 46), (58, 46), (74, 46)):
            svg.solid("circle", STOP if x < 50 else GOLD, shadow=False, cx=float(x), cy=float(y), r=6.5,
                      stroke_w=1.5)
        svg.solid("rect", "#FFFFFF", shadow=False, x=18.0, y=24.0, width=64.0, height=12.0, rx=4.0,
                  stroke_w=1.5)
        svg.text(50.0, 78.0, "BUTTONS", 13)
    return svg


def hint(words):
    """Level 1 hints that show where to touch for gas and brake. The HUD sets
    them in from the bottom corners by a quarter of their width: narrow enough
    to stay clear of the route board between them."""
    w, h = 84, 46
    svg = plate(w, h, WHITE, radius=12.0)
    svg.text(w / 2.0, 15.5, "Touch here", 10.5, colour=OUTLINE, outline=False)
    svg.text(w / 2.0, 30.5, words, 12, colour=STOP if words == "to brake" else GO, outline=False)
    return svg


def title():
    w, h = 300, 48
    svg = Svg(w, h)
    colours = ["#E63946", "#F4A261", "#E9C46A", "#06D6A0", "#2A9D8F", "#3A86FF", "#8338EC", "#FF006E"]
    for k, letter in enumerate("KESTROVA"):
        x = 24 + k * 36
        y = h / 2.0 - 2 + (3 if k % 2 else -3)
        svg.text(float(x), y, letter, 34, colour=colours[k])
    return svg


def progress_board():
    w, h = 270, 24
    svg = Svg(w, h)
    rounded_rect(svg, 2, 2, w - 5, h - 5, "#457B9D", 9.0)
    return svg


def progress_truck():
    svg = Svg(22, 16)
    svg.solid("rect", STOP, shadow=False, x=2.5, y=4.0, width=11.0, height=6.5, rx=1.5, stroke_w=1.2)
    svg.solid("rect", STOP, shadow=False, x=12.0, y=2.5, width=7.0, height=8.0, rx=2.0, stroke_w=1.2)
    for x in (6.0, 15.0):
        svg.solid("circle", "#3D3D3D", shadow=False, cx=x, cy=11.5, r=2.3, stroke_w=1.0)
    return svg


def coin_sign():
    """The garage balance sign: a coin at its left, the white number in the
    middle on dark wood."""
    svg = plate(96, 30, "#5E3508", radius=8.0)
    coin(svg, 15.0, 14.0, 8.0)
    return svg


def arrow_button(direction):
    svg = Svg(32, 40)
    d = direction
    cx = 16.0
    svg.solid("polygon", GO, points=_pts([(cx - 10 * d, 4.0), (cx + 12 * d, 20.0), (cx - 10 * d, 36.0)]))
    return svg


def category(kind):
    svg = plate(48, 40, WHITE, radius=10.0)
    if kind == "truck":
        svg.solid("rect", STOP, shadow=False, x=9.0, y=13.0, width=18.0, height=11.0, rx=2.0, stroke_w=1.5)
        svg.solid("rect", STOP, shadow=False, x=25.0, y=10.0, width=12.0, height=14.0, rx=3.0, stroke_w=1.5)
        for x in (15.0, 31.0):
            svg.solid("circle", "#3D3D3D", shadow=False, cx=x, cy=26.0, r=4.0, stroke_w=1.5)
    elif kind == "wheel":
        svg.solid("circle", "#3D3D3D", shadow=False, cx=23.0, cy=18.5, r=11.0)
        svg.solid("circle", "#BFBFBF", shadow=False, cx=23.0, cy=18.5, r=5.0, stroke_w=1.5)
    else:
        for x, y in ((18.0, 23.0), (28.0, 23.0), (23.0, 14.0)):
            coin(svg, x, y, 7.0)
    return svg


def vip_card(seconds):
    w, h = 120, 76
    svg = Svg(w, h)
    rounded_rect(svg, 2, 2, w - 6, h - 6, GOLD if seconds == 30 else "#8338EC", 10.0)
    svg.flat("rect", WHITE, 0.3, x=6.0, y=5.0, width=w - 14.0, height=18.0, rx=7.0)
    clock_face(svg, 30.0, 37.0, 16.0, GO)
    svg.text(78.0, 37.0, "+%d s" % seconds, 18)
    return svg


def coin_pack(number):
    """Coin packs 1..6: bigger piles for bigger packs."""
    w, h = 100, 80
    svg = Svg(w, h)
    counts = [3, 5, 7, 10, 12, 15][number - 1]
    positions = []
    row, per_row, y = 0, 5, h - 14.0
    while len(positions) < counts:
        n = min(max(1, per_row - row), counts - len(positions))
        for k in range(n):
            positions.append((w / 2.0 + (k - (n - 1) / 2.0) * 15.0, y))
        row += 1
        y -= 11.0
    for x, y in positions:
        svg.solid("ellipse", GOLD, shadow=False, cx=x, cy=y, rx=9.0, ry=5.5, stroke_w=1.5)
        svg.flat("ellipse", GOLD_LIGHT, cx=x - 1.0, cy=y - 1.0, rx=5.0, ry=2.5)
    return svg


def promo_banner():
    svg = plate(48, 200, GO, radius=14.0)
    return svg


def fire():
    """Soft round puff; particle colours tint it."""
    svg = Svg(32, 32)
    glow = svg.radial([(0, "#FFFFFF", 1), (0.4, "#FFFFFF", 0.7), (1, "#FFFFFF", 0)])
    svg.add('<circle cx="16" cy="16" r="15" fill="%s"/>' % glow)
    return svg


def sparkle():
    svg = Svg(32, 32)
    glow = svg.radial([(0, "#FFFFFF", 0.8), (1, "#FFFFFF", 0)])
    svg.add('<circle cx="16" cy="16" r="15" fill="%s"/>' % glow)
    svg.add('<polygon points="%s" fill="#FFFFFF"/>' % _pts(star_points(16.0, 16.5, 13.0, 5.5)))
    return svg


STATS_GLYPHS = "./0123456789"


def stats_digits(scale):
    """Glyphs '.', '/', '0'..'9' in one row of 12 x 32 cells (scale 1)."""
    w, h = 256 * scale, 32 * scale
    svg = Svg(w, h)
    for k, glyph in enumerate(STATS_GLYPHS):
        svg.add('<text x="%.1f" y="%.1f" font-family="%s" font-weight="bold" font-size="%d" '
                'text-anchor="middle" fill="#FFFFFF">%s</text>' % ((k * 12 + 6) * scale, 22 * scale, FONT,
                                                                  16 * scale, glyph))
    return svg



# Placeholder tiles of the cross-promotion panel: a colour and a plain shape each.
PROMO_TILES = [("#E63946", "circle"), ("#F4A261", "triangle"), ("#2A9D8F", "bars"), ("#3A86FF", "diamond"),
               ("#FF006E", "star")]


def promo_tile(number):
    colour, shape = PROMO_TILES[number - 1]
    size = 32
    svg = plate(size, size, colour, radius=size * 0.3)
    c, r = size / 2.0 - 1, size * 0.26
    if shape == "circle":
        svg.solid("circle", WHITE, shadow=False, stroke_w=1.2, cx=c, cy=c, r=r)
    elif shape == "triangle":
        svg.solid("polygon", WHITE, shadow=False, stroke_w=1.2,
                  points=_pts([(c, c - r), (c + r, c + r * 0.8), (c - r, c + r * 0.8)]))
    elif shape == "diamond":
        svg.solid("polygon", WHITE, shadow=False, stroke_w=1.2,
                  points=_pts([(c, c - r), (c + r, c), (c, c + r), (c - r, c)]))
    elif shape == "star":
        svg.solid("polygon", WHITE, shadow=False, stroke_w=1.2, points=_pts(star_points(c, c + 1, r, r * 0.48)))
    else:
        for k in range(3):
            height = r * (0.8 + 0.5 * k)
            svg.solid("rect", WHITE, shadow=False, stroke_w=1.0, x=c - r + k * r * 0.75, y=c + r * 0.9 - height,
                      width=r * 0.5, height=height, rx=1.0)
    return svg
