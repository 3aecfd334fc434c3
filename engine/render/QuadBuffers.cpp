#include "engine/render/QuadBuffers.h"

#include <cstddef>

#include "engine/core/CCConfiguration.h"
#include "engine/core/ccGLStateCache.h"
#include "engine/core/ccTypes.h"
#include "platform/foundation/MainQueue.h"
#include "platform/linux/gl/GLFunctions.h"

namespace {

bool hasVertexArrayObjects() {
    return gl().GenVertexArraysOES && gl().BindVertexArrayOES && gl().DeleteVertexArraysOES;
}

// Position, colour (4 normalised bytes) and texture coordinates in 24-byte
// vertices of the bound vertex buffer. Without a vertex array object the
// caller has enabled the attributes.
void pointAttributesAtVertexBuffer(int positionSize) {
    constexpr GLsizei stride = sizeof(ccV3F_C4B_T2F);
    gl().VertexAttribPointer(kCCVertexAttrib_Position, positionSize, GL_FLOAT, GL_FALSE, stride,
                             reinterpret_cast<const void*>(offsetof(ccV3F_C4B_T2F, vertices)));
    gl().VertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                             reinterpret_cast<const void*>(offsetof(ccV3F_C4B_T2F, colors)));
    gl().VertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                             reinterpret_cast<const void*>(offsetof(ccV3F_C4B_T2F, texCoords)));
}

void makeOnThisThread(QuadBuffers& buffers, const ccV3F_C4B_T2F_Quad* quads, const uint16_t* indices, uint64_t count,
                      int positionSize) {
    GLuint names[2] = {0, 0};
    gl().GenBuffers(2, names);
    buffers.vertices = names[0];
    buffers.indices = names[1];
    if (hasVertexArrayObjects()) {
        gl().GenVertexArraysOES(1, &buffers.vao);
        stateCacheBindVAO(buffers.vao);
    }
    gl().BindBuffer(GL_ARRAY_BUFFER, buffers.vertices);
    gl().BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(ccV3F_C4B_T2F_Quad)), quads,
                    GL_DYNAMIC_DRAW);
    if (buffers.vao != 0) {
        gl().EnableVertexAttribArray(kCCVertexAttrib_Position);
        gl().EnableVertexAttribArray(kCCVertexAttrib_Color);
        gl().EnableVertexAttribArray(kCCVertexAttrib_TexCoords);
        pointAttributesAtVertexBuffer(positionSize);
    }
    gl().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indices);
    gl().BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * 6 * sizeof(uint16_t)), indices,
                    GL_STATIC_DRAW);
    if (buffers.vao != 0) stateCacheBindVAO(0);
    gl().BindBuffer(GL_ARRAY_BUFFER, 0);
    gl().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

}  // namespace

void fillQuadIndices(uint16_t* indices, uint64_t quadCount) {
    for (uint64_t i = 0; i < quadCount; ++i) {
        const auto first = static_cast<uint16_t>(i * 4);
        uint16_t* six = &indices[i * 6];
        six[0] = first;
        six[1] = first + 1;
        six[2] = first + 2;
        six[3] = first + 3;
        six[4] = first + 2;
        six[5] = first + 1;
    }
}

void makeQuadBuffers(QuadBuffers& buffers, const ccV3F_C4B_T2F_Quad* quads, const uint16_t* indices, uint64_t count,
                     int positionSize) {
    if (!isMainThread() && !CCConfiguration::sharedConfiguration()->supportsShareableVAO()) {
        performOnMainThread([&] { makeOnThisThread(buffers, quads, indices, count, positionSize); }, true);
    } else {
        makeOnThisThread(buffers, quads, indices, count, positionSize);
    }
}

void deleteQuadBuffers(QuadBuffers& buffers) {
    if (buffers.vertices != 0 || buffers.indices != 0) {
        const GLuint names[2] = {buffers.vertices, buffers.indices};
        gl().DeleteBuffers(2, names);
        buffers.vertices = buffers.indices = 0;
    }
    if (buffers.vao != 0) {
        // The state cache must not believe a deleted object is still bound.
        stateCacheBindVAO(0);
        gl().DeleteVertexArraysOES(1, &buffers.vao);
        buffers.vao = 0;
    }
}

void drawQuadBuffers(const QuadBuffers& buffers, int positionSize, uint64_t firstIndex, uint64_t indexCount) {
    const void* offset = reinterpret_cast<const void*>(firstIndex * sizeof(uint16_t));
    const auto countGL = static_cast<GLsizei>(indexCount);
    if (buffers.vao != 0) {
        stateCacheBindVAO(buffers.vao);
        gl().DrawElements(GL_TRIANGLES, countGL, GL_UNSIGNED_SHORT, offset);
    } else {
        stateCacheEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
        gl().BindBuffer(GL_ARRAY_BUFFER, buffers.vertices);
        pointAttributesAtVertexBuffer(positionSize);
        gl().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indices);
        gl().DrawElements(GL_TRIANGLES, countGL, GL_UNSIGNED_SHORT, offset);
        gl().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        gl().BindBuffer(GL_ARRAY_BUFFER, 0);
    }
}
