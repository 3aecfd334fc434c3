/*
 * Builds a progress timer's vertex array from its sprite's quad and draws it. Shapes are worked
 * out in the sprite's unit square, then mapped to vertex positions and texture coordinates by
 * interpolating between the quad's bottom-left and top-right corners. A change of percentage or
 * type calls updateProgress, which picks updateRadial or updateBar. Those allocate the array when
 * it is missing or, for radial, when it needs another size; they fill the positions and copy the
 * sprite's top-left colour into every vertex. draw feeds the array from client memory to GL as one
 * fan (radial) or one or two strips (bar).
 */
#include "engine/nodes/CCProgressTimer.h"

#include <cstddef>
#include <limits>
#include <new>

#include "engine/core/CCDirector.h"
#include "engine/core/CCGLProgram.h"
#include "engine/core/CCShaderCache.h"
#include "engine/core/CGPointExtension.h"
#include "engine/core/ccGLStateCache.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCTexture2D.h"
#include "platform/linux/gl/GLFunctions.h"

namespace {

// Corners of the unit square as bit pairs (x, y), clockwise from the top
// right: (1, 1), (1, 0), (0, 0), (0, 1). Read backwards they run
// counter-clockwise from the top left.
constexpr uint8_t kCornerBits = 0x4B;
constexpr int8_t kCornerCount = 4;
// A full turn in radians, which turns the uncovered fraction into a sweep angle.
constexpr float kTwoPi = 6.2831855f;

// Each axis has its own fraction: (0, 0) gives from, (1, 1) gives to, and (0.5, 0.25) lands
// halfway along x and a quarter along y, so a unit-square point maps onto any rectangle.
CGPoint interpolated(CGPoint from, CGPoint to, CGPoint fraction) {
    return {(1 - fraction.x) * from.x + fraction.x * to.x, (1 - fraction.y) * from.y + fraction.y * to.y};
}

}  // namespace

// A null sprite gives a timer that builds and draws nothing, since updateRadial, updateBar and
// draw all return without a sprite.
CCProgressTimer* CCProgressTimer::progressWithSprite(CCSprite* sprite) {
    return createAutoreleased<CCProgressTimer>([&](CCProgressTimer* timer) { return timer->initWithSprite(sprite); });
}

CCProgressTimer::CCProgressTimer() = default;

CCProgressTimer::~CCProgressTimer() = default;

bool CCProgressTimer::init() { return initWithSprite(nullptr); }

bool CCProgressTimer::initWithSprite(CCSprite* sprite) {
    if (!CCNodeRGBA::init()) return false;
    percentage_ = 0;
    freeVertices();
    setAnchorPoint(CGPointMake(0.5, 0.5));
    type_ = CCProgressTimerShapeRadial;
    reverseDirection_ = false;
    midpoint_ = CGPointMake(0.5, 0.5);
    barChangeRate_ = CGPointMake(1, 1);
    // Set after the defaults. It frees the array but builds none, and a following setPercentage(0)
    // returns early because it equals the stored 0, so the timer stays blank until a different
    // percentage or a new type is set.
    setSprite(sprite);
    // Position, texture and colour program, matching the ccV2F_C4B_T2F layout that draw hands to
    // GL.
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    return true;
}

// Properties.

void CCProgressTimer::setPercentage(float percentage) {
    // 150 is stored as 100; a second setPercentage(150) still differs from the stored 100, so it
    // rebuilds again.
    if (percentage == percentage_) return;
    percentage_ = clampFloat(percentage, 0, 100);
    updateProgress();
}

void CCProgressTimer::setSprite(CCSprite* sprite) {
    if (sprite == sprite_.get()) return;
    sprite_ = sprite;
    // The timer takes the sprite's size as its own; the vertices themselves come from the sprite's
    // quad coordinates.
    setContentSize(sprite ? sprite->contentSize() : CGSizeZero);
    // The old array was built from the old sprite's quad. It is dropped, not rebuilt, so nothing
    // draws until the next percentage or type change.
    freeVertices();
}

void CCProgressTimer::setType(CCProgressTimerShape type) {
    if (type == type_) return;
    // Radial and bar arrays differ in count and layout, and updateBar allocates only when no array
    // exists, so the old one must go first.
    freeVertices();
    type_ = type;
    updateProgress();
}

void CCProgressTimer::setReverseDirection(bool reverse) {
    if (reverse == reverseDirection_) return;
    reverseDirection_ = reverse;
    // Corner order and the bar's strip layout depend on direction, so the array is dropped; only
    // the next percentage or type change rebuilds it.
    freeVertices();
}

void CCProgressTimer::setMidpoint(CGPoint midpoint) {
    midpoint_ = pointClamp(midpoint, CGPointZero, CGPointMake(1, 1));
}

void CCProgressTimer::setColor(const ccColor3B& color) {
    if (sprite_) sprite_->setColor(color);
    updateColor();
}

// Black without a sprite; opacity likewise reads 0.
ccColor3B CCProgressTimer::color() const { return sprite_ ? sprite_->color() : ccColor3B{}; }

void CCProgressTimer::setOpacity(uint8_t opacity) {
    if (sprite_) sprite_->setOpacity(opacity);
    updateColor();
}

uint8_t CCProgressTimer::opacity() const { return sprite_ ? sprite_->opacity() : 0; }

// Mapping the unit square onto the sprite's quad.

ccTex2F CCProgressTimer::textureCoordFromAlphaPoint(CGPoint alpha) const {
    if (!sprite_) return {};
    const ccV3F_C4B_T2F_Quad quad = sprite_->quad();
    // A rotated texture rect stores the image turned by a quarter: u runs along y.
    const CGPoint fraction = sprite_->textureRectRotated() ? CGPointMake(alpha.y, alpha.x) : alpha;
    // Alpha (0.5, 1) lands halfway across the top edge of the sprite's texture rect; on a rotated
    // rect the swapped axes pick the matching texel.
    const CGPoint coords = interpolated(CGPointMake(quad.bl.texCoords.u, quad.bl.texCoords.v),
                                       CGPointMake(quad.tr.texCoords.u, quad.tr.texCoords.v), fraction);
    return {static_cast<float>(coords.x), static_cast<float>(coords.y)};
}

ccVertex2F CCProgressTimer::vertexFromAlphaPoint(CGPoint alpha) const {
    if (!sprite_) return {};
    const ccV3F_C4B_T2F_Quad quad = sprite_->quad();
    const CGPoint position = interpolated(CGPointMake(quad.bl.vertices.x, quad.bl.vertices.y),
                                          CGPointMake(quad.tr.vertices.x, quad.tr.vertices.y), alpha);
    return {static_cast<float>(position.x), static_cast<float>(position.y)};
}

CGPoint CCProgressTimer::boundaryTexCoord(int8_t index) const {
    if (index < 0 || index >= kCornerCount) return CGPointZero;
    // Forward, corner i reads bits 2i+1 for x and 2i for y, so corner 1 uses bits 3 and 2.
    // Reversed, the bits are read from the top down: corner 0 uses bits 7 and 6, corner 1 uses
    // bits 5 and 4.
    const int xBit = reverseDirection_ ? 7 - 2 * index : 2 * index + 1;
    const int yBit = reverseDirection_ ? 6 - 2 * index : 2 * index;
    return CGPointMake((kCornerBits >> xBit) & 1, (kCornerBits >> yBit) & 1);
}

// Building the vertex array.

bool CCProgressTimer::allocateVertices(int32_t count) {
    vertexData_.reset();
    vertexDataCount_ = 0;
    if (count == 0) return true;
    // nothrow new yields null instead of throwing; callers then fill each vertex through setVertex
    // and updateColor.
    vertexData_.reset(new (std::nothrow) ccV2F_C4B_T2F[static_cast<size_t>(count)]);
    if (!vertexData_) return false;
    vertexDataCount_ = count;
    return true;
}

// One alpha point gives both position and texture coordinate, so the vertex shows the sprite's own
// pixel at that spot. index must be below vertexDataCount_.
void CCProgressTimer::setVertex(int32_t index, CGPoint alpha) {
    vertexData_[index].vertices = vertexFromAlphaPoint(alpha);
    vertexData_[index].texCoords = textureCoordFromAlphaPoint(alpha);
}

void CCProgressTimer::updateColor() {
    if (!sprite_ || !vertexData_) return;
    // One colour for every vertex, taken from the sprite's top-left vertex; the other corners'
    // colours are not used.
    const ccColor4B color = sprite_->quad().tl.colors;
    for (int32_t i = 0; i < vertexDataCount_; ++i) vertexData_[i].colors = color;
}

void CCProgressTimer::updateProgress() {
    if (type_ == CCProgressTimerShapeRadial) {
        updateRadial();
    } else if (type_ == CCProgressTimerShapeBar) {
        updateBar();
    }
}

void CCProgressTimer::updateRadial() {
    if (!sprite_) return;
    const float alpha = percentage_ / 100.0f;
    // Forward at 25% the angle is 2π·0.75 = 1.5π; reversed it is 0.5π. swept is topMid turned by
    // that angle about the midpoint.
    const float angle = kTwoPi * (reverseDirection_ ? alpha : 1.0f - alpha);
    const CGPoint topMid = CGPointMake(midpoint_.x, 1);
    const CGPoint swept = pointRotateByAngle(topMid, midpoint_, angle);

    int32_t corners = 0;
    CGPoint hit = topMid;
    // Full: all four corners, and the last vertex sits back on topMid to close the fan. Empty: no
    // corners, so three vertices, two of them at topMid.
    if (alpha == 1.0f) {
        corners = kCornerCount;
    } else if (alpha != 0.0f) {
        // The ray from the midpoint through the swept point leaves the square
        // through the nearest edge line. The top side is split at topMid so
        // edges 0 and 4 are its two halves, on either side of where the sweep starts.
        float nearest = std::numeric_limits<float>::max();
        for (int8_t i = 0; i <= kCornerCount; ++i) {
            // Edge i runs from corner i back to corner i−1, wrapping so that edge 0 would end at
            // corner 3; edges 0 and 4 are then cut short at topMid.
            CGPoint start = boundaryTexCoord(static_cast<int8_t>(i % kCornerCount));
            CGPoint end = boundaryTexCoord(static_cast<int8_t>((i + kCornerCount - 1) % kCornerCount));
            if (i == 0) end = topMid;
            if (i == kCornerCount) start = topMid;
            float s = 0;
            float t = 0;
            // s is checked against the edge and t against the ray, so s is the place along
            // start→end and t the place along midpoint→swept, with t = 1 at swept.
            if (!lineIntersectParams(start, end, midpoint_, swept, &s, &t)) continue;
            // For edges 1 to 3 the whole line counts, and the smallest non-negative t among all
            // candidates decides the edge.
            if ((i == 0 || i == kCornerCount) && !(0.0f <= s && s <= 1.0f)) continue;
            if (t >= 0.0f && t < nearest) {
                nearest = t;
                // The edge index is also the number of whole corners the sweep has passed, so
                // vertices 2 to i+1 are corners 0 to i−1.
                corners = i;
            }
        }
        hit = CGPointMake(midpoint_.x + (swept.x - midpoint_.x) * nearest,
                          midpoint_.y + (swept.y - midpoint_.y) * nearest);
    }

    // Fan layout: midpoint, topMid, each passed corner, then the hit point. For example, two
    // corners passed gives 5 vertices, with the hit at index 4.
    const int32_t count = corners + 3;
    // At an unchanged count only the hit point moves, so the other vertices are rewritten only
    // when the count changes; colours are refreshed every time.
    const bool sameShape = vertexDataCount_ == count;
    if (!sameShape && !allocateVertices(count)) return;
    updateColor();
    if (!sameShape) {
        setVertex(0, midpoint_);
        setVertex(1, topMid);
        for (int32_t i = 0; i < corners; ++i) setVertex(i + 2, boundaryTexCoord(static_cast<int8_t>(i)));
    }
    setVertex(count - 1, hit);
}

void CCProgressTimer::updateBar() {
    if (!sprite_) return;
    const double alpha = percentage_ / 100.0f;
    // Half the bar's extent per axis is alpha/2 at rate 1 and always 1/2 at rate 0 (that axis
    // fully shown). For example, rate (1, 0) at 40% gives (0.2, 0.5).
    const CGPoint half = CGPointMake(((1 - barChangeRate_.x) + alpha * barChangeRate_.x) * 0.5,
                                     ((1 - barChangeRate_.y) + alpha * barChangeRate_.y) * 0.5);
    // Pushed back inside at one side, then at the other; a rate outside 0..1
    // may still leave the square.
    auto span = [](double centre, double halfExtent, double& low, double& high) {
        low = centre - halfExtent;
        high = centre + halfExtent;
        if (low < 0) {
            high += -low;
            low = 0;
        }
        if (high > 1) {
            low -= high - 1;
            high = 1;
        }
    };
    CGPoint min;
    CGPoint max;
    // Midpoint x 0.9 with half 0.2 spans 0.7..1.1, which is pushed back to 0.6..1.0.
    span(midpoint_.x, half.x, min.x, max.x);
    span(midpoint_.y, half.y, min.y, max.y);

    if (!reverseDirection_) {
        if (!vertexData_ && !allocateVertices(4)) return;
        // The order top-left, bottom-left, top-right, bottom-right forms two strip triangles
        // covering the bar.
        setVertex(0, CGPointMake(min.x, max.y));
        setVertex(1, CGPointMake(min.x, min.y));
        setVertex(2, CGPointMake(max.x, max.y));
        setVertex(3, CGPointMake(max.x, min.y));
    } else {
        // Two strips: the sprite left of the bar (0..3) and right of it (4..7).
        if (!vertexData_) {
            if (!allocateVertices(8)) return;
            setVertex(0, CGPointMake(0, 1));
            setVertex(1, CGPointMake(0, 0));
            setVertex(6, CGPointMake(1, 1));
            setVertex(7, CGPointMake(1, 0));
        }
        setVertex(2, CGPointMake(min.x, max.y));
        setVertex(3, CGPointMake(min.x, min.y));
        setVertex(4, CGPointMake(max.x, max.y));
        setVertex(5, CGPointMake(max.x, min.y));
    }
    updateColor();
}

// Drawing.

void CCProgressTimer::draw() {
    // Nothing to draw before the first build or without a sprite.
    if (!vertexData_ || !sprite_) return;
    stateCacheEnableServerState(glServerState_);
    if (shaderProgram_) {
        shaderProgram_->use();
        shaderProgram_->setUniformsForBuiltins();
    }
    // The sprite's blend and texture are used, so the timer blends as the sprite itself would.
    const ccBlendFunc blend = sprite_->blendFunc();
    stateCacheBlendFunc(blend.src, blend.dst);
    stateCacheEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
    const CCTexture2D* texture = sprite_->texture();
    stateCacheBindTexture2D(texture ? texture->name() : 0);

    // The array lives in client memory, which GL reads only with no buffer bound.
    gl().BindBuffer(GL_ARRAY_BUFFER, 0);
    constexpr GLsizei stride = sizeof(ccV2F_C4B_T2F);
    // Attribute pointers are byte addresses into the client array: its start plus each field's
    // offset, with the struct size as stride. Colour bytes are normalised to 0..1.
    const auto* first = reinterpret_cast<const uint8_t*>(vertexData_.get());
    gl().VertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, stride,
                             first + offsetof(ccV2F_C4B_T2F, vertices));
    gl().VertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                             first + offsetof(ccV2F_C4B_T2F, texCoords));
    gl().VertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                             first + offsetof(ccV2F_C4B_T2F, colors));

    if (type_ == CCProgressTimerShapeRadial) {
        gl().DrawArrays(GL_TRIANGLE_FAN, 0, vertexDataCount_);
        ++drawCallCounter;
    } else if (!reverseDirection_) {
        gl().DrawArrays(GL_TRIANGLE_STRIP, 0, vertexDataCount_);
        ++drawCallCounter;
    } else {
        // The reversed bar has 8 vertices, so each call draws 4: the left strip from vertex 0 and
        // the right strip from vertex 4.
        gl().DrawArrays(GL_TRIANGLE_STRIP, 0, vertexDataCount_ / 2);
        gl().DrawArrays(GL_TRIANGLE_STRIP, 4, vertexDataCount_ / 2);
        drawCallCounter += 2;
    }
}
