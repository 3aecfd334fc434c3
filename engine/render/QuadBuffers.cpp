/*
 * Creates, re-specifies, draws and deletes the GL objects of a quad batch. make picks the thread,
 * and makeOnThisThread generates both buffers and, where the OES functions exist, a vertex array
 * object that records attribute pointers and the element buffer. drawQuadBuffers binds that
 * object, or without one rebinds the buffers and points the attributes on every draw. QuadIndices
 * owns the index array, whose width must match buffers.wideIndices, since that flag sets both the
 * upload size and the GL index type.
 */
#include "engine/render/QuadBuffers.h"

#include <cstddef>
#include <new>

#include "engine/core/CCConfiguration.h"
#include "engine/core/ccGLStateCache.h"
#include "engine/core/ccTypes.h"
#include "platform/foundation/MainQueue.h"
#include "platform/linux/gl/GLFunctions.h"

namespace {

// All three entry points must be present; lacking any of them, quads are drawn without vertex
// array objects.
bool hasVertexArrayObjects() {
    return gl().GenVertexArraysOES && gl().BindVertexArrayOES && gl().DeleteVertexArraysOES;
}

GLsizeiptr indexBytes(bool wide) { return wide ? sizeof(uint32_t) : sizeof(uint16_t); }

// Position, colour (4 normalised bytes) and texture coordinates in 24-byte
// vertices of the bound vertex buffer. Without a vertex array object the
// caller has enabled the attributes.
void pointAttributesAtVertexBuffer(int positionSize) {
    constexpr GLsizei stride = sizeof(ccV3F_C4B_T2F);
    // With positionSize 2 only x and y of each vertex are read; the offset and stride stay those
    // of the full vertex.
    gl().VertexAttribPointer(kCCVertexAttrib_Position, positionSize, GL_FLOAT, GL_FALSE, stride,
                             reinterpret_cast<const void*>(offsetof(ccV3F_C4B_T2F, vertices)));
    // GL_TRUE normalises the colour bytes, so 255 reaches the shader as 1.0.
    gl().VertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                             reinterpret_cast<const void*>(offsetof(ccV3F_C4B_T2F, colors)));
    gl().VertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                             reinterpret_cast<const void*>(offsetof(ccV3F_C4B_T2F, texCoords)));
}

void makeOnThisThread(QuadBuffers& buffers, const ccV3F_C4B_T2F_Quad* quads, const void* indices, uint64_t count,
                      int positionSize) {
    GLuint names[2] = {0, 0};
    gl().GenBuffers(2, names);
    buffers.vertices = names[0];
    buffers.indices = names[1];
    // The vertex array object is bound before the buffers, so that the attribute pointers and
    // element buffer set below are recorded in it.
    if (hasVertexArrayObjects()) {
        gl().GenVertexArraysOES(1, &buffers.vao);
        stateCacheBindVAO(buffers.vao);
    }
    gl().BindBuffer(GL_ARRAY_BUFFER, buffers.vertices);
    // Each quad is four vertices, so 100 quads upload 100 × 4 × 24 = 9,600 bytes.
    gl().BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(ccV3F_C4B_T2F_Quad)), quads,
                    GL_DYNAMIC_DRAW);
    // Attributes are enabled here only into a vertex array object; without one, drawQuadBuffers
    // enables them through the state cache on each draw.
    if (buffers.vao != 0) {
        gl().EnableVertexAttribArray(kCCVertexAttrib_Position);
        gl().EnableVertexAttribArray(kCCVertexAttrib_Color);
        gl().EnableVertexAttribArray(kCCVertexAttrib_TexCoords);
        pointAttributesAtVertexBuffer(positionSize);
    }
    gl().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indices);
    // Six indices per quad: 100 quads with 16-bit indices take 100 × 6 × 2 = 1,200 bytes.
    gl().BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(count) * 6 * indexBytes(buffers.wideIndices),
                    indices, GL_STATIC_DRAW);
    // The object is unbound before the element buffer is, or the unbind would be recorded into it;
    // the array-buffer binding is not part of its state.
    if (buffers.vao != 0) stateCacheBindVAO(0);
    gl().BindBuffer(GL_ARRAY_BUFFER, 0);
    gl().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void make(QuadBuffers& buffers, const ccV3F_C4B_T2F_Quad* quads, const void* indices, uint64_t count,
          int positionSize) {
    // The handoff happens only off the main thread when the configuration says vertex array
    // objects cannot be shared. The call blocks until the lambda has run, so the references it
    // captures stay valid.
    if (!isMainThread() && !CCConfiguration::sharedConfiguration()->supportsShareableVAO()) {
        performOnMainThread([&] { makeOnThisThread(buffers, quads, indices, count, positionSize); }, true);
    } else {
        makeOnThisThread(buffers, quads, indices, count, positionSize);
    }
}

template <class Index>
void fillIndices(Index* indices, uint64_t quadCount) {
    for (uint64_t i = 0; i < quadCount; ++i) {
        // first is the quad's first vertex: quad 2 gives 8 and the indices 8, 9, 10, 11, 10, 9.
        const auto first = static_cast<Index>(i * 4);
        Index* six = &indices[i * 6];
        six[0] = first;
        six[1] = first + 1;
        six[2] = first + 2;
        six[3] = first + 3;
        six[4] = first + 2;
        six[5] = first + 1;
    }
}

}  // namespace

void fillQuadIndices(uint16_t* indices, uint64_t quadCount) { fillIndices(indices, quadCount); }

void fillQuadIndices(uint32_t* indices, uint64_t quadCount) { fillIndices(indices, quadCount); }

bool glHasWideQuadIndices() { return CCConfiguration::sharedConfiguration()->supportsElementIndexUint(); }

bool QuadIndices::assign(uint64_t quadCount, bool wide) {
    wide_ = wide;
    try {
        if (wide) {
            // The other width's array is released, so only one holds memory.
            narrow_ = {};
            wideIndices_.resize(quadCount * 6);
            fillQuadIndices(wideIndices_.data(), quadCount);
        } else {
            wideIndices_ = {};
            narrow_.resize(quadCount * 6);
            fillQuadIndices(narrow_.data(), quadCount);
        }
    } catch (const std::bad_alloc&) {
        // After a failure both arrays are empty, while wide_ still records the width that was
        // asked for.
        narrow_ = {};
        wideIndices_ = {};
        return false;
    }
    return true;
}

const void* QuadIndices::data() const {
    return wide_ ? static_cast<const void*>(wideIndices_.data()) : static_cast<const void*>(narrow_.data());
}

void makeQuadBuffers(QuadBuffers& buffers, const ccV3F_C4B_T2F_Quad* quads, const uint16_t* indices, uint64_t count,
                     int positionSize) {
    // A raw 16-bit array is narrow, and the flag must be set before make uses it to size the index
    // upload.
    buffers.wideIndices = false;
    make(buffers, quads, indices, count, positionSize);
}

void makeQuadBuffers(QuadBuffers& buffers, const ccV3F_C4B_T2F_Quad* quads, const QuadIndices& indices,
                     uint64_t count, int positionSize) {
    buffers.wideIndices = indices.wide();
    make(buffers, quads, indices.data(), count, positionSize);
}

void respecifyQuadBuffers(const QuadBuffers& buffers, const ccV3F_C4B_T2F_Quad* quads, const QuadIndices& indices,
                          uint64_t count) {
    // Unbinding the vertex array object first keeps the element-buffer binds below from replacing
    // the one recorded in it.
    if (buffers.vao != 0) stateCacheBindVAO(0);
    gl().BindBuffer(GL_ARRAY_BUFFER, buffers.vertices);
    gl().BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(ccV3F_C4B_T2F_Quad)), quads,
                    GL_DYNAMIC_DRAW);
    gl().BindBuffer(GL_ARRAY_BUFFER, 0);
    gl().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indices);
    // The width comes from indices, so it must agree with buffers.wideIndices, which
    // drawQuadBuffers uses for the GL index type.
    gl().BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(count) * 6 * indexBytes(indices.wide()),
                    indices.data(), GL_STATIC_DRAW);
    gl().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void deleteQuadBuffers(QuadBuffers& buffers) {
    // Both names go in one call; GL ignores a name of 0, so a half-made pair is still deleted.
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
    // firstIndex counts indices and becomes a byte offset into the element buffer: index 600 of a
    // 32-bit buffer is byte 2,400.
    const void* offset = reinterpret_cast<const void*>(firstIndex * indexBytes(buffers.wideIndices));
    const auto countGL = static_cast<GLsizei>(indexCount);
    const GLenum type = buffers.wideIndices ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
    // With a vertex array object, the layout and element buffer come from it. Without one,
    // attributes are enabled through the state cache, both buffers are bound and pointed for this
    // draw, and then unbound.
    if (buffers.vao != 0) {
        stateCacheBindVAO(buffers.vao);
        gl().DrawElements(GL_TRIANGLES, countGL, type, offset);
    } else {
        stateCacheEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
        gl().BindBuffer(GL_ARRAY_BUFFER, buffers.vertices);
        pointAttributesAtVertexBuffer(positionSize);
        gl().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indices);
        gl().DrawElements(GL_TRIANGLES, countGL, type, offset);
        gl().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        gl().BindBuffer(GL_ARRAY_BUFFER, 0);
    }
}
