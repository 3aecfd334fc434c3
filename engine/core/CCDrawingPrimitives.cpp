/*
 * Keeps one process-wide record of the plain-colour program, its two uniform locations and the
 * draw colour, and draws outlines from it. drawPolygonOutline fetches the program on first use,
 * uploads the colour, converts the points into a reused float buffer and issues one line draw.
 */
#include "engine/core/CCDrawingPrimitives.h"

#include <vector>

#include "engine/core/CCDirector.h"
#include "engine/core/CCGLProgram.h"
#include "engine/core/CCShaderCache.h"
#include "engine/core/ccGLStateCache.h"
#include "engine/core/ccTypes.h"
#include "platform/foundation/Ref.h"
#include "platform/linux/gl/GLFunctions.h"

namespace {

struct PrimitivesState {
    bool initialised = false;
    Ref<CCGLProgram> shader;
    int32_t colorLocation = -1;
    int32_t pointSizeLocation = -1;
    float color[4] = {1, 1, 1, 1};
    // The last outline's vertices, kept so that an outline drawn each frame allocates nothing.
    std::vector<ccVertex2F> vertices;
};

// A function-local static, so the state is built on the first call rather than at load time.
PrimitivesState& state() {
    static PrimitivesState primitives;
    return primitives;
}

}  // namespace

void drawingPrimitivesLazyInit() {
    PrimitivesState& s = state();
    if (s.initialised) return;
    s.shader = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_Position_uColor);
    s.colorLocation = s.shader->uniformLocationForName("u_color");
    s.pointSizeLocation = s.shader->uniformLocationForName("u_pointSize");
    s.initialised = true;
}

// Only the program and the flag are reset: the colour is kept, and the next lazy init looks the
// uniform locations up again.
void drawingPrimitivesFree() {
    PrimitivesState& s = state();
    s.shader = nullptr;
    s.initialised = false;
}

void setDrawColor(float r, float g, float b, float a) {
    float* color = state().color;
    color[0] = r;
    color[1] = g;
    color[2] = b;
    color[3] = a;
}

void drawPolygonOutline(const CGPoint* points, uint32_t count, bool closed) {
    drawingPrimitivesLazyInit();
    PrimitivesState& s = state();
    s.shader->use();
    s.shader->setUniformsForBuiltins();
    // The colour is uploaded on every draw, so a setDrawColor call between draws takes effect on
    // the next outline.
    s.shader->setUniformLocationWith4fv(s.colorLocation, s.color, 1);

    stateCacheEnableVertexAttribs(kCCVertexAttribFlag_Position);

    // GL wants single-precision pairs; the points are doubles.
    s.vertices.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        s.vertices[i] = {static_cast<float>(points[i].x), static_cast<float>(points[i].y)};
    }
    // The attribute pointer refers to the buffer's storage, so the buffer must not be resized
    // before DrawArrays reads it; a count of 0 draws nothing.
    gl().VertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, s.vertices.data());
    gl().DrawArrays(closed ? GL_LINE_LOOP : GL_LINE_STRIP, 0, static_cast<GLsizei>(count));
    // Incremented once per outline, whatever its point count.
    ++drawCallCounter;
}
