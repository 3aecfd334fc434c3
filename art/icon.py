"""The application icon: the first truck, loaded, climbing a hill under the
sky of the title screen (256x256 pixels)."""

import math

import goods
import trucks
import vehicles
from scenery import GRASS, SKY_BOTTOM, SKY_TOP, SOIL, HILL_FAR, ASPHALT
from svgkit import OUTLINE, Svg, mix

SIZE = 256
SCALE = 1.3
ROAD = ((-10.0, 246.0), (266.0, 170.0))     # a straight climb to the right


def icon():
    s = SIZE
    svg = Svg(s, s)
    clip = svg.clip('<rect x="8" y="8" width="240" height="240" rx="52"/>')
    svg.add('<g clip-path="%s">' % clip)
    svg.add('<rect width="%d" height="%d" fill="%s"/>' % (s, s, svg.gradient(SKY_TOP, SKY_BOTTOM)))
    glow = svg.radial([(0, "#FFFFFF", 0.8), (0.5, "#FFFFFF", 0.35), (1, "#FFFFFF", 0)])
    svg.add('<circle cx="192" cy="62" r="52" fill="%s"/>' % glow)
    svg.flat("circle", "#FFD60A", cx=192.0, cy=62.0, r=24.0)
    svg.flat("circle", "#FFF3B0", 0.6, cx=192.0, cy=62.0, r=17.0)
    svg.flat("path", mix(HILL_FAR, SKY_BOTTOM, 0.4), d="M0,170 Q70,120 140,150 T256,140 V256 H0 Z")
    (x0, y0), (x1, y1) = ROAD
    road = "M%s,%s L%s,%s" % (x0, y0, x1, y1)
    svg.add('<path d="%s V266 H%s Z" fill="%s"/>' % (road, x0, svg.gradient(GRASS, SOIL)))
    svg.add('<path d="%s" fill="none" stroke="%s" stroke-width="11"/>' % (road, OUTLINE))
    svg.add('<path d="%s" fill="none" stroke="%s" stroke-width="7"/>' % (road, ASPHALT))
    svg.embed(_loaded_truck(), _on_road(130.0), "truck_")
    svg.add("</g>")
    svg.add('<rect x="8" y="8" width="240" height="240" rx="52" fill="none" stroke="%s" stroke-width="6"/>' % OUTLINE)
    return svg


def _on_road(x):
    """The transform that stands the truck image with both wheels on the road at x."""
    (x0, y0), (x1, y1) = ROAD
    length = math.hypot(x1 - x0, y1 - y0)
    dx, dy = (x1 - x0) / length, (y1 - y0) / length
    y = y0 + (x - x0) * dy / dx
    lift = (-trucks.WHEEL_OFFSET[1] * 32 + vehicles.WHEEL_SIZE / 2.0 + 2.0) * SCALE   # centre above the road
    w, h = trucks.TRUCK_SIZE
    return "translate(%s,%s) rotate(%s) scale(%s) translate(%s,%s)" % (
        x + dy * lift, y - dx * lift, math.degrees(math.atan2(dy, dx)), SCALE, -w / 2.0, -h / 2.0)


def _loaded_truck():
    """Truck 0 with its wheels and five goods loaded in its open bed."""
    w, h = trucks.TRUCK_SIZE
    svg = Svg(w, h)
    loaded = ((1, 28, 30, 29), (3, 46, 40, 0), (5, 62, 48, 0), (12, 75, 58, 29), (10, 42, 25, -10))
    for n, (number, x, y, turn) in enumerate(loaded):
        item = goods.goods(number)
        svg.embed(item, "translate(%s,%s) rotate(%s) translate(%s,%s)"
                  % (x, y, turn, -item.width / 2.0, -item.height / 2.0), "goods%d_" % n)
    svg.embed(trucks.truck(0), "", "body_")
    for n, side in enumerate((-1, 1)):
        x = w / 2.0 + side * trucks.WHEEL_OFFSET[0] * 32 - vehicles.WHEEL_SIZE / 2.0
        y = h / 2.0 - trucks.WHEEL_OFFSET[1] * 32 - vehicles.WHEEL_SIZE / 2.0
        svg.embed(vehicles.wheel(0), "translate(%s,%s)" % (x, y), "wheel%d_" % n)
    return svg
