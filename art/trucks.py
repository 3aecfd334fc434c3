"""The ten trucks.  The image centre is the chassis body's origin and every
edge the goods or the ground can touch is drawn where the physics puts it,
at 32 points per metre: the bed's floor and walls are the chassis edge chain,
the body under the floor is the rear polygon and the cab is the front
polygon.  The bed is open: the truck is drawn in front of the goods, so
nothing of it stands above the edge chain, and its outlines lie inside the
shapes so that their outer edge is the physics edge.  Phone and tablet have
their own shape lists, so the tablet image has its own drawing."""

import math

from outline import bounds, hull, polyline, to_points
from svgkit import OUTLINE, Svg, darker, lighter

TRUCK_SIZE = (164, 106)         # phone points; tablets twice
WHEEL_RADIUS = 18.0             # phone points: half the wheel image width
WHEEL_OFFSET = (1.25, -0.8125)  # metres on a phone, twice on a tablet
COLOURS = ["#E63946", "#F4A261", "#2A9D8F", "#457B9D", "#E9C46A",
           "#8338EC", "#FF006E", "#3A86FF", "#FB5607", "#06D6A0"]
TYPES = [1, 2, 3, 4, 1, 2, 3, 4, 5, 6]
# The rear light's place in the truck's own points (from the bottom left), phone; tablets twice.
REAR_LIGHTS = [(18, 50), (18, 62), (14, 48), (6, 58), (18, 50), (18, 62), (14, 48), (6, 58), (6, 58), (14, 48)]
WALL = 4.0          # how thick the bed's end wall is drawn, outside its edge, phone points
EDGE = 2.0          # the outline, drawn inside each shape, phone points
STEEL = "#3D3D3D"   # the rear light's bracket

# Chassis shapes in metres (body frame, y up): bed edge chain, rear polygon, front polygon.
CHASSIS = {
    "phone": {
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
            [(1.09375, 1.44375), (0.459375, -0.109375), (0.43125, -0.740625), (2.3125, -0.7125),
             (2.303125, 1.46875)]),
        5: ([(-2.10625, 1.334375), (-2.26875, 0.825), (-2.203125, 0.6875), (0.359375, -0.046875),
             (0.615625, 0.53125), (0.565625, 1.3625)],
            [(-2.228125, 0.6125), (-0.784375, -0.653125), (0.375, -0.7375), (0.46875, -0.125)],
            [(0.60625, 1.48125), (0.665625, -0.678125), (2.296875, -0.7), (2.3125, 1.478125)]),
        6: ([(-2.078125, 1.359375), (-2.2625, 0.9125), (-2.275, 0.41875), (0.175, -0.03125), (0.7375, 1.125),
             (0.74375, 1.3625)],
            [(-2.246875, 0.371875), (-1.075, -0.596875), (0.315625, -0.709375), (0.265625, -0.078125)],
            [(0.95625, 1.459375), (0.221875, 0.10625), (0.28125, -0.69375), (2.290625, -0.73125), (2.25625, 0.875),
             (1.996875, 1.46875)]),
    },
    "tablet": {
        1: ([(-4.475, 2.459375), (-4.465625, 1.571875), (0.03125, -0.915625), (1.44375, 2.4625)],
            [(-4.50625, 1.471875), (-1.5125, -1.1625), (0.003125, -1.1)],
            [(1.75625, 2.940625), (0.08125, -1.134375), (4.5625, -1.23125), (4.55, 2.95625)]),
        2: ([(-4.471875, 2.95), (-4.6375, 2.559375), (-0.4, -0.51875), (0.39375, -0.490625), (1.5375, 2.4375)],
            [(-3.771875, 1.790625), (-2.690625, -1.171875), (-0.05, -1.55)],
            [(1.896875, 2.85625), (0.0625, -1.453125), (4.640625, -1.21875), (4.609375, 0.890625),
             (4.234375, 2.93125)]),
        3: ([(-4.146875, 2.69375), (-4.609375, 1.73125), (-4.55, 0.81875), (0.215625, -0.04375), (1.7625, 2.696875)],
            [(-4.1, 0.50625), (-2.234375, -1.2625), (0.190625, -1.425), (0.28125, -0.184375)],
            [(1.984375, 2.85), (0.425, 0.103125), (0.26875, -1.328125), (4.621875, -1.4875), (4.6375, 1.159375),
             (4.00625, 2.940625)]),
        4: ([(-3.271875, 2.753125), (-4.565625, 1.609375), (-4.421875, 1.321875), (0.6375, -0.1125),
             (1.79375, 2.678125)],
            [(-4.471875, 1.184375), (-1.94375, -1.30625), (0.821875, -1.475), (0.859375, -0.334375)],
            [(2.025, 2.88125), (0.83125, -0.1625), (0.81875, -1.45), (4.66875, -1.446875), (4.625, 2.9375)]),
        5: ([(-4.259375, 2.71875), (-4.55625, 1.640625), (-4.4, 1.34375), (0.79375, -0.140625), (1.284375, 1.075),
             (1.1125, 2.76875)],
            [(-4.484375, 1.228125), (-1.6375, -1.284375), (0.8, -1.453125), (0.890625, -0.25)],
            [(1.184375, 2.925), (1.30625, -1.35625), (4.63125, -1.40625), (4.59375, 2.96875)]),
        6: ([(-4.15625, 2.7), (-4.59375, 1.865625), (-4.59375, 0.8625), (0.3375, -0.046875), (1.49375, 2.275),
             (1.490625, 2.740625)],
            [(-4.5875, 0.796875), (-2.209375, -1.209375), (0.64375, -1.4), (0.596875, -0.08125)],
            [(1.903125, 2.996875), (0.503125, 0.24375), (0.59375, -1.365625), (4.64375, -1.46875), (4.559375, 1.859375),
             (3.990625, 2.934375)]),
    },
}


def truck(index, device="phone"):
    k = 2 if device == "tablet" else 1
    w, h = TRUCK_SIZE[0] * k, TRUCK_SIZE[1] * k
    cx, cy = w / 2.0, h / 2.0
    colour = COLOURS[index]
    chain, rear, front = (to_points(p, cx, cy) for p in CHASSIS[device][TYPES[index]])
    light = (REAR_LIGHTS[index][0] * k, h - REAR_LIGHTS[index][1] * k)
    wheels = [(cx + sx * WHEEL_OFFSET[0] * 32 * k, cy - WHEEL_OFFSET[1] * 32 * k) for sx in (-1, 1)]
    svg = Svg(w, h)
    cab = hull(front)
    bed = bed_outline(chain, rear, cab, k)
    _bracket(svg, bed, light, k)
    _bed(svg, bed, chain, colour, wheels[0], k)
    _cab(svg, cab, colour, wheels[1], k)
    svg.add('<rect x="%.2f" y="%.2f" width="%.2f" height="%.2f" rx="%.2f" fill="%s" stroke="%s" stroke-width="%.2f"/>'
            % (light[0] - 3 * k, light[1] - 3.5 * k, 6 * k, 7 * k, 1.5 * k, "#8D1B24", OUTLINE, 1.2 * k))
    return svg


def bed_outline(chain, rear, cab, k):
    """The bed in image points: the edge chain on top (the goods' side), then
    into the cab, which is drawn over it and so closes the slot between the
    bed's front wall and the cab, along the underside of the rear polygon
    and of the floor (drawn WALL thick below its edges) to the back, and up
    the outer face of the end wall."""
    wall = _wall_end(chain)
    skin = _offset(chain, _rim_middle(chain), WALL * k)
    foot = min(cab, key=lambda p: p[0] - p[1])
    inside = (sum(x for x, _ in cab) / len(cab), sum(y for _, y in cab) / len(cab))
    under = _underside([p for p in rear + skin if p[0] <= foot[0]] + [foot])
    up = [p for p in reversed(skin[:wall + 1]) if p[1] < under[-1][1]]
    return chain + [inside] + under + up


def _wall_end(chain):
    """How many edges at the back of the chain make the end wall: those that
    run backwards or fall more steeply than 45 degrees."""
    wall = 0
    for (x0, y0), (x1, y1) in zip(chain, chain[1:]):
        if x1 - x0 > 0 and abs(y1 - y0) <= x1 - x0:
            break
        wall += 1
    return wall


def _rim_middle(chain):
    (x0, y0), (x1, y1) = chain[0], chain[-1]
    return (x0 + x1) / 2.0, (y0 + y1) / 2.0


def _offset(line, inner, distance):
    """The polyline moved by distance away from the point inner, each corner
    along the mean of its edges' normals."""
    if len(line) < 2:
        return []
    normals = []
    for (x0, y0), (x1, y1) in zip(line, line[1:]):
        length = math.hypot(x1 - x0, y1 - y0)
        nx, ny = (y1 - y0) / length, -(x1 - x0) / length
        if nx * (inner[0] - x0) + ny * (inner[1] - y0) > 0:
            nx, ny = -nx, -ny
        normals.append((nx, ny))
    out = []
    for i, (x, y) in enumerate(line):
        near = normals[max(0, i - 1):i + 1]
        nx, ny = sum(n[0] for n in near), sum(n[1] for n in near)
        length = math.hypot(nx, ny)
        out.append((x + nx / length * distance, y + ny / length * distance))
    return out


def _underside(points):
    """The bottom of the points' convex hull (image y down), right to left."""
    out = []
    for p in sorted(set(points), key=lambda q: (-q[0], -q[1])):
        while len(out) >= 2 and _cross(out[-2], out[-1], p) <= 0:
            out.pop()
        out.append(p)
    return out


def _cross(o, a, b):
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])


def _nearest_on(line, point):
    best, best_d = None, None
    for a, b in zip(line, line[1:]):
        dx, dy = b[0] - a[0], b[1] - a[1]
        t = ((point[0] - a[0]) * dx + (point[1] - a[1]) * dy) / ((dx * dx + dy * dy) or 1.0)
        t = min(1.0, max(0.0, t))
        q = (a[0] + dx * t, a[1] + dy * t)
        d = math.dist(q, point)
        if best_d is None or d < best_d:
            best, best_d = q, d
    return best


def _bracket(svg, bed, light, k):
    """The steel bracket that holds the rear light to the nearest point of the
    bed's outline, reaching a little into the bed."""
    near = _nearest_on(bed + bed[:1], light)
    length = math.dist(light, near) or 1.0
    reach = (near[0] + (near[0] - light[0]) / length * 2 * k, near[1] + (near[1] - light[1]) / length * 2 * k)
    d = polyline([light, reach], False)
    for colour, width in ((OUTLINE, 2.5 + 2 * EDGE), (STEEL, 2.5)):
        svg.add('<path d="%s" fill="none" stroke="%s" stroke-width="%.2f" stroke-linecap="round"/>'
                % (d, colour, width * k))


def _inner_outline(svg, d, k):
    """The outline inside the path only, so that its outer edge is the path."""
    clip = svg.clip('<path d="%s"/>' % d)
    svg.add('<path d="%s" fill="none" stroke="%s" stroke-width="%.2f" stroke-linejoin="round" clip-path="%s"/>'
            % (d, OUTLINE, 2 * EDGE * k, clip))


def _bed(svg, bed, chain, colour, wheel, k):
    d = polyline(bed)
    svg.add('<path d="%s" fill="%s"/>' % (d, svg.gradient(darker(colour, 0.08))))
    clip = svg.clip('<path d="%s"/>' % d)
    svg.add('<g clip-path="%s">' % clip)
    left, top, right, bottom = bounds(bed)
    step = 13.0 * k
    x = left + step
    while x < right - 4 * k:
        svg.add('<path d="M%.2f,%.2f V%.2f" stroke="%s" stroke-width="%.2f" stroke-opacity="0.45"/>'
                % (x, top, bottom, darker(colour, 0.4), 2.2 * k))
        x += step
    svg.add('<path d="%s" fill="none" stroke="%s" stroke-width="%.2f" stroke-linejoin="round"/>'
            % (polyline(chain, False), lighter(colour, 0.45), 2 * (EDGE + 2.5) * k))
    _arch(svg, wheel, k)
    svg.add("</g>")
    _inner_outline(svg, d, k)


def _arch(svg, wheel, k):
    """The dark wheel well that the wheel sprite turns in front of."""
    svg.add('<circle cx="%.2f" cy="%.2f" r="%.2f" fill="%s" stroke="%s" stroke-width="%.2f"/>'
            % (wheel[0], wheel[1], (WHEEL_RADIUS + 4) * k, "#2B2D42", OUTLINE, 2.0 * k))


def _cab(svg, cab, colour, wheel, k):
    d = polyline(cab)
    svg.add('<path d="%s" fill="%s"/>' % (d, svg.gradient(colour)))
    left, top, right, bottom = bounds(cab)
    clip = svg.clip('<path d="%s"/>' % d)
    svg.add('<g clip-path="%s">' % clip)
    win_x, win_w = left + (right - left) * 0.38, (right - left) * 0.48
    svg.solid("rect", "#8ECAE6", shadow=False, x=win_x, y=top + 6.0 * k, width=win_w, height=(bottom - top) * 0.36,
              rx=4.0 * k, stroke_w=2.0 * k)
    svg.flat("rect", "#FFFFFF", 0.55, x=win_x + 4.0 * k, y=top + 9.0 * k, width=4.0 * k,
             height=(bottom - top) * 0.2, rx=2.0 * k)
    svg.flat("rect", darker(colour, 0.2), 1.0, x=left, y=bottom - 9.0 * k, width=right - left, height=9.0 * k)
    svg.flat("rect", lighter(colour, 0.5), 0.6, x=left + 4.0 * k, y=top + (bottom - top) * 0.6, width=8.0 * k,
             height=2.5 * k, rx=1.2 * k)
    _arch(svg, wheel, k)
    svg.add("</g>")
    _inner_outline(svg, d, k)
    svg.solid("circle", "#FFE066", shadow=False, cx=right - 4.0 * k, cy=top + (bottom - top) * 0.62, r=3.0 * k,
              stroke_w=1.5 * k)
