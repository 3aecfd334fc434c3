"""Wheels, the rear light, rewards and the shelf: images whose outlines follow
the game's physics shapes at 32 points per metre (phone sizes)."""

import math

from outline import to_points
from svgkit import Svg, darker, points, star_points

WHEEL_SIZE = 36


WHEEL_RIMS = ["#9A9A9A", "#E63946", "#FFC300", "#3A86FF", "#06D6A0", "#8338EC", "#FB5607", "#FFFFFF", "#FF006E"]


def wheel(index):
    """Wheel images fill their width: the physics radius is half the width."""
    s = WHEEL_SIZE
    c = s / 2.0
    svg = Svg(s, s)
    svg.solid("circle", "#3D3D3D", shadow=False, cx=c, cy=c, r=c - 2.0)
    rim = WHEEL_RIMS[index]
    svg.solid("circle", rim, shadow=False, cx=c, cy=c, r=c * 0.55, stroke_w=1.5)
    spokes = 3 + index % 4
    for k in range(spokes):
        a = 2 * math.pi * k / spokes + index * 0.3
        svg.add('<line x1="%.2f" y1="%.2f" x2="%.2f" y2="%.2f" stroke="%s" stroke-width="2" stroke-linecap="round"/>'
                % (c, c, c + math.cos(a) * c * 0.45, c + math.sin(a) * c * 0.45, darker(rim, 0.35)))
    svg.solid("circle", "#DDDDDD", shadow=False, cx=c, cy=c, r=2.5, stroke_w=1.0)
    for k in range(12):
        a = 2 * math.pi * k / 12
        svg.flat("circle", "#2B2D42", 0.8, cx=c + math.cos(a) * (c - 3.5), cy=c + math.sin(a) * (c - 3.5), r=1.0)
    return svg


def rear_light():
    svg = Svg(12, 12)
    glow = svg.radial([(0, "#FFE066", 1), (0.45, "#E63946", 0.9), (1, "#E63946", 0)])
    svg.add('<circle cx="6" cy="6" r="5" fill="%s"/>' % glow)
    return svg


def reward(size, big):
    """A coin; its physics circle is half the image width."""
    svg = Svg(size, size)
    c = size / 2.0
    svg.solid("circle", "#FFC300", shadow=False, cx=c, cy=c, r=c - 2.0)
    svg.add('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="none" stroke="#B8860B" stroke-width="1.5"/>'
            % (c, c, c * 0.62))
    if big:
        svg.solid("polygon", "#FFE066", shadow=False, stroke_w=1.0, points=points(star_points(c, c, c * 0.5, c * 0.22)))
    else:
        svg.flat("rect", "#B8860B", 1.0, x=c - 1.5, y=c - c * 0.4, width=3.0, height=c * 0.8, rx=1.5)
    svg.flat("circle", "#FFFFFF", 0.7, cx=c - c * 0.4, cy=c - c * 0.4, r=max(1.2, c * 0.12))
    return svg


SHELF_SIZE = (164, 176)
SHELF_PLANK = [(-2.375, 2.621875), (-2.40625, 2.23125), (2.384375, 1.4), (2.409375, 1.778125)]


def shelf():
    """A sloping plank on two legs; the plank is the shelf's physics polygon."""
    w, h = SHELF_SIZE
    cx, cy = w / 2.0, h / 2.0
    plank = to_points(SHELF_PLANK, cx, cy)
    svg = Svg(w, h)
    for x_frac in (0.2, 0.8):
        x = plank[1][0] + (plank[2][0] - plank[1][0]) * x_frac
        y = plank[1][1] + (plank[2][1] - plank[1][1]) * x_frac
        svg.solid("rect", "#8B5A2B", x=x - 4.0, y=y - 2.0, width=8.0, height=h - 2.0 - y, rx=2.0)
    svg.solid("rect", "#9C6B3C", x=plank[1][0] + 8.0, y=h - 40.0, width=plank[2][0] - plank[1][0] - 16.0,
              height=5.0, rx=2.0)
    svg.solid("polygon", "#DDA15E", points=points(plank))
    return svg

