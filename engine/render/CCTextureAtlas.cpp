/*
 * Keeps the atlas's quads in a CPU array and mirrors them in GL buffers that are made at init and
 * remade when the capacity changes. Edits move quads within the array and record the ranges they
 * touch in changed_; most also set dirty_, and each either keeps the tinted-quad count right or
 * forgets it so that quadsAreUntinted recounts. drawNumberOfQuads binds the texture and calls
 * uploadQuads when the atlas is dirty or the draw reaches past what the buffer holds. It then
 * issues one indexed draw. Bad indices go through checkRange to rangeError, which never returns.
 */
#include "engine/render/CCTextureAtlas.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/core/CCDirector.h"
#include "engine/core/ccGLStateCache.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "platform/foundation/EngineException.h"
#include "platform/linux/gl/GLFunctions.h"

namespace {

// Byte offsets and sizes in the vertex buffer are multiples of this, so quad i starts at i *
// kQuadBytes.
constexpr GLsizeiptr kQuadBytes = sizeof(ccV3F_C4B_T2F_Quad);
// An upload sends the changed quads alone while they are at most a quarter of
// the quads in use; runs of changes closer than this many quads go as one.
constexpr uint64_t kFewChangedDivisor = 4;
constexpr uint64_t kRunJoinGap = 8;

}  // namespace

CCTextureAtlas* CCTextureAtlas::textureAtlasWithFile(const std::string& file, uint64_t capacity) {
    return createAutoreleased<CCTextureAtlas>([&](CCTextureAtlas* a) { return a->initWithFile(file, capacity); });
}

CCTextureAtlas* CCTextureAtlas::textureAtlasWithTexture(CCTexture2D* texture, uint64_t capacity) {
    return createAutoreleased<CCTextureAtlas>([&](CCTextureAtlas* a) { return a->initWithTexture(texture, capacity); });
}

CCTextureAtlas::CCTextureAtlas() = default;

CCTextureAtlas::~CCTextureAtlas() { deleteQuadBuffers(buffers_); }

std::string CCTextureAtlas::description() const {
    // The label is 14 characters and a 64-bit count is at most 20 digits, so 48 bytes leave room
    // for the terminator.
    char fields[48];
    std::snprintf(fields, sizeof fields, "totalQuads =  %lu", static_cast<unsigned long>(totalQuads_));
    return describeObject(this, fields);
}

bool CCTextureAtlas::initWithFile(const std::string& file, uint64_t capacity) {
    // The texture comes from the shared cache. A failed load gives null, and init then fails
    // without allocating anything.
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(file);
    return texture && initWithTexture(texture, capacity);
}

bool CCTextureAtlas::initWithTexture(CCTexture2D* texture, uint64_t capacity) {
    return initWithTexture(texture, capacity, false);
}

bool CCTextureAtlas::initWithTexture(CCTexture2D* texture, uint64_t capacity, bool wideIndices) {
    // Wide indices are refused outright when the GL lacks them, instead of falling back to 16-bit
    // ones.
    if (wideIndices && !glHasWideQuadIndices()) return false;
    if (capacity > (wideIndices ? kCCTextureAtlasWideMaxCapacity : kCCTextureAtlasMaxCapacity)) return false;
    // A failed allocation leaves quads_ empty rather than half-sized, and init reports false.
    try {
        quads_.assign(capacity, ccV3F_C4B_T2F_Quad{});
    } catch (const std::bad_alloc&) {
        quads_ = {};
        return false;
    }
    // The index array and change tracker report failure by returning false rather than by
    // throwing, and the quad array is released with them.
    if (!indices_.assign(capacity, wideIndices) || !changed_.resize(capacity)) {
        quads_ = {};
        return false;
    }
    capacity_ = capacity;
    totalQuads_ = 0;
    tintedQuads_ = 0;
    tintsKnown_ = true;
    texture_ = texture;
    // The buffers are created holding every quad of the capacity, so uploadedQuads_ starts at
    // capacity_. Setting dirty_ makes the first draw send the quads anyway.
    makeQuadBuffers(buffers_, quads_.data(), indices_, capacity_, 3);
    uploadedQuads_ = capacity_;
    dirty_ = true;
    return true;
}

uint64_t CCTextureAtlas::maxCapacity() const {
    return indices_.wide() ? kCCTextureAtlasWideMaxCapacity : kCCTextureAtlasMaxCapacity;
}

void CCTextureAtlas::mapBuffers() {
    // The buffers are resized to the new capacity, so the buffer again holds capacity_ quads.
    respecifyQuadBuffers(buffers_, quads_.data(), indices_, capacity_);
    uploadedQuads_ = capacity_;
}

void CCTextureAtlas::setTexture(CCTexture2D* texture) { texture_ = texture; }

// Editing.

void CCTextureAtlas::rangeError(const char* reason) {
    // engineAssert is expected to raise. abort keeps the [[noreturn]] promise if it returns.
    engineAssert(false, reason);
    std::abort();
}

void CCTextureAtlas::setQuads(const ccV3F_C4B_T2F_Quad* quads) {
    // Exactly capacity_ quads are read, whatever the count in use. A null array only marks the
    // atlas dirty and changed.
    if (quads && capacity_ > 0) std::copy(quads, quads + capacity_, quads_.begin());
    dirty_ = true;
    changed_.markAll();
    forgetTints();
}

void CCTextureAtlas::updateQuad(const ccV3F_C4B_T2F_Quad* quad, uint64_t index) {
    // writeQuad handles the bookkeeping: the count grows to index + 1 and the tinted count follows
    // the old and new quad.
    writeQuad(index, [quad](ccV3F_C4B_T2F_Quad& in) { in = *quad; });
}

void CCTextureAtlas::swapQuads(uint64_t first, uint64_t second) {
    // Checking the larger index is enough. With 5 quads in use, swap(4, 2) passes and swap(5, 0)
    // raises. A swap permutes quads, so the tinted count stays right.
    checkRange(std::max(first, second), 1, totalQuads_, "swapQuads: the indices must be below the quads in use");
    std::swap(quads_[first], quads_[second]);
    dirty_ = true;
    changed_.mark(first, first + 1);
    changed_.mark(second, second + 1);
}

bool CCTextureAtlas::quadsAreUntinted() {
    if (!tintsKnown_) {
        // The recount covers only the quads in use; quads beyond totalQuads_ never count.
        tintedQuads_ = static_cast<uint64_t>(
            std::count_if(quads_.begin(), quads_.begin() + static_cast<std::ptrdiff_t>(totalQuads_), quadIsTinted));
        tintsKnown_ = true;
    }
    return tintedQuads_ == 0;
}

void CCTextureAtlas::insertQuad(const ccV3F_C4B_T2F_Quad* quad, uint64_t index) {
    insertQuads(quad, index, 1);
}

void CCTextureAtlas::insertQuads(const ccV3F_C4B_T2F_Quad* quads, uint64_t index, uint64_t amount) {
    // index may equal totalQuads_, which appends. The second check asks that totalQuads_ + amount
    // fit the capacity.
    checkRange(index, 0, totalQuads_, "insertQuads: the index must not be beyond the quads in use");
    checkRange(totalQuads_, amount, capacity_, "insertQuads: the atlas is too small for the quads");
    const auto at = quads_.begin() + static_cast<std::ptrdiff_t>(index);
    // move_backward is needed because the ranges overlap while shifting right. With 5 in use,
    // index 2 and amount 3, quads 2..4 go to 5..7, then the new ones fill 2..4.
    std::move_backward(at, quads_.begin() + static_cast<std::ptrdiff_t>(totalQuads_),
                       quads_.begin() + static_cast<std::ptrdiff_t>(totalQuads_ + amount));
    std::copy(quads, quads + amount, at);
    if (tintsKnown_) tintedQuads_ += static_cast<uint64_t>(std::count_if(quads, quads + amount, quadIsTinted));
    totalQuads_ += amount;
    dirty_ = true;
    // Every quad from index to the new end has changed, because all of them shifted.
    changed_.mark(index, totalQuads_);
}

void CCTextureAtlas::insertQuadFromIndex(uint64_t from, uint64_t to) {
    if (from == to) return;
    checkRange(std::max(from, to), 1, totalQuads_, "insertQuadFromIndex: the indices must be below the quads in use");
    const auto first = quads_.begin();
    // Rotating [from, to] left by one sends the quad at from to to. With from 1 and to 3, b c d at
    // 1..3 become c d b.
    if (from < to) {
        std::rotate(first + static_cast<std::ptrdiff_t>(from), first + static_cast<std::ptrdiff_t>(from + 1),
                    first + static_cast<std::ptrdiff_t>(to + 1));
    } else {
        // Rotating [to, from] right by one brings the quad at from down to to, shifting the others
        // up by one.
        std::rotate(first + static_cast<std::ptrdiff_t>(to), first + static_cast<std::ptrdiff_t>(from),
                    first + static_cast<std::ptrdiff_t>(from + 1));
    }
    dirty_ = true;
    changed_.mark(std::min(from, to), std::max(from, to) + 1);
}

void CCTextureAtlas::moveQuadsFromIndex(uint64_t oldIndex, uint64_t amount, uint64_t newIndex) {
    if (oldIndex == newIndex) return;
    checkRange(oldIndex, amount, totalQuads_, "moveQuadsFromIndex: the run must lie in the quads in use");
    checkRange(newIndex, amount, totalQuads_, "moveQuadsFromIndex: the destination must lie in the quads in use");
    const auto first = quads_.begin();
    // With old 1, amount 2 and new 3, rotating [1, 5) puts the quads at 3..4 first, so the run
    // ends at 3..4.
    if (oldIndex < newIndex) {
        std::rotate(first + static_cast<std::ptrdiff_t>(oldIndex), first + static_cast<std::ptrdiff_t>(oldIndex + amount),
                    first + static_cast<std::ptrdiff_t>(newIndex + amount));
    } else {
        std::rotate(first + static_cast<std::ptrdiff_t>(newIndex), first + static_cast<std::ptrdiff_t>(oldIndex),
                    first + static_cast<std::ptrdiff_t>(oldIndex + amount));
    }
    dirty_ = true;
    changed_.mark(std::min(oldIndex, newIndex), std::max(oldIndex, newIndex) + amount);
}

void CCTextureAtlas::moveQuadsFromIndex(uint64_t oldIndex, uint64_t newIndex) {
    checkRange(oldIndex, 0, totalQuads_, "moveQuadsFromIndex: the index must not be beyond the quads in use");
    // The run is the whole tail, so its length follows from the count. Its destination need only
    // fit the capacity, not the quads in use.
    const uint64_t amount = totalQuads_ - oldIndex;
    checkRange(newIndex, amount, capacity_, "moveQuadsFromIndex: the destination must lie in the atlas");
    // memmove handles the overlapping ranges. The source slots keep their old quads, and changed_
    // holds the range until some later upload sends it.
    std::memmove(&quads_[0] + newIndex, &quads_[0] + oldIndex, amount * sizeof(ccV3F_C4B_T2F_Quad));
    changed_.mark(std::min(oldIndex, newIndex), std::max(oldIndex, newIndex) + amount);
    forgetTints();
}

void CCTextureAtlas::removeQuadAtIndex(uint64_t index) { removeQuadsAtIndex(index, 1); }

void CCTextureAtlas::removeQuadsAtIndex(uint64_t index, uint64_t amount) {
    checkRange(index, amount, totalQuads_, "removeQuadsAtIndex: the run must lie in the quads in use");
    const auto first = quads_.begin();
    // Tinted quads are subtracted before the move overwrites them.
    if (tintsKnown_) {
        tintedQuads_ -= static_cast<uint64_t>(std::count_if(first + static_cast<std::ptrdiff_t>(index),
                                                            first + static_cast<std::ptrdiff_t>(index + amount), quadIsTinted));
    }
    std::move(first + static_cast<std::ptrdiff_t>(index + amount), first + static_cast<std::ptrdiff_t>(totalQuads_),
              first + static_cast<std::ptrdiff_t>(index));
    // The range runs to the old count, so the slots vacated at the end are marked as well.
    changed_.mark(index, totalQuads_);
    totalQuads_ -= amount;
    dirty_ = true;
}

void CCTextureAtlas::removeAllQuads() {
    // Nothing is marked changed: with no quads in use there is nothing to draw, and zero tinted
    // quads is exact.
    totalQuads_ = 0;
    tintedQuads_ = 0;
    tintsKnown_ = true;
}

void CCTextureAtlas::fillWithEmptyQuadsFromIndex(uint64_t index, uint64_t amount) {
    // Limited by the capacity, not the count, so quads not yet in use can be cleared. The colours
    // written are unknown to the count.
    checkRange(index, amount, capacity_, "fillWithEmptyQuadsFromIndex: the run must lie in the atlas");
    std::fill_n(quads_.begin() + static_cast<std::ptrdiff_t>(index), amount, ccV3F_C4B_T2F_Quad{});
    changed_.mark(index, index + amount);
    forgetTints();
}

void CCTextureAtlas::increaseTotalQuadsWith(uint64_t amount) {
    // The newly counted quads were never looked at, so the tinted count is dropped.
    checkRange(totalQuads_, amount, capacity_, "increaseTotalQuadsWith: the count must stay within the capacity");
    totalQuads_ += amount;
    forgetTints();
}

bool CCTextureAtlas::resizeCapacity(uint64_t newCapacity) {
    if (newCapacity == capacity_) return true;
    const bool wide = indices_.wide();
    // A capacity above maxCapacity() takes the same failure path as a failed allocation.
    bool grown = newCapacity <= maxCapacity();
    if (grown) {
        try {
            // New quads are zeroed: a draw of more than the count must not show garbage.
            quads_.resize(newCapacity, ccV3F_C4B_T2F_Quad{});
        } catch (const std::bad_alloc&) {
            grown = false;
        }
        // The index width stays as it was made.
        grown = grown && indices_.assign(newCapacity, wide) && changed_.resize(newCapacity);
    }
    if (!grown) {
        quads_ = {};
        indices_.assign(0, wide);
        capacity_ = totalQuads_ = 0;
        tintedQuads_ = 0;
        tintsKnown_ = true;
        return false;
    }
    // Shrinking cuts off quads in use: 10 quads in use and a new capacity of 6 leave 6, which may
    // drop tinted ones, hence forgetTints.
    totalQuads_ = std::min(totalQuads_, newCapacity);
    capacity_ = newCapacity;
    forgetTints();
    // The buffers are remade at the new size, and dirty_ makes the next draw send the quads.
    mapBuffers();
    dirty_ = true;
    return true;
}

// Drawing.

void CCTextureAtlas::drawQuads() { drawNumberOfQuads(totalQuads_, 0); }

void CCTextureAtlas::drawNumberOfQuads(uint64_t n) { drawNumberOfQuads(n, 0); }

void CCTextureAtlas::drawNumberOfQuads(uint64_t n, uint64_t start) {
    // An empty draw returns before binding anything or uploading.
    if (n == 0) return;
    // The drawn quads need only lie within the capacity; quads past the count are zeroed or hold
    // earlier contents.
    checkRange(start, n, capacity_, "drawNumberOfQuads: the quads drawn must lie in the atlas");
    // With no texture, 0 is bound.
    stateCacheBindTexture2D(texture_ ? texture_->name() : 0);

    // The upload covers every quad in use and every quad drawn, so a later,
    // larger draw never reads past what the buffer holds.
    const uint64_t needed = start + n;
    // With 10 quads uploaded and 10 in use, a draw of 5 from 8 needs 13, so max(13, 10) = 13 quads
    // are sent.
    if (dirty_ || needed > uploadedQuads_) {
        gl().BindBuffer(GL_ARRAY_BUFFER, buffers_.vertices);
        uploadQuads(std::max(needed, totalQuads_));
        gl().BindBuffer(GL_ARRAY_BUFFER, 0);
        dirty_ = false;
    }

    // Each quad takes six indices (two triangles), so the offset and count in indices are six
    // times the quads.
    drawQuadBuffers(buffers_, 3, start * 6, n * 6);
    ++drawCallCounter;
}

// While few quads changed and the buffer holds the count, sends the runs of
// changed quads into it; else orphans the old store and fills a new one in
// one call (cheaper on the drivers we meet than mapping). Every changed quad
// the buffer holds is sent, so none of them is left stale for a later draw.
void CCTextureAtlas::uploadQuads(uint64_t count) {
    ChangedQuads::Runs runs;
    // The changes count as few when not everything is marked, the buffer already holds count
    // quads, and at most a quarter of them changed. With count 100, 25 changed quads qualify and
    // 26 do not.
    const bool few = !changed_.all() && count <= uploadedQuads_ && changed_.count() * kFewChangedDivisor <= count;
    // Only runs below what the buffer holds are gathered, with runs closer than kRunJoinGap
    // merged. More runs than kMaxRuns fall back to one full upload.
    const std::size_t runCount = few ? changed_.runsBelow(uploadedQuads_, kRunJoinGap, runs) : 0;
    if (few && runCount <= ChangedQuads::kMaxRuns) {
        for (std::size_t i = 0; i < runCount; ++i) {
            gl().BufferSubData(GL_ARRAY_BUFFER, kQuadBytes * static_cast<GLintptr>(runs[i].first),
                               kQuadBytes * static_cast<GLsizeiptr>(runs[i].count), &quads_[runs[i].first]);
        }
    } else {
        // The store is re-specified at exactly count quads, so it may shrink; uploadedQuads_
        // records its new size.
        gl().BufferData(GL_ARRAY_BUFFER, kQuadBytes * static_cast<GLsizeiptr>(count), quads_.data(), GL_DYNAMIC_DRAW);
        uploadedQuads_ = count;
    }
    // The marks are cleared on both paths, since every changed quad the buffer holds has now been
    // sent.
    changed_.clear();
}
