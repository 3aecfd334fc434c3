/*
 * Draws a vertex list as GL triangles from client memory. It binds the texture and the program,
 * copies the vertices into the caller's float buffer as two packed arrays, points the two
 * attributes at them and issues one draw, which it counts in drawCallCounter.
 */
#include "game/world/TexturedTriangles.h"

#include "engine/core/CCDirector.h"
#include "engine/core/CCGLProgram.h"
#include "engine/core/ccGLStateCache.h"
#include "platform/linux/gl/GLFunctions.h"

void drawTexturedTriangles(uint32_t textureName, CCGLProgram* program, std::span<const TexturedVertex> vertices,
                           std::vector<float>& scratch) {
    // A null program or an empty list draws nothing and leaves both the GL state and the scratch
    // buffer as they were.
    if (!program || vertices.empty()) return;
    stateCacheBindTexture2D(textureName);
    stateCacheEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_TexCoords);
    program->use();
    program->setUniformsForBuiltins();

    // Positions first, then texture coordinates, two floats each.
    const size_t count = vertices.size();
    // Four floats per vertex: for 3 vertices the buffer holds 12, positions in 0..5 and texture
    // coordinates in 6..11. Because resize keeps the capacity, the buffer stops allocating once it
    // has reached its largest draw.
    scratch.resize(count * 4);
    float* positions = scratch.data();
    float* texCoords = scratch.data() + count * 2;
    for (size_t i = 0; i < count; ++i) {
        positions[2 * i] = static_cast<float>(vertices[i].position.x);
        positions[2 * i + 1] = static_cast<float>(vertices[i].position.y);
        texCoords[2 * i] = static_cast<float>(vertices[i].texCoord.x);
        texCoords[2 * i + 1] = static_cast<float>(vertices[i].texCoord.y);
    }
    // Client-memory arrays: no buffer may be bound.
    gl().BindBuffer(GL_ARRAY_BUFFER, 0);
    // A stride of 8 bytes is two floats, so each attribute reads its own tightly packed array.
    gl().VertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 8, positions);
    gl().VertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 8, texCoords);
    gl().DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
    ++drawCallCounter;
}
