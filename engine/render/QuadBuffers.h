#pragma once

// GL objects that draw runs of textured, coloured quads (ccV3F_C4B_T2F_Quad):
// a vertex buffer, a static 16-bit index buffer of two triangles per quad and,
// where the driver has them, a vertex array object recording the layout.

#include <cstdint>

struct ccV3F_C4B_T2F_Quad;

struct QuadBuffers {
    uint32_t vertices = 0;
    uint32_t indices = 0;
    uint32_t vao = 0;
};

// Quad i: vertices 4i .. 4i+3, triangles (4i, 4i+1, 4i+2) and (4i+3, 4i+2, 4i+1).
void fillQuadIndices(uint16_t* indices, uint64_t quadCount);

// Makes the buffers holding count quads and their indices (and the vertex
// array object) with positionSize position floats (2 or 3) per vertex. Vertex
// array objects cannot be shared between contexts here, so off the main
// thread the work runs on the main thread, which this waits for.
void makeQuadBuffers(QuadBuffers& buffers, const ccV3F_C4B_T2F_Quad* quads, const uint16_t* indices, uint64_t count,
                     int positionSize);

// Deletes whatever was made and zeroes the names.
void deleteQuadBuffers(QuadBuffers& buffers);

// Draws indexCount indices from firstIndex on, with the shader, texture and
// blending already set.
void drawQuadBuffers(const QuadBuffers& buffers, int positionSize, uint64_t firstIndex, uint64_t indexCount);
