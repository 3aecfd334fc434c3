"""Trucks, wheels, goods, rewards and the shelf: images whose outlines follow
the game's physics shapes at 32 points per metre (phone sizes)."""

import math

from svgkit import OUTLINE, Svg, darker, lighter, star_points

PPM = 32.0

TRUCK_SIZE = (164, 106)
WHEEL_SIZE = 36
TRUCK_COLOURS = ["#E63946", "#F4A261", "#2A9D8F", "#457B9D", "#E9C46A",
                 "#8338EC", "#FF006E", "#3A86FF", "#FB5607", "#06D6A0"]
TRUCK_TYPES = [1, 2, 3, 4, 1, 2, 3, 4, 5, 6]

# Chassis shapes in metres (body frame, y up): bed edge chain, rear and front polygons.
CHASSIS = {
    1: ([(-2.23125, 1.225), (-2.24375, 0.78125), (-0.015625, -0.459375), (0.740625, 1.21875)],
        [(-2.259375, 0.740625), (-0.80625, -0.578125), (0.003125, -0.54375)],
        [(0.85625, 1.45), (0.071875, -0.571875), (2.29375, -0.640625), (2.309375, 1.459375)]),
    2: ([(-2.24375, 1.45), (-2.296875, 1.265625), (-0.203125, -0.2375), (0.184375, -0.25), (0.78125, 1.2125)],
        [(-1.9125, 0.896875), (-1.334375, -0.6), (0.028125, -0.7625)],
        [(0.93125, 1.4125), (0.071875, -0.74375), (2.303125, -0.575), (2.271875, 0.43125), (2.08125, 1.425)]),
    3: ([(-2.05625, 1.35), (-2.2875, 0.834375), (-2.26875, 0.4), (0.10625, -0.0125), (0.884375, 1.35625)],
        [(-1.9875, 0.253125), (-1.1625, -0.603125), (0.084375, -0.7), (0.1125, -0.084375)],
        [(0.975, 1.41875), (0.146875, -0.025), (0.09375, -0.684375), (2.315625, -0.746875), (2.3, 0.5875),
         (2.0375, 1.4625)]),
    4: ([(-1.653125, 1.321875), (-2.2625, 0.784375), (0.365625, -0.021875), (0.909375, 1.375)],
        [(-2.24375, 0.603125), (-0.990625, -0.6125), (0.321875, -0.728125), (0.38125, -0.13125)],
        [(1.09375, 1.44375), (0.459375, -0.109375), (0.43125, -0.740625), (2.3125, -0.7125), (2.303125, 1.46875)]),
    5: ([(-2.10625, 1.334375), (-2.26875, 0.825), (-2.203125, 0.6875), (0.359375, -0.046875), (0.615625, 0.53125),
         (0.565625, 1.3625)],
        [(-2.228125, 0.6125), (-0.784375, -0.653125), (0.375, -0.7375), (0.46875, -0.125)],
        [(0.60625, 1.48125), (0.665625, -0.678125), (2.296875, -0.7), (2.3125, 1.478125)]),
    6: ([(-2.078125, 1.359375), (-2.2625, 0.9125), (-2.275, 0.41875), (0.175, -0.03125), (0.7375, 1.125),
         (0.74375, 1.3625)],
        [(-2.246875, 0.371875), (-1.075, -0.596875), (0.315625, -0.709375), (0.265625, -0.078125)],
        [(0.95625, 1.459375), (0.221875, 0.10625), (0.28125, -0.69375), (2.290625, -0.73125), (2.25625, 0.875),
         (1.996875, 1.46875)]),
}

# Goods polygons in metres around the image centre.
GOODS_POLYGONS = {
    "A": [(-0.03125, 0.253125), (-0.165625, 0.2), (-0.228125, -0.08125), (-0.196875, -0.24375),
          (0.228125, -0.209375), (0.178125, 0.240625)],
    "B": [(0.059375, 0.246875), (-0.196875, 0.190625), (-0.2375, -0.0375), (-0.225, -0.2375), (0.25, -0.23125),
          (0.209375, 0.240625)],
    "C": [(-0.125, 0.259375), (-0.25, 0.053125), (-0.08125, -0.246875), (0.25, -0.240625), (0.23125, 0.13125),
          (0.065625, 0.24375)],
    "D": [(-0.225, 0.234375), (-0.246875, -0.1875), (-0.178125, -0.23125), (0.234375, -0.1875),
          (0.19375, 0.246875)],
    "E": [(-0.125, 0.1875), (-0.234375, 0.08125), (-0.23125, -0.10625), (-0.11875, -0.1875), (0.159375, -0.16875),
          (0.246875, -0.090625), (0.25, 0.09375), (0.115625, 0.190625)],
}

# Goods types 1..20: (shape, size in points, colour, what it shows).
GOODS = [
    ("box", (16, 16), "#DDA15E", "wooden crate"),
    ("box", (20, 12), "#E9C46A", "long parcel"),
    ("circle", (16, 16), "#E63946", "beach ball"),
    ("circle", (14, 14), "#06D6A0", "melon"),
    ("circle", (18, 18), "#3D3D3D", "spare tyre"),
    ("A", (22, 22), "#F4A261", "sack of flour"),
    ("B", (22, 22), "#8ECAE6", "water jug"),
    ("C", (22, 22), "#A7C957", "cabbage"),
    ("D", (22, 22), "#BC6C25", "bread loaf"),
    ("box", (14, 14), "#3A86FF", "gift box"),
    ("box", (18, 14), "#FB5607", "toolbox"),
    ("E", (22, 18), "#FFC300", "cheese wheel"),
    ("E", (22, 18), "#FF006E", "candy tin"),
    ("E", (22, 18), "#8338EC", "grape basket"),
    ("E", (22, 18), "#2A9D8F", "fish tub"),
    ("box", (16, 12), "#457B9D", "book stack"),
    ("box", (12, 18), "#9A9A9A", "milk churn"),
    ("box", (16, 16), "#F4A261", "pumpkin crate"),
    ("box", (20, 14), "#E63946", "television"),
    ("box", (14, 14), "#606C38", "seed bag"),
]


def to_points(pts, cx, cy, scale=PPM):
    return [(cx + x * scale, cy - y * scale) for x, y in pts]


def truck(index):
    w, h = TRUCK_SIZE
    cx, cy = w / 2.0, h / 2.0
    colour = TRUCK_COLOURS[index]
    chain, rear, front = (to_points(p, cx, cy) for p in CHASSIS[TRUCK_TYPES[index]])
    svg = Svg(w, h)
    rail_y = max(y for _, y in rear + front) - 3.0
    svg.line([(rear[0][0] + 6.0, rail_y), (front[-1][0] - 6.0, rail_y)], "#3D3D3D", 3.0)
    svg.line(chain, darker(colour, 0.15), 5.0)
    svg.solid("polygon", colour, shadow=False, points=_pts(rear))
    cab = _pts(front)
    svg.solid("polygon", colour, shadow=False, points=cab)
    xs = [x for x, _ in front]
    ys = [y for _, y in front]
    left, right, top, bottom = min(xs), max(xs), min(ys), max(ys)
    clip = svg.clip('<polygon points="%s"/>' % cab)
    svg.add('<g clip-path="%s">' % clip)
    win_x, win_w = left + (right - left) * 0.38, (right - left) * 0.48
    svg.solid("rect", "#8ECAE6", shadow=False, x=win_x, y=top + 6.0, width=win_w, height=(bottom - top) * 0.36,
              rx=4.0)
    svg.flat("rect", "#FFFFFF", 0.55, x=win_x + 4.0, y=top + 9.0, width=4.0, height=(bottom - top) * 0.2, rx=2.0)
    svg.flat("rect", darker(colour, 0.2), 1.0, x=left, y=bottom - 9.0, width=right - left, height=9.0)
    svg.add("</g>")
    svg.solid("circle", "#FFE066", shadow=False, cx=right - 4.0, cy=top + (bottom - top) * 0.62, r=3.0, stroke_w=1.5)
    svg.flat("rect", lighter(colour, 0.5), 0.6, x=left + 4.0, y=top + (bottom - top) * 0.6, width=8.0,
             height=2.5, rx=1.2)
    return svg


def _pts(pts):
    return " ".join("%.2f,%.2f" % p for p in pts)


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


def goods(type_number):
    shape, (w, h), colour, _ = GOODS[type_number - 1]
    svg = Svg(w, h)
    cx, cy = w / 2.0, h / 2.0
    if shape == "box":
        svg.solid("rect", colour, shadow=False, x=2.0, y=2.0, width=w - 4.0, height=h - 4.0, rx=2.0)
        svg.add('<path d="M%.1f,%.1f H%.1f M%.1f,%.1f V%.1f" stroke="%s" stroke-width="1" stroke-opacity="0.6"/>'
                % (3, cy, w - 3, cx, 3, h - 3, darker(colour, 0.4)))
    elif shape == "circle":
        svg.solid("circle", colour, shadow=False, cx=cx, cy=cy, r=cx - 2.0)
        svg.flat("circle", "#FFFFFF", 0.5, cx=cx - cx * 0.35, cy=cy - cy * 0.35, r=cx * 0.25)
    else:
        pts = to_points(GOODS_POLYGONS[shape], cx, cy)
        svg.solid("polygon", colour, shadow=False, points=_pts(pts))
        svg.flat("circle", "#FFFFFF", 0.45, cx=cx - 2.5, cy=cy - 2.0, r=1.8)
    return svg


def blocks():
    svg = Svg(16, 16)
    svg.solid("rect", "#BC6C25", shadow=False, x=2.0, y=2.0, width=12.0, height=12.0, rx=1.5)
    svg.add('<path d="M3,3 L13,13 M13,3 L3,13" stroke="%s" stroke-width="1.2" stroke-opacity="0.6"/>' % OUTLINE)
    return svg


def reward(size, big):
    """A coin; its physics circle is half the image width."""
    svg = Svg(size, size)
    c = size / 2.0
    svg.solid("circle", "#FFC300", shadow=False, cx=c, cy=c, r=c - 2.0)
    svg.add('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="none" stroke="#B8860B" stroke-width="1.5"/>'
            % (c, c, c * 0.62))
    if big:
        svg.solid("polygon", "#FFE066", shadow=False, stroke_w=1.0, points=_pts(star_points(c, c, c * 0.5, c * 0.22)))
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
    svg.solid("polygon", "#DDA15E", points=_pts(plank))
    return svg

