#pragma once

// GL objects that draw runs of textured, coloured quads (ccV3F_C4B_T2F_Quad):
// a vertex buffer, a static index buffer of two triangles per quad and, where
// the driver has them, a vertex array object recording the layout.
//
// Indices are 16 bits wide (at most 16,384 quads) unless the GL has 32-bit
// element indices and the owner asks for them.

#include <cstdint>
#include <vector>

struct ccV3F_C4B_T2F_Quad;

// The quads that 16-bit indices address.
inline constexpr uint64_t kQuadsOfNarrowIndices = 16384;

struct QuadBuffers {
    uint32_t vertices = 0;
    uint32_t indices = 0;
    uint32_t vao = 0;
    bool wideIndices = false;
};

// Quad i: vertices 4i .. 4i+3, triangles (4i, 4i+1, 4i+2) and (4i+3, 4i+2, 4i+1).
void fillQuadIndices(uint16_t* indices, uint64_t quadCount);
void fillQuadIndices(uint32_t* indices, uint64_t quadCount);

// Whether the current GL draws with 32-bit element indices.
bool glHasWideQuadIndices();

// The index array of a run of quads, 16 or 32 bits an index.
class QuadIndices {
public:
    // Indices for quadCount quads; false (and empty) when the memory cannot be had.
    bool assign(uint64_t quadCount, bool wide);
    bool wide() const { return wide_; }
    const void* data() const;

private:
    bool wide_ = false;
    std::vector<uint16_t> narrow_;
    std::vector<uint32_t> wideIndices_;
};

// Makes the buffers holding count quads and their indices (and the vertex
// array object) with positionSize position floats (2 or 3) per vertex. Vertex
// array objects cannot be shared between contexts here, so off the main
// thread the work runs on the main thread, which this waits for.
void makeQuadBuffers(QuadBuffers& buffers, const ccV3F_C4B_T2F_Quad* quads, const uint16_t* indices, uint64_t count,
                     int positionSize);
void makeQuadBuffers(QuadBuffers& buffers, const ccV3F_C4B_T2F_Quad* quads, const QuadIndices& indices,
                     uint64_t count, int positionSize);

// Re-specifies both buffers for count quads (after a resize), leaving no
// vertex array object bound.
void respecifyQuadBuffers(const QuadBuffers& buffers, const ccV3F_C4B_T2F_Quad* quads, const QuadIndices& indices,
                          uint64_t count);

// Deletes whatever was made and zeroes the names.
void deleteQuadBuffers(QuadBuffers& buffers);

// Draws indexCount indices from firstIndex on, with the shader, texture and
// blending already set.
void drawQuadBuffers(const QuadBuffers& buffers, int positionSize, uint64_t firstIndex, uint64_t indexCount);
