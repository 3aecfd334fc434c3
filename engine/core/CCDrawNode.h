#pragma once
// CCDrawNode: a node that collects dots, segments and polygons as triangles
// in one vertex buffer and draws them all with one call. Every triangle
// carries texture coordinates on a unit disc; its program fades the colour
// out towards the disc's edge, which rounds dots and segment caps and gives
// edges a soft fringe.
//
// Shapes stay until clear(); the buffer only grows and is uploaded again
// only after a change. GL objects are made in init, so the node must be
// created on the GL thread with a current context.

#include <cstdint>
#include <vector>

#include "engine/core/CCNode.h"
#include "engine/core/ccTypes.h"

// The draw node's 20-byte vertex: position, colour, texture coordinates.
struct ccV2F_C4B_T2F {
    ccVertex2F vertices;
    ccColor4B colors;
    ccTex2F texCoords;
};
static_assert(sizeof(ccV2F_C4B_T2F) == 20, "GL reads 20-byte draw node vertices");

class CCDrawNode : public CCNode {
public:
    static CCDrawNode* node();

    ~CCDrawNode() override;
    bool init() override;
    const char* className() const override { return "CCDrawNode"; }

    // Makes room for n more vertices: when they do not fit, the capacity grows
    // by the larger of its current value and n.
    void ensureCapacity(uint64_t n);

    // A round dot: a square of side 2 × radius around the position.
    void drawDot(CGPoint position, float radius, const ccColor4F& color);
    // A line of half-width radius with round caps. A segment of zero length
    // has no direction and adds nothing.
    void drawSegmentFrom(CGPoint from, CGPoint to, float radius, const ccColor4F& color);
    // A filled polygon, with an outline of the given width and colour when
    // both are visible, else with a half-point soft fringe in the fill colour.
    // Corners that have no direction (a repeated point, a turn of exactly
    // 180 degrees) are left out; fewer than three corners add nothing.
    void drawPolyWithVerts(const CGPoint* verts, uint32_t count, const ccColor4F& fillColor, float borderWidth,
                           const ccColor4F& borderColor);
    // Forgets every shape; the capacity stays.
    void clear();

    void draw() override;
    // Uploads the buffer when it changed and draws the triangles.
    void render();

    const ccBlendFunc& blendFunc() const { return blendFunc_; }
    void setBlendFunc(const ccBlendFunc& blendFunc) { blendFunc_ = blendFunc; }

    int32_t bufferCount() const { return bufferCount_; }
    uint64_t bufferCapacity() const { return bufferCapacity_; }
    const ccV2F_C4B_T2F* buffer() const { return buffer_.data(); }

private:
    // Appends the vertices, making room first.
    void append(const ccV2F_C4B_T2F* vertices, uint64_t n);
    void uploadBuffer();

    int32_t bufferCount_ = 0;
    uint64_t bufferCapacity_ = 0;
    std::vector<ccV2F_C4B_T2F> buffer_;  // bufferCapacity_ records
    uint32_t vao_ = 0;
    uint32_t vbo_ = 0;
    bool dirty_ = false;
    ccBlendFunc blendFunc_;
};
