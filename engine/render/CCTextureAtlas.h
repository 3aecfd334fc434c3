#pragma once
// CCTextureAtlas: a growable array of quads that all use one texture, mirrored
// in a GL vertex buffer with a fixed index buffer, and drawn with one draw
// call. Owners edit quads by index; an edit marks the atlas dirty and it
// uploads before the next draw: only the changed quads while they are few,
// else the whole used range.
//
// Quad i uses vertices 4i..4i+3 (top left, bottom left, top right, bottom
// right) as the triangles (tl, bl, tr) and (br, tr, bl). Indices are 16 bits
// wide, so an atlas holds at most kCCTextureAtlasMaxCapacity quads, unless it
// is made with 32-bit indices (where the GL has them): then it holds up to
// kCCTextureAtlasWideMaxCapacity and still draws them with one call. Indices
// and amounts outside the atlas raise NSInternalInconsistencyException.
//
// The atlas also knows whether every quad in use is untinted (all four
// colours opaque white), so a drawer may pick a program without colours:
// edits keep the count of tinted quads, and an edit it cannot follow (a write
// through quads()) has them counted again when next asked.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ccTypes.h"
#include "engine/render/ChangedQuads.h"
#include "engine/render/QuadBuffers.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Ref.h"

class CCTexture2D;

inline constexpr uint64_t kCCTextureAtlasMaxCapacity = kQuadsOfNarrowIndices;
inline constexpr uint64_t kCCTextureAtlasWideMaxCapacity = uint64_t{1} << 22;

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
    // With wideIndices, 32-bit indices and up to kCCTextureAtlasWideMaxCapacity
    // quads; nothing when the GL has no 32-bit indices.
    bool initWithTexture(CCTexture2D* texture, uint64_t capacity, bool wideIndices);

    // The quad array for direct writing; marks the atlas dirty.
    ccV3F_C4B_T2F_Quad* quads() {
        dirty_ = true;
        changed_.markAll();
        forgetTints();
        return quads_.data();
    }
    // The quad in use at the index, to read.
    const ccV3F_C4B_T2F_Quad& quadAt(uint64_t index) const {
        checkRange(index, 1, totalQuads_, "quadAt: the index must be below the quads in use");
        return quads_[index];
    }
    // Copies `capacity()` quads in from the caller's array (the caller keeps it).
    void setQuads(const ccV3F_C4B_T2F_Quad* quads);

    // Copies the quad to the index; the count grows to index + 1 when smaller.
    void updateQuad(const ccV3F_C4B_T2F_Quad* quad, uint64_t index);
    // The same edit, with write(quad) writing the whole quad in place.
    template <class Write>
    void writeQuad(uint64_t index, Write&& write) {
        beginQuadWrite(index);
        write(quads_[index]);
        endQuadWrite(index);
    }
    // The same edit for a quad whose colours and texture coordinates are
    // already in place: only its corner positions are written.
    void writeQuadPositions(uint64_t index, const ccVertex3F& bl, const ccVertex3F& br, const ccVertex3F& tl,
                            const ccVertex3F& tr) {
        checkRange(index, 1, capacity_, "updateQuad: the index must be below the capacity");
        if (index >= totalQuads_) {
            // The quad comes into use unseen (and perhaps others with it).
            forgetTints();
            totalQuads_ = index + 1;
        }
        ccV3F_C4B_T2F_Quad& quad = quads_[index];
        quad.tl.vertices = tl;
        quad.bl.vertices = bl;
        quad.tr.vertices = tr;
        quad.br.vertices = br;
        dirty_ = true;
        changed_.mark(index, index + 1);
    }
    // Exchanges two quads in use.
    void swapQuads(uint64_t first, uint64_t second);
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
    // the capacity is above maxCapacity().
    bool resizeCapacity(uint64_t newCapacity);
    // The most quads the atlas's indices address.
    uint64_t maxCapacity() const;
    bool hasWideIndices() const { return indices_.wide(); }

    // Whether every quad in use has all four colours opaque white.
    bool quadsAreUntinted();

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
    void checkRange(uint64_t index, uint64_t amount, uint64_t limit, const char* reason) const {
        if (index > limit || amount > limit - index) rangeError(reason);
    }
    [[noreturn]] static void rangeError(const char* reason);
    void forgetTints() { tintsKnown_ = false; }
    // Bookkeeping around a whole-quad write at the index.
    void beginQuadWrite(uint64_t index) {
        checkRange(index, 1, capacity_, "updateQuad: the index must be below the capacity");
        if (index < totalQuads_) {
            tintedQuads_ -= tintsKnown_ && quadIsTinted(quads_[index]);
        } else {
            // Quads between the old count and the index come into use unseen.
            if (index > totalQuads_) forgetTints();
            totalQuads_ = index + 1;
        }
    }
    void endQuadWrite(uint64_t index) {
        tintedQuads_ += tintsKnown_ && quadIsTinted(quads_[index]);
        dirty_ = true;
        changed_.mark(index, index + 1);
    }

    uint64_t totalQuads_ = 0;
    uint64_t capacity_ = 0;
    std::vector<ccV3F_C4B_T2F_Quad> quads_;
    QuadIndices indices_;
    Ref<CCTexture2D> texture_;
    QuadBuffers buffers_;
    bool dirty_ = false;
    // Quads the vertex buffer holds since the last upload.
    uint64_t uploadedQuads_ = 0;
    // Quads edited since the last upload (edits that leave the atlas clean too).
    ChangedQuads changed_;
    // Tinted quads in use, while tintsKnown_.
    uint64_t tintedQuads_ = 0;
    bool tintsKnown_ = true;
};
