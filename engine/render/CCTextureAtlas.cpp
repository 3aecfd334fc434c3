#include "engine/render/CCTextureAtlas.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/core/CCConfiguration.h"
#include "engine/core/CCDirector.h"
#include "engine/core/ccGLStateCache.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "platform/foundation/EngineException.h"
#include "platform/foundation/MainQueue.h"
#include "platform/linux/gl/GLFunctions.h"

namespace {

constexpr GLsizeiptr kQuadBytes = sizeof(ccV3F_C4B_T2F_Quad);
constexpr GLsizeiptr kQuadIndexBytes = 6 * sizeof(uint16_t);

bool hasVertexArrayObjects() { return gl().GenVertexArraysOES && gl().BindVertexArrayOES && gl().DeleteVertexArraysOES; }

}  // namespace

CCTextureAtlas* CCTextureAtlas::textureAtlasWithFile(const std::string& file, uint64_t capacity) {
    return createAutoreleased<CCTextureAtlas>([&](CCTextureAtlas* a) { return a->initWithFile(file, capacity); });
}

CCTextureAtlas* CCTextureAtlas::textureAtlasWithTexture(CCTexture2D* texture, uint64_t capacity) {
    return createAutoreleased<CCTextureAtlas>([&](CCTextureAtlas* a) { return a->initWithTexture(texture, capacity); });
}

CCTextureAtlas::CCTextureAtlas() = default;

CCTextureAtlas::~CCTextureAtlas() {
    if (buffersVBO_[0] != 0 || buffersVBO_[1] != 0) gl().DeleteBuffers(2, buffersVBO_);
    if (VAOname_ != 0) {
        // The state cache must not believe a deleted object is still bound.
        stateCacheBindVAO(0);
        gl().DeleteVertexArraysOES(1, &VAOname_);
    }
}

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
    capacity_ = capacity;
    totalQuads_ = 0;
    texture_ = texture;
    setupIndices();
    setupVBOandVAO();
    dirty_ = true;
    return true;
}

void CCTextureAtlas::setupIndices() {
    for (uint64_t i = 0; i < capacity_; ++i) {
        const auto first = static_cast<uint16_t>(i * 4);
        uint16_t* six = &indices_[i * 6];
        six[0] = first;
        six[1] = first + 1;
        six[2] = first + 2;
        six[3] = first + 3;
        six[4] = first + 2;
        six[5] = first + 1;
    }
}

void CCTextureAtlas::setupVBOandVAO() {
    // Vertex array objects cannot be shared between contexts here, so an atlas
    // made on a loader thread gets its GL objects on the main thread.
    if (!isMainThread() && !CCConfiguration::sharedConfiguration()->supportsShareableVAO()) {
        performOnMainThread([this] { makeBuffersAndVAO(); }, true);
    } else {
        makeBuffersAndVAO();
    }
}

void CCTextureAtlas::makeBuffersAndVAO() {
    gl().GenBuffers(2, buffersVBO_);
    if (hasVertexArrayObjects()) {
        gl().GenVertexArraysOES(1, &VAOname_);
        stateCacheBindVAO(VAOname_);
    }
    gl().BindBuffer(GL_ARRAY_BUFFER, buffersVBO_[0]);
    gl().BufferData(GL_ARRAY_BUFFER, kQuadBytes * static_cast<GLsizeiptr>(capacity_), quads_.data(), GL_DYNAMIC_DRAW);
    uploadedQuads_ = capacity_;
    if (VAOname_ != 0) {
        gl().EnableVertexAttribArray(kCCVertexAttrib_Position);
        gl().EnableVertexAttribArray(kCCVertexAttrib_Color);
        gl().EnableVertexAttribArray(kCCVertexAttrib_TexCoords);
        pointAttributesAtVertexBuffer();
    }
    gl().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffersVBO_[1]);
    gl().BufferData(GL_ELEMENT_ARRAY_BUFFER, kQuadIndexBytes * static_cast<GLsizeiptr>(capacity_), indices_.data(),
                    GL_STATIC_DRAW);
    if (VAOname_ != 0) stateCacheBindVAO(0);
    gl().BindBuffer(GL_ARRAY_BUFFER, 0);
    gl().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// Attribute 0 position (3 floats), 1 colour (4 normalised bytes), 2 texture
// coordinates (2 floats) in 24-byte vertices of the bound vertex buffer.
// Without a vertex array object the caller has enabled the attributes.
void CCTextureAtlas::pointAttributesAtVertexBuffer() {
    constexpr GLsizei stride = sizeof(ccV3F_C4B_T2F);
    gl().VertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride,
                             reinterpret_cast<const void*>(offsetof(ccV3F_C4B_T2F, vertices)));
    gl().VertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                             reinterpret_cast<const void*>(offsetof(ccV3F_C4B_T2F, colors)));
    gl().VertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                             reinterpret_cast<const void*>(offsetof(ccV3F_C4B_T2F, texCoords)));
}

void CCTextureAtlas::mapBuffers() {
    if (VAOname_ != 0) stateCacheBindVAO(0);
    gl().BindBuffer(GL_ARRAY_BUFFER, buffersVBO_[0]);
    gl().BufferData(GL_ARRAY_BUFFER, kQuadBytes * static_cast<GLsizeiptr>(capacity_), quads_.data(), GL_DYNAMIC_DRAW);
    gl().BindBuffer(GL_ARRAY_BUFFER, 0);
    uploadedQuads_ = capacity_;
    gl().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffersVBO_[1]);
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
    return quads_.data();
}

void CCTextureAtlas::setQuads(const ccV3F_C4B_T2F_Quad* quads) {
    if (quads && capacity_ > 0) std::copy(quads, quads + capacity_, quads_.begin());
    dirty_ = true;
}

void CCTextureAtlas::updateQuad(const ccV3F_C4B_T2F_Quad* quad, uint64_t index) {
    checkRange(index, 1, capacity_, "updateQuad: the index must be below the capacity");
    totalQuads_ = std::max(index + 1, totalQuads_);
    quads_[index] = *quad;
    dirty_ = true;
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
}

void CCTextureAtlas::moveQuadsFromIndex(uint64_t oldIndex, uint64_t newIndex) {
    checkRange(oldIndex, 0, totalQuads_, "moveQuadsFromIndex: the index must not be beyond the quads in use");
    const uint64_t amount = totalQuads_ - oldIndex;
    checkRange(newIndex, amount, capacity_, "moveQuadsFromIndex: the destination must lie in the atlas");
    std::memmove(&quads_[0] + newIndex, &quads_[0] + oldIndex, amount * sizeof(ccV3F_C4B_T2F_Quad));
}

void CCTextureAtlas::removeQuadAtIndex(uint64_t index) { removeQuadsAtIndex(index, 1); }

void CCTextureAtlas::removeQuadsAtIndex(uint64_t index, uint64_t amount) {
    checkRange(index, amount, totalQuads_, "removeQuadsAtIndex: the run must lie in the quads in use");
    const auto first = quads_.begin();
    std::move(first + static_cast<std::ptrdiff_t>(index + amount), first + static_cast<std::ptrdiff_t>(totalQuads_),
              first + static_cast<std::ptrdiff_t>(index));
    totalQuads_ -= amount;
    dirty_ = true;
}

void CCTextureAtlas::removeAllQuads() { totalQuads_ = 0; }

void CCTextureAtlas::fillWithEmptyQuadsFromIndex(uint64_t index, uint64_t amount) {
    checkRange(index, amount, capacity_, "fillWithEmptyQuadsFromIndex: the run must lie in the atlas");
    std::fill_n(quads_.begin() + static_cast<std::ptrdiff_t>(index), amount, ccV3F_C4B_T2F_Quad{});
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
    }
    if (!grown) {
        quads_ = {};
        indices_ = {};
        capacity_ = totalQuads_ = 0;
        return false;
    }
    totalQuads_ = std::min(totalQuads_, newCapacity);
    capacity_ = newCapacity;
    setupIndices();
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
        gl().BindBuffer(GL_ARRAY_BUFFER, buffersVBO_[0]);
        uploadQuads(std::max(needed, totalQuads_));
        gl().BindBuffer(GL_ARRAY_BUFFER, 0);
        dirty_ = false;
    }

    const void* firstIndex = reinterpret_cast<const void*>(start * 6 * sizeof(uint16_t));
    if (VAOname_ != 0) {
        stateCacheBindVAO(VAOname_);
        gl().DrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, firstIndex);
    } else {
        stateCacheEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
        gl().BindBuffer(GL_ARRAY_BUFFER, buffersVBO_[0]);
        pointAttributesAtVertexBuffer();
        gl().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffersVBO_[1]);
        gl().DrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, firstIndex);
        gl().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        gl().BindBuffer(GL_ARRAY_BUFFER, 0);
    }
    ++drawCallCounter;
}

// Orphans the old store and fills a new one in one call: cheaper on the
// drivers we meet than mapping, and the same bytes reach the buffer.
void CCTextureAtlas::uploadQuads(uint64_t count) {
    gl().BufferData(GL_ARRAY_BUFFER, kQuadBytes * static_cast<GLsizeiptr>(count), quads_.data(), GL_DYNAMIC_DRAW);
    uploadedQuads_ = count;
}
