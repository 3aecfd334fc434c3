"""Small helpers that write the cartoon style of our images as SVG text.

Every solid shape gets one soft top-to-bottom gradient, a dark outline and,
where asked, a hard shadow offset down-right.  Coordinates are points of the
phone-sized image; the renderer scales them for the other devices.
"""

OUTLINE = "#2B2D42"
FONT = "Moire"              # the family inside resources/fonts/Moire.ttf
STROKE = 2.0


def mix(colour, other, amount):
    """Blend two #rrggbb colours; amount 0 gives colour, 1 gives other."""
    a = [int(colour[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(other[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join("%02X" % round(x + (y - x) * amount) for x, y in zip(a, b))


def lighter(colour, amount=0.3):
    return mix(colour, "#FFFFFF", amount)


def darker(colour, amount=0.25):
    return mix(colour, "#000000", amount)


def fmt(value):
    text = "%.3f" % value
    return text.rstrip("0").rstrip(".") if "." in text else text


def attrs(**values):
    parts = []
    for key, value in values.items():
        if value is None:
            continue
        name = key.rstrip("_").replace("_", "-")
        parts.append('%s="%s"' % (name, fmt(value) if isinstance(value, float) else value))
    return " ".join(parts)


def points(pts):
    return " ".join("%s,%s" % (fmt(x), fmt(y)) for x, y in pts)


class Svg:
    """One image: collects gradient definitions and drawn elements."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.defs, self.body = [], []

    def gradient(self, top, bottom=None):
        """A top-to-bottom gradient from a lighter top to the colour itself."""
        name = "g%d" % len(self.defs)
        bottom = bottom or top
        top = lighter(top, 0.35) if top == bottom else top
        self.defs.append(
            '<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
            '</linearGradient>' % (name, top, bottom))
        return "url(#%s)" % name

    def radial(self, stops):
        """A radial gradient from the centre; stops are (offset, colour, opacity)."""
        name = "g%d" % len(self.defs)
        inner = "".join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (fmt(o), c, fmt(a))
                        for o, c, a in stops)
        self.defs.append('<radialGradient id="%s" cx="0.5" cy="0.5" r="0.5">%s</radialGradient>'
                         % (name, inner))
        return "url(#%s)" % name

    def clip(self, element):
        name = "c%d" % len(self.defs)
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (name, element))
        return "url(#%s)" % name

    def add(self, text):
        self.body.append(text)
        return self

    def solid(self, tag, colour, shadow=True, outline=True, flat=False, stroke_w=STROKE, **shape):
        """A filled shape in the house style: shadow, gradient fill, outline."""
        if shadow:
            self.add('<g transform="translate(1.5,1.5)"><%s %s fill="%s" fill-opacity="0.25"/></g>'
                     % (tag, attrs(**shape), OUTLINE))
        fill = colour if flat else self.gradient(colour)
        stroke = attrs(stroke=OUTLINE, stroke_width=float(stroke_w), stroke_linejoin="round",
                       stroke_linecap="round") if outline else ""
        return self.add("<%s %s fill=\"%s\" %s/>" % (tag, attrs(**shape), fill, stroke))

    def flat(self, tag, colour, opacity=1.0, **shape):
        """A plain fill without outline, for details and the receding backdrop."""
        return self.add('<%s %s fill="%s" fill-opacity="%s"/>' % (tag, attrs(**shape), colour, fmt(opacity)))

    def line(self, pts, colour, width, outline=True):
        """A thick rounded polyline, outlined by a wider dark stroke beneath it."""
        common = 'points="%s" fill="none" stroke-linejoin="round" stroke-linecap="round"' % points(pts)
        if outline:
            self.add('<polyline %s stroke="%s" stroke-width="%s"/>' % (common, OUTLINE, fmt(width + 2 * STROKE)))
        return self.add('<polyline %s stroke="%s" stroke-width="%s"/>' % (common, colour, fmt(width)))

    def text(self, x, y, content, size, colour="#FFFFFF", outline=True, anchor="middle"):
        """Text in our shipped font, centred on (x, y), with a dark rim."""
        style = attrs(x=float(x), y=float(y + size * 0.36), font_family=FONT, font_weight="bold",
                      font_size=float(size), text_anchor=anchor)
        if outline:
            self.add('<text %s fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round">%s</text>'
                     % (style, OUTLINE, OUTLINE, fmt(size * 0.22), content))
        return self.add('<text %s fill="%s">%s</text>' % (style, colour, content))

    def embed(self, other, transform, prefix):
        """Draws another image inside this one, its ids renamed with prefix."""
        rename = lambda text: text.replace('id="', 'id="%s' % prefix).replace("url(#", "url(#%s" % prefix)
        self.defs.extend(rename(d) for d in other.defs)
        self.add('<g transform="%s">%s</g>' % (transform, rename("\n".join(other.body))))
        return self

    def render(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">\n'
                '<defs>%s</defs>\n%s\n</svg>\n'
                % (self.width, self.height, self.width, self.height, "".join(self.defs), "\n".join(self.body)))


def rounded_rect(svg, x, y, w, h, colour, radius=6.0, **style):
    return svg.solid("rect", colour, x=float(x), y=float(y), width=float(w), height=float(h),
                     rx=float(radius), **style)


def star_points(cx, cy, outer, inner, count=5, turn=-90.0):
    import math
    pts = []
    for i in range(count * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(turn + i * 180.0 / count)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts
