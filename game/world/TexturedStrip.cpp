#include "game/world/TexturedStrip.h"

#include <cmath>
#include <numbers>

namespace {

// One segment's ends, their copies raised by the strip's width to the left of
// the direction of travel, and its length.
struct StripSegment {
    CGPoint a, b;
    CGPoint raisedA, raisedB;
    float length;
};

StripSegment segmentOf(CGPoint a, CGPoint b, float width) {
    const float dx = static_cast<float>(b.x - a.x);
    const float dy = static_cast<float>(b.y - a.y);
    const float halfPi = std::numbers::pi_v<float> / 2;
    float angle;
    if (a.x == b.x) {
        angle = b.y > a.y ? halfPi : -halfPi;
    } else {
        angle = std::atan(dy / dx);
        if (a.x > b.x) angle += std::numbers::pi_v<float>;
    }
    const float offsetX = -width * std::sin(angle);
    const float offsetY = width * std::cos(angle);
    return {a, b, {a.x + offsetX, a.y + offsetY}, {b.x + offsetX, b.y + offsetY}, std::sqrt(dx * dx + dy * dy)};
}

// Appends whole triangles to the strip while it has room.
class StripWriter {
public:
    StripWriter(const StripStyle& style, BoundedTable<TexturedVertex>& strip) : style_(style), strip_(strip) {}

    // The wedge at point between the raised end of the previous segment and
    // the raised start of the next.
    bool joint(CGPoint raisedStart, CGPoint previousRaisedEnd, CGPoint point) {
        return triangle(raised(raisedStart, x(raisedStart)), raised(previousRaisedEnd, x(previousRaisedEnd)),
                        onLine(point, x(point)));
    }

    bool segment(const StripSegment& s) {
        const float raisedEndU = x(s.raisedA) + s.length;
        const float lineEndU = x(s.a) + s.length;
        return triangle(raised(s.raisedA, x(s.raisedA)), raised(s.raisedB, raisedEndU), onLine(s.a, x(s.a))) &&
               triangle(raised(s.raisedB, raisedEndU), onLine(s.b, lineEndU), onLine(s.a, x(s.a)));
    }

private:
    static float x(CGPoint point) { return static_cast<float>(point.x); }

    // v is 0 on the raised edge and width / textureWidth on the line.
    TexturedVertex raised(CGPoint point, float u) const { return {point, {u / style_.textureWidth, 0}}; }
    TexturedVertex onLine(CGPoint point, float u) const {
        return {point, {u / style_.textureWidth, style_.width / style_.textureWidth}};
    }

    bool triangle(const TexturedVertex& p, const TexturedVertex& q, const TexturedVertex& r) {
        if (!strip_.hasRoomFor(3)) return false;
        strip_.append(p);
        strip_.append(q);
        strip_.append(r);
        return true;
    }

    const StripStyle& style_;
    BoundedTable<TexturedVertex>& strip_;
};

}  // namespace

void buildTexturedStrip(std::span<const CGPoint> points, const StripStyle& style, BoundedTable<TexturedVertex>& strip) {
    strip.clear();
    const size_t n = points.size();
    if (n == 0) return;
    StripWriter writer(style, strip);
    const size_t segments = style.closed ? n : n - 1;
    CGPoint firstRaisedStart{};
    CGPoint previousRaisedEnd{};
    for (size_t i = 0; i < segments; ++i) {
        const CGPoint a = points[i];
        const CGPoint b = points[(i + 1) % n];
        if (style.aboveGroundOnly && a.y <= 0 && b.y <= 0) {
            // The next joint starts from the point itself.
            previousRaisedEnd = b;
            continue;
        }
        const StripSegment s = segmentOf(a, b, style.width);
        if (i == 0) firstRaisedStart = s.raisedA;
        if (i > 0 && !writer.joint(s.raisedA, previousRaisedEnd, a)) return;
        if (!writer.segment(s)) return;
        previousRaisedEnd = s.raisedB;
    }
    if (style.closed) writer.joint(firstRaisedStart, previousRaisedEnd, points[0]);
}
