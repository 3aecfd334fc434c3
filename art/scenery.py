"""Terrain textures, trees, signs and the full-screen backdrops."""

import math
import random

from svgkit import OUTLINE, Svg, darker, lighter, mix

SKY_TOP, SKY_BOTTOM = "#8ECAE6", "#DFF3FA"
SOIL, SAND, GRASS, ASPHALT = "#BC6C25", "#DDA15E", "#606C38", "#3D3D3D"
HILL_FAR, HILL_NEAR = "#A7C957", "#6A994E"


def _path(pts, close=True):
    d = "M" + " L".join("%.2f,%.2f" % p for p in pts)
    return d + (" Z" if close else "")


def _pebbles(svg, size, count, seed, colours):
    """Scatter pebbles that wrap at the edges so the tile repeats seamlessly."""
    rng = random.Random(seed)
    for _ in range(count):
        x, y = rng.uniform(0, size), rng.uniform(0, size)
        rx, ry = rng.uniform(1.5, 4.0), rng.uniform(1.0, 2.5)
        colour = rng.choice(colours)
        for dx in (-size, 0, size):
            for dy in (-size, 0, size):
                svg.flat("ellipse", colour, 0.8, cx=x + dx, cy=y + dy, rx=rx, ry=ry)


def terrain_fill():
    """Ground fill: repeats in both directions (power-of-two size)."""
    s = 128
    svg = Svg(s, s)
    svg.flat("rect", SOIL, x=0.0, y=0.0, width=float(s), height=float(s))
    _pebbles(svg, s, 26, 7, [darker(SOIL, 0.15), SAND, lighter(SOIL, 0.2)])
    return svg


def terrain_stripes():
    """Border strip: the top 10/64 of the height is the grass edge the strip shows."""
    s = 64
    svg = Svg(s, s)
    svg.flat("rect", SOIL, x=0.0, y=0.0, width=float(s), height=float(s))
    grass = svg.gradient(lighter(GRASS, 0.35), GRASS)
    svg.add('<rect x="0" y="0" width="%d" height="8.5" fill="%s"/>' % (s, grass))
    svg.flat("rect", OUTLINE, x=0.0, y=0.0, width=float(s), height=1.5)
    for k in range(8):
        x = k * 8 + 4
        svg.flat("path", darker(GRASS, 0.2), 0.9, d="M%d,8.5 L%d,4 L%d,8.5 Z" % (x - 2, x, x + 2))
    svg.flat("rect", darker(SOIL, 0.2), x=0.0, y=8.5, width=float(s), height=1.5)
    return svg


TREE_KINDS = ["round", "pine", "poplar", "blossom", "autumn", "bush"]


def tree(number):
    """Trees 1..24: six kinds in four sizes; the trunk base sits at 10 % height."""
    kind = TREE_KINDS[(number - 1) % 6]
    scale = [1.0, 0.8, 1.2, 0.9][(number - 1) // 6]
    w, h = int(44 * scale), int(72 * scale)
    svg = Svg(w, h)
    cx, base = w / 2.0, h * 0.9
    trunk_h = h * 0.35
    svg.solid("rect", "#8B5A2B", x=cx - w * 0.07, y=base - trunk_h, width=w * 0.14, height=h - 3.0 - (base - trunk_h),
              rx=2.0)
    leaf = {"round": HILL_NEAR, "pine": "#2A9D8F", "poplar": "#606C38", "blossom": "#FFAFCC",
            "autumn": "#F4A261", "bush": HILL_FAR}[kind]
    leaf = mix(leaf, "#FFFFFF", 0.08 * ((number - 1) // 6))
    top = 3.0
    if kind == "pine":
        for k in range(3):
            y0 = top + k * (base - trunk_h - top) * 0.3
            half = w * (0.25 + 0.08 * k)
            svg.solid("polygon", leaf, points="%.1f,%.1f %.1f,%.1f %.1f,%.1f"
                      % (cx, y0, cx + half, y0 + h * 0.32, cx - half, y0 + h * 0.32))
    elif kind == "poplar":
        svg.solid("ellipse", leaf, cx=cx, cy=(top + base - trunk_h * 0.6) / 2, rx=w * 0.28,
                  ry=(base - trunk_h * 0.6 - top) / 2)
    else:
        r = w * 0.4
        svg.solid("circle", leaf, cx=cx, cy=top + r + 1, r=r)
        svg.solid("circle", leaf, cx=cx - r * 0.4, cy=top + r * 1.5, r=r * 0.55, shadow=False)
        svg.solid("circle", leaf, cx=cx + r * 0.4, cy=top + r * 1.45, r=r * 0.57, shadow=False)
        if kind in ("blossom", "autumn"):
            dots = "#FFFFFF" if kind == "blossom" else "#E63946"
            for k in range(5):
                a = k * 1.3
                svg.flat("circle", dots, 0.9, cx=cx + math.cos(a) * r * 0.55, cy=top + r + math.sin(a) * r * 0.5,
                         r=1.6)
    return svg


def sign(number):
    """Roadside signs 1..5: a post and a pictogram; the post foot is the lowest 20 %."""
    w, h = 28, 48
    svg = Svg(w, h)
    svg.solid("rect", "#9A9A9A", x=12.0, y=18.0, width=4.0, height=26.0, rx=1.5)
    if number in (1, 4):
        svg.solid("rect", "#3A86FF" if number == 1 else "#2A9D8F", x=3.0, y=3.0, width=22.0, height=20.0, rx=4.0)
    else:
        svg.solid("polygon", "#FFC300", points="14,3 25,23 3,23")
    pictures = {
        1: "M8,13 H18 M15,9 L19,13 L15,17",                  # straight on
        2: "M7,20 Q14,9 21,20",                             # bump ahead
        3: "M7,20 L21,11",                                  # steep slope
        4: "M9,19 V12 Q9,8 13,8 H19 M16,5 L19,8 L16,11",    # bend
        5: "M10,20 L14,12 L18,20 M12,17 H16",               # rocks
    }
    svg.add('<path d="%s" fill="none" stroke="%s" stroke-width="2.2" stroke-linecap="round" stroke-linejoin="round"/>'
            % (pictures[number], "#FFFFFF" if number in (1, 4) else OUTLINE))
    return svg


def go_sign():
    svg = Svg(48, 64)
    svg.solid("rect", "#9A9A9A", x=6.0, y=8.0, width=5.0, height=51.0, rx=2.0)
    svg.solid("rect", "#06D6A0", x=8.0, y=4.0, width=37.0, height=26.0, rx=5.0)
    svg.text(26.5, 17.0, "GO", 14)
    return svg


def stop_sign():
    svg = Svg(40, 64)
    svg.solid("rect", "#9A9A9A", x=17.5, y=30.0, width=5.0, height=29.0, rx=2.0)
    r = 17.0
    pts = " ".join("%.2f,%.2f" % (20 + r * math.cos(math.radians(22.5 + 45 * k)),
                                  19 + r * math.sin(math.radians(22.5 + 45 * k))) for k in range(8))
    svg.solid("polygon", "#E63946", points=pts)
    svg.text(20.0, 19.0, "STOP", 8.5)
    return svg


def destination():
    """The depot at the end of the track; it stands on the ground at its lower right."""
    w, h = 200, 130
    svg = Svg(w, h)
    svg.solid("rect", "#9A9A9A", x=24.0, y=8.0, width=4.0, height=60.0, rx=1.5)
    svg.solid("polygon", "#E63946", points="28,9 50,16 28,23", shadow=False, stroke_w=1.5)
    svg.solid("polygon", "#457B9D", points="10,58 100,22 190,58")
    svg.solid("rect", "#E9C46A", x=18.0, y=56.0, width=164.0, height=69.0, rx=3.0)
    svg.solid("rect", "#DFF3FA", x=60.0, y=74.0, width=80.0, height=51.0, rx=3.0)
    for k in range(5):
        svg.flat("rect", "#9A9A9A", 0.6, x=62.0, y=80.0 + k * 9, width=76.0, height=3.0)
    svg.solid("rect", "#FFFFFF", x=66.0, y=38.0, width=68.0, height=16.0, rx=4.0)
    svg.text(100.0, 46.0, "DEPOT", 10, colour=OUTLINE, outline=False)
    return svg


def _sky(svg, w, h, sun=True):
    """Sky gradient, the sun in a soft white glow, and clouds that keep clear of it."""
    svg.add('<rect width="%d" height="%d" fill="%s"/>' % (w, h, svg.gradient(SKY_TOP, SKY_BOTTOM)))
    sun_x, sun_y, sun_r = w * 0.82, h * 0.18, h * 0.08
    if sun:
        glow = svg.radial([(0, "#FFFFFF", 0.7), (0.5, "#FFFFFF", 0.35), (1, "#FFFFFF", 0)])
        svg.add('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s"/>' % (sun_x, sun_y, sun_r * 2.2, glow))
        svg.flat("circle", "#FFD60A", cx=sun_x, cy=sun_y, r=sun_r)
        svg.flat("circle", "#FFF3B0", 0.6, cx=sun_x, cy=sun_y, r=sun_r * 0.72)
    rng = random.Random(w * 7 + h)
    placed = 0
    while placed < 5:
        x, y, s = rng.uniform(0.05, 0.95) * w, rng.uniform(0.08, 0.4) * h, rng.uniform(0.7, 1.3) * h / 320
        if sun and math.hypot(x - sun_x, y - sun_y) < sun_r * 2.2 + 34 * s:
            continue
        placed += 1
        for dx, dy, r in ((0, 0, 16), (18, 4, 12), (-16, 5, 11), (6, -8, 12)):
            svg.flat("circle", "#FFFFFF", 0.85, cx=x + dx * s, cy=y + dy * s, r=r * s)


def _ridge(svg, w, h, base, amplitude, colour, phase):
    pts = [(0.0, float(h))]
    steps = 48
    for i in range(steps + 1):
        x = w * i / steps
        y = base - amplitude * (0.6 * math.sin(2 * math.pi * x / w * 2 + phase)
                                + 0.4 * math.sin(2 * math.pi * x / w * 5 + phase * 2))
        pts.append((x, y))
    pts.append((float(w), float(h)))
    svg.flat("path", colour, d=_path(pts))


def background_game(w, h):
    """Level backdrop: sky and far hills, fixed on the screen."""
    svg = Svg(w, h)
    _sky(svg, w, h)
    _ridge(svg, w, h, h * 0.62, h * 0.06, mix(HILL_FAR, SKY_BOTTOM, 0.55), 0.4)
    return svg


def foreground_strip():
    """Hills that repeat side by side: power-of-two, periodic in x."""
    w, h = 256, 128
    svg = Svg(w, h)
    _ridge(svg, w, h, h * 0.45, h * 0.12, mix(HILL_FAR, SKY_BOTTOM, 0.3), 1.0)
    _ridge(svg, w, h, h * 0.68, h * 0.1, mix(HILL_NEAR, SKY_BOTTOM, 0.25), 2.2)
    return svg


# The title screen's ground line in metres around the window centre.
TITLE_GROUND = {
    "phone": [(-17.678125, 4.896875), (-17.675, -1.465625), (-8.93125, -1.66875), (-8.025, -1.74375),
              (-6.825, -1.959375), (-5.565625, -2.225), (-4.125, -2.546875), (-2.9125, -2.784375),
              (-1.703125, -2.865625), (-0.53125, -2.690625), (0.821875, -2.375), (2.096875, -2.128125),
              (3.803125, -1.815625), (5.35625, -1.590625), (6.659375, -1.478125), (7.921875, -1.440625),
              (8.878125, -1.528125), (17.690624, -1.4875), (17.7, 4.90625)],
    "tablet": [(-31.915625, 11.834375), (-31.89375, -3.35625), (-16.128124, -3.284375), (-14.91875, -3.3875),
               (-12.984375, -3.728125), (-11.215625, -4.275), (-9.465625, -4.765625), (-7.68125, -5.328125),
               (-6.11875, -5.734375), (-4.578125, -5.9625), (-3.203125, -6.03125), (-1.6, -5.759375),
               (0.146875, -5.315625), (1.7375, -4.85), (3.325, -4.590625), (5.559375, -4.04375),
               (7.965625, -3.590625), (10.509375, -3.146875), (12.953125, -2.909375), (14.86875, -2.79375),
               (16.284374, -2.98125), (31.909374, -3.15), (31.9, 11.91875)],
}


def background_menu(w, h, device):
    """Title backdrop whose road follows the show truck's ground line."""
    svg = Svg(w, h)
    _sky(svg, w, h)
    _ridge(svg, w, h, h * 0.55, h * 0.07, mix(HILL_FAR, SKY_BOTTOM, 0.4), 0.2)
    cx, cy = w / 2.0, h / 2.0
    road = [(cx + x * 32, cy - y * 32) for x, y in TITLE_GROUND[device][1:-1]]   # runs past both edges
    svg.add('<path d="%s" fill="%s"/>' % (_path(road + [(road[-1][0], h + 10.0), (road[0][0], h + 10.0)]),
                                          svg.gradient(GRASS, SOIL)))
    _pebbles_under(svg, road, w, h)
    svg.line(road, ASPHALT, h * 0.02)
    return svg


def _pebbles_under(svg, road, w, h):
    """A few soil pebbles under the road, so the ground below it is not a bare fill."""
    rng = random.Random(w)
    for _ in range(40):
        x = rng.uniform(0, w)
        y = next(y0 + (y1 - y0) * (x - x0) / (x1 - x0)
                 for (x0, y0), (x1, y1) in zip(road, road[1:]) if x0 <= x <= x1)
        svg.flat("ellipse", darker(SOIL, 0.15), 0.5, cx=x, cy=y + rng.uniform(0.06, 0.3) * h,
                 rx=h * rng.uniform(0.006, 0.014), ry=h * rng.uniform(0.004, 0.009))


def background_level(w, h):
    svg = Svg(w, h)
    _sky(svg, w, h, sun=False)
    _ridge(svg, w, h, h * 0.78, h * 0.05, mix(HILL_FAR, SKY_BOTTOM, 0.45), 1.4)
    _ridge(svg, w, h, h * 0.88, h * 0.04, mix(HILL_NEAR, SKY_BOTTOM, 0.35), 2.9)
    return svg


WALL = "#F1E3C8"


def background_wall(w, h):
    """The garage wall seen through the frame's window, behind the products."""
    svg = Svg(w, h)
    svg.flat("rect", WALL, x=0.0, y=0.0, width=float(w), height=float(h))
    brick = h / 10.0
    for row in range(10):
        offset = (row % 2) * brick
        for k in range(-1, int(w / (brick * 2)) + 2):
            svg.add('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="1.5" fill="none" stroke="%s" '
                    'stroke-opacity="0.18" stroke-width="1"/>'
                    % (k * brick * 2 + offset, row * brick, brick * 2, brick, OUTLINE))
    svg.flat("rect", "#9A9A9A", x=0.0, y=h * 0.78, width=float(w), height=h * 0.22)
    svg.flat("rect", "#BFBFBF", x=0.0, y=h * 0.78, width=float(w), height=h * 0.03)
    return svg


def background_shop(w, h, window, pin_y):
    """Garage frame: opaque except a window (x0, y0, x1, y1 in image points);
    the coin sign hangs from a pin drawn at pin_y."""
    x0, y0, x1, y1 = window
    svg = Svg(w, h)
    svg.add('<path d="M0,0 H%d V%d H0 Z M%.1f,%.1f V%.1f H%.1f V%.1f Z" fill="%s" fill-rule="evenodd"/>'
            % (w, h, x0, y0, y1, x1, y0, svg.gradient("#FFFFFF", "#CFE3EC")))
    stripe = h * 0.06
    for k in range(int(w / stripe) + 2):
        svg.flat("path", "#E9C46A", 0.9, d="M%.1f,%.1f l%.1f,0 l%.1f,%.1f l%.1f,0 Z"
                 % (k * stripe * 2, h - stripe, stripe, -stripe, stripe, -stripe))
    svg.flat("rect", OUTLINE, 0.9, x=0.0, y=h - stripe - 2.0, width=float(w), height=2.0)
    unit = min(x0, w - x1) / 12.0
    floor = h - stripe - 2.0
    for k in range(3):          # a stack of spare tyres left of the window
        svg.solid("ellipse", ASPHALT, cx=x0 * 0.5, cy=floor - unit * (1.6 + 2.4 * k), rx=unit * 5.5,
                  ry=unit * 1.6)
    for k, colour in enumerate(("#E63946", "#3A86FF", "#E9C46A")):   # paint tins on a shelf at the right
        svg.solid("rect", colour, x=x1 + (w - x1) * 0.2 + k * unit * 3.2, y=y0 + unit * 2.8, width=unit * 2.5,
                  height=unit * 3.5, rx=unit * 0.5)
    svg.solid("rect", "#8B5A2B", x=x1 + (w - x1) * 0.12, y=y0 + unit * 6.5, width=(w - x1) * 0.76,
              height=unit * 1.2, rx=unit * 0.4)
    pad = h * 0.025
    svg.add('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="none" stroke="%s" '
            'stroke-width="%.1f"/>' % (x0 - pad, y0 - pad, x1 - x0 + 2 * pad, y1 - y0 + 2 * pad, pad,
                                       "#457B9D", pad * 1.6))
    svg.add('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="none" stroke="%s" stroke-width="2"/>'
            % (x0 - pad * 1.8, y0 - pad * 1.8, x1 - x0 + 3.6 * pad, y1 - y0 + 3.6 * pad, pad * 1.5, OUTLINE))
    svg.add('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="none" stroke="%s" stroke-width="2"/>'
            % (x0, y0, x1 - x0, y1 - y0, OUTLINE))
    for side in (x0 - pad * 0.8, x1 + pad * 0.8):
        for y in (y0 - pad * 0.8, y1 + pad * 0.8):
            svg.flat("circle", "#DFF3FA", cx=side, cy=y, r=pad * 0.35)
    svg.flat("circle", OUTLINE, cx=w / 2.0, cy=pin_y, r=h / 100.0)
    return svg
