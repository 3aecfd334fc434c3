/*
 * Builds triangles on the CPU in buffer_ and draws them all with one call. drawDot,
 * drawSegmentFrom and drawPolyWithVerts append vertices through append, which grows the buffer
 * with ensureCapacity and marks it dirty. render uploads the whole capacity when it is dirty and
 * draws bufferCount_ vertices through a vertex array set up once in init. For polygons,
 * polygonCorners computes each corner's extrusion offset; drawPolyWithVerts then fans the fill
 * from corner 0 and builds one quad per edge for the outline or fringe.
 */
#include "engine/core/CCDrawNode.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/CCDirector.h"
#include "engine/core/CCGLProgram.h"
#include "engine/core/CCShaderCache.h"
#include "engine/core/ccGLCheck.h"
#include "engine/core/ccGLStateCache.h"
#include "platform/linux/gl/GLFunctions.h"

namespace {

// Single-precision vector steps of the shape geometry.
ccVertex2F operator+(ccVertex2F a, ccVertex2F b) { return {a.x + b.x, a.y + b.y}; }
ccVertex2F operator-(ccVertex2F a, ccVertex2F b) { return {a.x - b.x, a.y - b.y}; }
ccVertex2F operator-(ccVertex2F a) { return {-a.x, -a.y}; }
ccVertex2F operator*(ccVertex2F a, float s) { return {a.x * s, a.y * s}; }
ccVertex2F operator/(ccVertex2F a, float s) { return {a.x / s, a.y / s}; }
float dot(ccVertex2F a, ccVertex2F b) { return a.x * b.x + a.y * b.y; }
ccVertex2F perp(ccVertex2F a) { return {-a.y, a.x}; }
// A zero vector gives NaN components, which the callers look for.
ccVertex2F normalise(ccVertex2F a) { return a / std::sqrt(dot(a, a)); }
bool isFinite(ccVertex2F a) { return std::isfinite(a.x) && std::isfinite(a.y); }

ccVertex2F vertexOf(CGPoint p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

// Each component times 255, truncated, low 8 bits kept.
uint8_t colorByte(float component) { return static_cast<uint8_t>(static_cast<int32_t>(component * 255)); }
ccColor4B color4B(const ccColor4F& c) { return {colorByte(c.r), colorByte(c.g), colorByte(c.b), colorByte(c.a)}; }

// A polygon corner: how far the corner moves for a unit extrusion, and the
// normal of the edge leaving it.
struct Corner {
    ccVertex2F position;
    ccVertex2F offset;
    ccVertex2F normal;
};

Corner cornerAt(ccVertex2F before, ccVertex2F at, ccVertex2F after) {
    const ccVertex2F p = normalise(perp(at - before));
    const ccVertex2F q = normalise(perp(after - at));
    // At a right angle p·q is 0 and the offset is p+q, of length √2, so each edge moves by one
    // unit. On a straight run p equals q and the offset is p. An exact reversal makes p·q + 1
    // zero, and the resulting non-finite offset marks the corner as degenerate.
    return {at, (p + q) / (dot(p, q) + 1), q};
}

// The corners of the polygon, leaving out, one at a time, every corner whose
// extrusion is undefined (a repeated point, an exact reversal): removing one
// can make a neighbour degenerate in turn.
std::vector<Corner> polygonCorners(const CGPoint* verts, uint32_t count) {
    std::vector<ccVertex2F> points(count);
    for (uint32_t i = 0; i < count; ++i) points[i] = vertexOf(verts[i]);
    std::vector<Corner> corners;
    while (points.size() >= 3) {
        const size_t n = points.size();
        corners.clear();
        size_t degenerate = n;
        // The scan stops at the first degenerate corner. After erasing that corner, all corners
        // are rebuilt, because the neighbours' edges have changed.
        for (size_t i = 0; i < n && degenerate == n; ++i) {
            corners.push_back(cornerAt(points[(i + n - 1) % n], points[i], points[(i + 1) % n]));
            if (!isFinite(corners.back().offset)) degenerate = i;
        }
        if (degenerate == n) return corners;
        points.erase(points.begin() + static_cast<std::ptrdiff_t>(degenerate));
    }
    // Fewer than three usable points remain, so the polygon adds nothing.
    return {};
}

// 512 vertices.
constexpr uint64_t kInitialCapacity = 512;

}  // namespace

CCDrawNode* CCDrawNode::node() { return createAutoreleased<CCDrawNode>(); }

CCDrawNode::~CCDrawNode() {
    // An id of 0 means init never generated the object.
    if (vbo_ != 0) gl().DeleteBuffers(1, &vbo_);
    if (vao_ != 0) {
        // The state cache must not believe a deleted object is still bound.
        stateCacheBindVAO(0);
        gl().DeleteVertexArraysOES(1, &vao_);
    }
}

bool CCDrawNode::init() {
    if (!CCNode::init()) return false;
    blendFunc_ = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionLengthTextureColor));
    ensureCapacity(kInitialCapacity);

    gl().GenVertexArraysOES(1, &vao_);
    stateCacheBindVAO(vao_);
    gl().GenBuffers(1, &vbo_);
    gl().BindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The buffer is sized to the full capacity (512 records at first) before the attribute
    // pointers, which the vertex array records against this buffer.
    uploadBuffer();
    constexpr GLsizei stride = sizeof(ccV2F_C4B_T2F);
    gl().EnableVertexAttribArray(kCCVertexAttrib_Position);
    gl().VertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, stride,
                             reinterpret_cast<const void*>(offsetof(ccV2F_C4B_T2F, vertices)));
    gl().EnableVertexAttribArray(kCCVertexAttrib_Color);
    gl().VertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                             reinterpret_cast<const void*>(offsetof(ccV2F_C4B_T2F, colors)));
    gl().EnableVertexAttribArray(kCCVertexAttrib_TexCoords);
    gl().VertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                             reinterpret_cast<const void*>(offsetof(ccV2F_C4B_T2F, texCoords)));
    gl().BindBuffer(GL_ARRAY_BUFFER, 0);
    stateCacheBindVAO(0);
    checkGLError("-[CCDrawNode init]", __LINE__);
    dirty_ = true;
    return true;
}

void CCDrawNode::ensureCapacity(uint64_t n) {
    // For example, with 500 vertices stored and capacity 512, adding 18 needs 518, so capacity
    // grows by max(512, 18) to 1024; adding 2000 grows it to 2512.
    if (static_cast<uint64_t>(bufferCount_) + n <= bufferCapacity_) return;
    bufferCapacity_ += std::max(bufferCapacity_, n);
    // resize keeps the vertices already stored; the GL buffer takes the new size at the next
    // upload.
    buffer_.resize(bufferCapacity_);
}

void CCDrawNode::append(const ccV2F_C4B_T2F* vertices, uint64_t n) {
    ensureCapacity(n);
    std::copy(vertices, vertices + n, buffer_.begin() + bufferCount_);
    bufferCount_ += static_cast<int32_t>(n);
    dirty_ = true;
}

void CCDrawNode::drawDot(CGPoint position, float radius, const ccColor4F& color) {
    const ccVertex2F p = vertexOf(position);
    const ccColor4B shade = color4B(color);
    // The texture coordinates run from -1 to 1 across the square, so the unit disc touches its
    // sides.
    const ccV2F_C4B_T2F a{p + ccVertex2F{-radius, -radius}, shade, {-1, -1}};
    const ccV2F_C4B_T2F b{p + ccVertex2F{-radius, radius}, shade, {-1, 1}};
    const ccV2F_C4B_T2F c{p + ccVertex2F{radius, radius}, shade, {1, 1}};
    const ccV2F_C4B_T2F d{p + ccVertex2F{radius, -radius}, shade, {1, -1}};
    const ccV2F_C4B_T2F triangles[] = {a, b, c, a, c, d};
    append(triangles, 6);
}

void CCDrawNode::drawSegmentFrom(CGPoint from, CGPoint to, float radius, const ccColor4F& color) {
    const ccVertex2F a = vertexOf(from);
    const ccVertex2F b = vertexOf(to);
    // n is the unit normal of the segment. t = perp(n) points from b back to a, so -tw reaches one
    // radius beyond b and +tw one radius beyond a.
    const ccVertex2F n = normalise(perp(b - a));
    // A zero-length segment makes n NaN and returns here.
    if (!isFinite(n)) return;
    const ccVertex2F t = perp(n);
    const ccVertex2F nw = n * radius;
    const ccVertex2F tw = t * radius;
    const ccColor4B shade = color4B(color);
    auto vertex = [&shade](ccVertex2F position, ccVertex2F tex) {
        return ccV2F_C4B_T2F{position, shade, {tex.x, tex.y}};
    };
    const ccV2F_C4B_T2F p0 = vertex(b - (nw + tw), -(n + t));
    const ccV2F_C4B_T2F p1 = vertex(b + (nw - tw), n - t);
    const ccV2F_C4B_T2F p2 = vertex(b - nw, -n);
    const ccV2F_C4B_T2F p3 = vertex(b + nw, n);
    const ccV2F_C4B_T2F p4 = vertex(a - nw, -n);
    const ccV2F_C4B_T2F p5 = vertex(a + nw, n);
    const ccV2F_C4B_T2F p6 = vertex(a - (nw - tw), t - n);
    const ccV2F_C4B_T2F p7 = vertex(a + (nw + tw), n + t);
    // The cap at b, the body, the cap at a.
    const ccV2F_C4B_T2F triangles[] = {p0, p1, p2, p3, p1, p2, p3, p4, p2,
                                       p3, p4, p5, p6, p4, p5, p6, p7, p5};
    append(triangles, 18);
}

void CCDrawNode::drawPolyWithVerts(const CGPoint* verts, uint32_t count, const ccColor4F& fillColor,
                                   float borderWidth, const ccColor4F& borderColor) {
    const std::vector<Corner> corners = polygonCorners(verts, count);
    if (corners.empty()) return;
    const size_t n = corners.size();
    const bool outline = borderColor.a > 0 && borderWidth > 0;
    // Without an outline, the fill shrinks by half a unit and the fringe spans half a unit on each
    // side of the edge, so the fringe's inner side meets the fill.
    const float inset = outline ? 0 : 0.5f;
    const ccColor4B fill = color4B(fillColor);

    std::vector<ccV2F_C4B_T2F> vertices;
    // This holds 3(n−2) fan vertices plus 6 per edge; for example, n = 4 gives 6 + 24 = 30.
    vertices.reserve(9 * n - 6);
    auto insetCorner = [&](size_t i) {
        return ccV2F_C4B_T2F{corners[i].position - corners[i].offset * inset, fill, {0, 0}};
    };
    for (size_t i = 0; i + 2 < n; ++i) {
        vertices.push_back(insetCorner(0));
        vertices.push_back(insetCorner(i + 1));
        vertices.push_back(insetCorner(i + 2));
    }

    const float extrusion = outline ? borderWidth : 0.5f;
    const ccColor4B edgeColor = outline ? color4B(borderColor) : fill;
    for (size_t i = 0; i < n; ++i) {
        const Corner& c0 = corners[i];
        const Corner& c1 = corners[(i + 1) % n];
        const ccVertex2F normal = c0.normal;
        // With an outline, the coordinates run from -normal to +normal, fading both sides of the
        // border. Without one, the inner side is 0 (full colour) and only the outer side fades.
        const ccTex2F innerTex = outline ? ccTex2F{-normal.x, -normal.y} : ccTex2F{0, 0};
        const ccTex2F outerTex{normal.x, normal.y};
        const ccV2F_C4B_T2F inner0{c0.position - c0.offset * extrusion, edgeColor, innerTex};
        const ccV2F_C4B_T2F inner1{c1.position - c1.offset * extrusion, edgeColor, innerTex};
        const ccV2F_C4B_T2F outer0{c0.position + c0.offset * extrusion, edgeColor, outerTex};
        const ccV2F_C4B_T2F outer1{c1.position + c1.offset * extrusion, edgeColor, outerTex};
        for (const ccV2F_C4B_T2F& v : {inner0, inner1, outer1, inner0, outer0, outer1}) vertices.push_back(v);
    }
    // One append for the whole shape means one capacity check and one dirty mark.
    append(vertices.data(), vertices.size());
}

void CCDrawNode::clear() {
    // The old vertices stay in buffer_; only the count is reset, so later shapes overwrite them.
    bufferCount_ = 0;
    dirty_ = true;
}

void CCDrawNode::draw() {
    // The blend function, program and built-in uniforms must be set before render issues the draw.
    stateCacheBlendFunc(blendFunc_.src, blendFunc_.dst);
    shaderProgram_->use();
    shaderProgram_->setUniformsForBuiltins();
    render();
}

void CCDrawNode::render() {
    if (dirty_) {
        gl().BindBuffer(GL_ARRAY_BUFFER, vbo_);
        uploadBuffer();
        gl().BindBuffer(GL_ARRAY_BUFFER, 0);
        dirty_ = false;
    }
    stateCacheBindVAO(vao_);
    // A node with no shapes still issues a zero-count draw and counts it.
    gl().DrawArrays(GL_TRIANGLES, 0, bufferCount_);
    ++drawCallCounter;
    checkGLError("-[CCDrawNode render]", __LINE__);
}

void CCDrawNode::uploadBuffer() {
    // The whole capacity is uploaded, not just bufferCount_ records: 20 × 512 = 10240 bytes at
    // first.
    gl().BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(ccV2F_C4B_T2F) * bufferCapacity_), buffer_.data(),
                    GL_STREAM_DRAW);
}
