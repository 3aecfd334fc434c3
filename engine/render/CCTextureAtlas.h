#pragma once
// CCTextureAtlas: a growable array of quads that all use one texture, mirrored
// in a GL vertex buffer with a fixed index buffer, and drawn with one draw
// call. Owners edit quads by index; an edit marks the atlas dirty and it
// uploads before the next draw: only the changed quads while they are few,
// else the whole used range.
//
// Quad i uses vertices 4i..4i+3 (top left, bottom left, top right, bottom
// right) as the triangles (tl, bl, tr) and (br, tr, bl). Indices are 16 bits
// wide, so an atlas holds at most kCCTextureAtlasMaxCapacity quads. Indices
// and amounts outside the atlas raise NSInternalInconsistencyException.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ccTypes.h"
#include "engine/render/ChangedQuads.h"
#include "engine/render/QuadBuffers.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Ref.h"

class CCTexture2D;

inline constexpr uint64_t kCCTextureAtlasMaxCapacity = 16384;

class CCTextureAtlas : public Object {
public:
    static CCTextureAtlas* textureAtlasWithFile(const std::string& file, uint64_t capacity);
    static CCTextureAtlas* textureAtlasWithTexture(CCTexture2D* texture, uint64_t capacity);

    CCTextureAtlas();
    ~CCTextureAtlas() override;
    const char* className() const override { return "CCTextureAtlas"; }
    // "<CCTextureAtlas = 0x.. | totalQuads =  n>"
    std::string description() const override;

    // Nothing when the image does not load.
    bool initWithFile(const std::string& file, uint64_t capacity);
    // Nothing for a capacity above kCCTextureAtlasMaxCapacity or when the
    // arrays cannot be allocated.
    bool initWithTexture(CCTexture2D* texture, uint64_t capacity);

    // The quad array for direct writing; marks the atlas dirty.
    ccV3F_C4B_T2F_Quad* quads();
    // Copies `capacity()` quads in from the caller's array (the caller keeps it).
    void setQuads(const ccV3F_C4B_T2F_Quad* quads);

    // Copies the quad to the index; the count grows to index + 1 when smaller.
    void updateQuad(const ccV3F_C4B_T2F_Quad* quad, uint64_t index);
    void insertQuad(const ccV3F_C4B_T2F_Quad* quad, uint64_t index);
    void insertQuads(const ccV3F_C4B_T2F_Quad* quads, uint64_t index, uint64_t amount);
    // The quad at `from` ends up at `to`; the quads between shift toward `from`.
    void insertQuadFromIndex(uint64_t from, uint64_t to);
    // The run of `amount` quads at oldIndex ends up starting at newIndex.
    void moveQuadsFromIndex(uint64_t oldIndex, uint64_t amount, uint64_t newIndex);
    // Moves the quads from oldIndex to the end of the used range to newIndex;
    // neither the count nor the dirty flag changes.
    void moveQuadsFromIndex(uint64_t oldIndex, uint64_t newIndex);
    void removeQuadAtIndex(uint64_t index);
    void removeQuadsAtIndex(uint64_t index, uint64_t amount);
    // Count 0; memory, capacity and dirty flag stay.
    void removeAllQuads();
    // Zeroes the run; count and dirty flag stay.
    void fillWithEmptyQuadsFromIndex(uint64_t index, uint64_t amount);
    // Count + amount; quads and dirty flag stay.
    void increaseTotalQuadsWith(uint64_t amount);

    // False (and an empty atlas of capacity 0) when the arrays cannot grow or
    // the capacity is above kCCTextureAtlasMaxCapacity.
    bool resizeCapacity(uint64_t newCapacity);

    // Binds the texture, uploads when dirty and draws with the caller's
    // program, blend function and attribute state.
    void drawQuads();
    void drawNumberOfQuads(uint64_t n);
    void drawNumberOfQuads(uint64_t n, uint64_t start);

    uint64_t totalQuads() const { return totalQuads_; }
    uint64_t capacity() const { return capacity_; }
    CCTexture2D* texture() const { return texture_.get(); }
    void setTexture(CCTexture2D* texture);

private:
    void mapBuffers();
    void uploadQuads(uint64_t count);
    void checkRange(uint64_t index, uint64_t amount, uint64_t limit, const char* reason) const;

    uint64_t totalQuads_ = 0;
    uint64_t capacity_ = 0;
    std::vector<ccV3F_C4B_T2F_Quad> quads_;
    std::vector<uint16_t> indices_;
    Ref<CCTexture2D> texture_;
    QuadBuffers buffers_;
    bool dirty_ = false;
    // Quads the vertex buffer holds since the last upload.
    uint64_t uploadedQuads_ = 0;
    // Quads edited since the last upload (edits that leave the atlas clean too).
    ChangedQuads changed_;
};
