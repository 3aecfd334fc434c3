#include "engine/render/CCTextureAtlas.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/core/CCDirector.h"
#include "engine/core/ccGLStateCache.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "platform/foundation/EngineException.h"
#include "platform/linux/gl/GLFunctions.h"

namespace {

constexpr GLsizeiptr kQuadBytes = sizeof(ccV3F_C4B_T2F_Quad);
constexpr GLsizeiptr kQuadIndexBytes = 6 * sizeof(uint16_t);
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
    char fields[48];
    std::snprintf(fields, sizeof fields, "totalQuads =  %lu", static_cast<unsigned long>(totalQuads_));
    return describeObject(this, fields);
}

bool CCTextureAtlas::initWithFile(const std::string& file, uint64_t capacity) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(file);
    return texture && initWithTexture(texture, capacity);
}

bool CCTextureAtlas::initWithTexture(CCTexture2D* texture, uint64_t capacity) {
    if (capacity > kCCTextureAtlasMaxCapacity) return false;
    try {
        quads_.assign(capacity, ccV3F_C4B_T2F_Quad{});
        indices_.assign(capacity * 6, 0);
    } catch (const std::bad_alloc&) {
        quads_ = {};
        indices_ = {};
        return false;
    }
    if (!changed_.resize(capacity)) return false;
    capacity_ = capacity;
    totalQuads_ = 0;
    texture_ = texture;
    fillQuadIndices(indices_.data(), capacity_);
    makeQuadBuffers(buffers_, quads_.data(), indices_.data(), capacity_, 3);
    uploadedQuads_ = capacity_;
    dirty_ = true;
    return true;
}

void CCTextureAtlas::mapBuffers() {
    if (buffers_.vao != 0) stateCacheBindVAO(0);
    gl().BindBuffer(GL_ARRAY_BUFFER, buffers_.vertices);
    gl().BufferData(GL_ARRAY_BUFFER, kQuadBytes * static_cast<GLsizeiptr>(capacity_), quads_.data(), GL_DYNAMIC_DRAW);
    gl().BindBuffer(GL_ARRAY_BUFFER, 0);
    uploadedQuads_ = capacity_;
    gl().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_.indices);
    gl().BufferData(GL_ELEMENT_ARRAY_BUFFER, kQuadIndexBytes * static_cast<GLsizeiptr>(capacity_), indices_.data(),
                    GL_STATIC_DRAW);
    gl().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void CCTextureAtlas::setTexture(CCTexture2D* texture) { texture_ = texture; }

// Editing.

void CCTextureAtlas::checkRange(uint64_t index, uint64_t amount, uint64_t limit, const char* reason) const {
    engineAssert(index <= limit && amount <= limit - index, reason);
}

ccV3F_C4B_T2F_Quad* CCTextureAtlas::quads() {
    dirty_ = true;
    changed_.markAll();
    return quads_.data();
}

void CCTextureAtlas::setQuads(const ccV3F_C4B_T2F_Quad* quads) {
    if (quads && capacity_ > 0) std::copy(quads, quads + capacity_, quads_.begin());
    dirty_ = true;
    changed_.markAll();
}

void CCTextureAtlas::updateQuad(const ccV3F_C4B_T2F_Quad* quad, uint64_t index) {
    checkRange(index, 1, capacity_, "updateQuad: the index must be below the capacity");
    totalQuads_ = std::max(index + 1, totalQuads_);
    quads_[index] = *quad;
    dirty_ = true;
    changed_.mark(index, index + 1);
}

void CCTextureAtlas::insertQuad(const ccV3F_C4B_T2F_Quad* quad, uint64_t index) {
    insertQuads(quad, index, 1);
}

void CCTextureAtlas::insertQuads(const ccV3F_C4B_T2F_Quad* quads, uint64_t index, uint64_t amount) {
    checkRange(index, 0, totalQuads_, "insertQuads: the index must not be beyond the quads in use");
    checkRange(totalQuads_, amount, capacity_, "insertQuads: the atlas is too small for the quads");
    const auto at = quads_.begin() + static_cast<std::ptrdiff_t>(index);
    std::move_backward(at, quads_.begin() + static_cast<std::ptrdiff_t>(totalQuads_),
                       quads_.begin() + static_cast<std::ptrdiff_t>(totalQuads_ + amount));
    std::copy(quads, quads + amount, at);
    totalQuads_ += amount;
    dirty_ = true;
    changed_.mark(index, totalQuads_);
}

void CCTextureAtlas::insertQuadFromIndex(uint64_t from, uint64_t to) {
    if (from == to) return;
    checkRange(std::max(from, to), 1, totalQuads_, "insertQuadFromIndex: the indices must be below the quads in use");
    const auto first = quads_.begin();
    if (from < to) {
        std::rotate(first + static_cast<std::ptrdiff_t>(from), first + static_cast<std::ptrdiff_t>(from + 1),
                    first + static_cast<std::ptrdiff_t>(to + 1));
    } else {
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
    const uint64_t amount = totalQuads_ - oldIndex;
    checkRange(newIndex, amount, capacity_, "moveQuadsFromIndex: the destination must lie in the atlas");
    std::memmove(&quads_[0] + newIndex, &quads_[0] + oldIndex, amount * sizeof(ccV3F_C4B_T2F_Quad));
    changed_.mark(std::min(oldIndex, newIndex), std::max(oldIndex, newIndex) + amount);
}

void CCTextureAtlas::removeQuadAtIndex(uint64_t index) { removeQuadsAtIndex(index, 1); }

void CCTextureAtlas::removeQuadsAtIndex(uint64_t index, uint64_t amount) {
    checkRange(index, amount, totalQuads_, "removeQuadsAtIndex: the run must lie in the quads in use");
    const auto first = quads_.begin();
    std::move(first + static_cast<std::ptrdiff_t>(index + amount), first + static_cast<std::ptrdiff_t>(totalQuads_),
              first + static_cast<std::ptrdiff_t>(index));
    changed_.mark(index, totalQuads_);
    totalQuads_ -= amount;
    dirty_ = true;
}

void CCTextureAtlas::removeAllQuads() { totalQuads_ = 0; }

void CCTextureAtlas::fillWithEmptyQuadsFromIndex(uint64_t index, uint64_t amount) {
    checkRange(index, amount, capacity_, "fillWithEmptyQuadsFromIndex: the run must lie in the atlas");
    std::fill_n(quads_.begin() + static_cast<std::ptrdiff_t>(index), amount, ccV3F_C4B_T2F_Quad{});
    changed_.mark(index, index + amount);
}

void CCTextureAtlas::increaseTotalQuadsWith(uint64_t amount) {
    checkRange(totalQuads_, amount, capacity_, "increaseTotalQuadsWith: the count must stay within the capacity");
    totalQuads_ += amount;
}

bool CCTextureAtlas::resizeCapacity(uint64_t newCapacity) {
    if (newCapacity == capacity_) return true;
    bool grown = newCapacity <= kCCTextureAtlasMaxCapacity;
    if (grown) {
        try {
            // New quads are zeroed: a draw of more than the count must not show garbage.
            quads_.resize(newCapacity, ccV3F_C4B_T2F_Quad{});
            indices_.resize(newCapacity * 6);
        } catch (const std::bad_alloc&) {
            grown = false;
        }
        grown = grown && changed_.resize(newCapacity);
    }
    if (!grown) {
        quads_ = {};
        indices_ = {};
        capacity_ = totalQuads_ = 0;
        return false;
    }
    totalQuads_ = std::min(totalQuads_, newCapacity);
    capacity_ = newCapacity;
    fillQuadIndices(indices_.data(), capacity_);
    mapBuffers();
    dirty_ = true;
    return true;
}

// Drawing.

void CCTextureAtlas::drawQuads() { drawNumberOfQuads(totalQuads_, 0); }

void CCTextureAtlas::drawNumberOfQuads(uint64_t n) { drawNumberOfQuads(n, 0); }

void CCTextureAtlas::drawNumberOfQuads(uint64_t n, uint64_t start) {
    if (n == 0) return;
    checkRange(start, n, capacity_, "drawNumberOfQuads: the quads drawn must lie in the atlas");
    stateCacheBindTexture2D(texture_ ? texture_->name() : 0);

    // The upload covers every quad in use and every quad drawn, so a later,
    // larger draw never reads past what the buffer holds.
    const uint64_t needed = start + n;
    if (dirty_ || needed > uploadedQuads_) {
        gl().BindBuffer(GL_ARRAY_BUFFER, buffers_.vertices);
        uploadQuads(std::max(needed, totalQuads_));
        gl().BindBuffer(GL_ARRAY_BUFFER, 0);
        dirty_ = false;
    }

    drawQuadBuffers(buffers_, 3, start * 6, n * 6);
    ++drawCallCounter;
}

// While few quads changed and the buffer holds the count, sends the runs of
// changed quads into it; else orphans the old store and fills a new one in
// one call (cheaper on the drivers we meet than mapping). Every changed quad
// the buffer holds is sent, so none of them is left stale for a later draw.
void CCTextureAtlas::uploadQuads(uint64_t count) {
    ChangedQuads::Runs runs;
    const bool few = !changed_.all() && count <= uploadedQuads_ && changed_.count() * kFewChangedDivisor <= count;
    const std::size_t runCount = few ? changed_.runsBelow(uploadedQuads_, kRunJoinGap, runs) : 0;
    if (few && runCount <= ChangedQuads::kMaxRuns) {
        for (std::size_t i = 0; i < runCount; ++i) {
            gl().BufferSubData(GL_ARRAY_BUFFER, kQuadBytes * static_cast<GLintptr>(runs[i].first),
                               kQuadBytes * static_cast<GLsizeiptr>(runs[i].count), &quads_[runs[i].first]);
        }
    } else {
        gl().BufferData(GL_ARRAY_BUFFER, kQuadBytes * static_cast<GLsizeiptr>(count), quads_.data(), GL_DYNAMIC_DRAW);
        uploadedQuads_ = count;
    }
    changed_.clear();
}
