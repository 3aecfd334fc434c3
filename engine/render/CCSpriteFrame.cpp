/*
 * Builds sprite frames: each factory creates an autoreleased frame through one of the init
 * methods, and every init method ends in initWithPixels, which stores the pixel rectangle and
 * offset and derives their point forms. The frame keeps either a texture or only a file name.
 * texture() resolves a file name through the texture cache each time it is asked. The point and
 * pixel setters keep the two forms of the rectangle and the offset consistent, so either form can
 * be set at any time.
 */
#include "engine/render/CCSpriteFrame.h"

#include <cstdio>

#include "engine/render/CCContentScale.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"

CCSpriteFrame* CCSpriteFrame::frameWithTexture(CCTexture2D* texture, CGRect rect) {
    return createAutoreleased<CCSpriteFrame>([&](CCSpriteFrame* f) { return f->initWithTexture(texture, rect); });
}

CCSpriteFrame* CCSpriteFrame::frameWithTextureFilename(const std::string& filename, CGRect rect) {
    return createAutoreleased<CCSpriteFrame>(
        [&](CCSpriteFrame* f) { return f->initWithTextureFilename(filename, rect); });
}

CCSpriteFrame* CCSpriteFrame::frameWithTexture(CCTexture2D* texture, CGRect rectInPixels, bool rotated,
                                               CGPoint offset, CGSize originalSize) {
    return createAutoreleased<CCSpriteFrame>([&](CCSpriteFrame* f) {
        return f->initWithTexture(texture, rectInPixels, rotated, offset, originalSize);
    });
}

CCSpriteFrame* CCSpriteFrame::frameWithTextureFilename(const std::string& filename, CGRect rectInPixels,
                                                       bool rotated, CGPoint offset, CGSize originalSize) {
    return createAutoreleased<CCSpriteFrame>([&](CCSpriteFrame* f) {
        return f->initWithTextureFilename(filename, rectInPixels, rotated, offset, originalSize);
    });
}

CCSpriteFrame::CCSpriteFrame() = default;
CCSpriteFrame::~CCSpriteFrame() = default;

std::string CCSpriteFrame::description() const {
    char text[512];
    std::snprintf(text, sizeof text, "<%s = %p | Texture=%s, Rect = (%.2f,%.2f,%.2f,%.2f)> rotated:%d offset=(%.2f,%.2f)",
                  className(), static_cast<const void*>(this),
                  textureFilename_ ? textureFilename_->c_str() : "(null)", rect_.origin.x, rect_.origin.y,
                  rect_.size.width, rect_.size.height, rotated_ ? 1 : 0, offsetInPixels_.x, offsetInPixels_.y);
    return text;
}

// Converts the point rectangle to pixels and takes its size as the original size. At content scale
// 2, the rectangle (10,10,20,20) becomes (20,20,40,40), the original size is 40×40 pixels, and
// initWithPixels derives 20×20 points from it.
bool CCSpriteFrame::initWithTexture(CCTexture2D* texture, CGRect rect) {
    const CGRect rectInPixels = CCRectPointsToPixels(rect);
    return initWithTexture(texture, rectInPixels, false, CGPointZero, rectInPixels.size);
}

bool CCSpriteFrame::initWithTextureFilename(const std::string& filename, CGRect rect) {
    const CGRect rectInPixels = CCRectPointsToPixels(rect);
    return initWithTextureFilename(filename, rectInPixels, false, CGPointZero, rectInPixels.size);
}

bool CCSpriteFrame::initWithTexture(CCTexture2D* texture, CGRect rectInPixels, bool rotated, CGPoint offset,
                                    CGSize originalSize) {
    // textureFilename_ is left as it was; texture() prefers a set texture over the file name.
    texture_ = texture;
    return initWithPixels(rectInPixels, rotated, offset, originalSize);
}

bool CCSpriteFrame::initWithTextureFilename(const std::string& filename, CGRect rectInPixels, bool rotated,
                                            CGPoint offset, CGSize originalSize) {
    // Clears any texture so that texture() falls back to loading the named file through the cache.
    texture_ = nullptr;
    textureFilename_ = filename;
    return initWithPixels(rectInPixels, rotated, offset, originalSize);
}

// Sets only the pixel forms directly; setRectInPixels and setOffsetInPixels derive the point
// rectangle and offset, and the point original size is derived here. It cannot fail, so every init
// returns true.
bool CCSpriteFrame::initWithPixels(CGRect rectInPixels, bool rotated, CGPoint offset, CGSize originalSize) {
    setRectInPixels(rectInPixels);
    setOffsetInPixels(offset);
    originalSizeInPixels_ = originalSize;
    originalSize_ = CCSizePixelsToPoints(originalSize);
    rotated_ = rotated;
    return true;
}

CCSpriteFrame* CCSpriteFrame::copy() const {
    // The file name is copied before initWithPixels and the texture is attached afterwards. The
    // point values of the copy are re-derived from the pixel values.
    Ref<CCSpriteFrame> copy = newObject<CCSpriteFrame>([this](CCSpriteFrame* f) {
        f->textureFilename_ = textureFilename_;
        return f->initWithPixels(rectInPixels_, rotated_, offsetInPixels_, originalSizeInPixels_);
    });
    copy->setTexture(texture_.get());
    // detach hands the single reference to the caller, who must release it.
    return copy.detach();
}

void CCSpriteFrame::setRect(CGRect rect) {
    rect_ = rect;
    rectInPixels_ = CCRectPointsToPixels(rect);
}

void CCSpriteFrame::setRectInPixels(CGRect rectInPixels) {
    rectInPixels_ = rectInPixels;
    rect_ = CCRectPixelsToPoints(rectInPixels);
}

void CCSpriteFrame::setOffset(CGPoint offset) {
    offset_ = offset;
    offsetInPixels_ = CCPointPointsToPixels(offset);
}

void CCSpriteFrame::setOffsetInPixels(CGPoint offsetInPixels) {
    offsetInPixels_ = offsetInPixels;
    offset_ = CCPointPixelsToPoints(offsetInPixels);
}

CCTexture2D* CCSpriteFrame::texture() const {
    // The file-name path keeps nothing: every call asks the cache's addImage again.
    if (texture_) return texture_.get();
    if (textureFilename_) return CCTextureCache::sharedTextureCache()->addImage(*textureFilename_);
    return nullptr;
}

void CCSpriteFrame::setTexture(CCTexture2D* texture) {
    // Assigns only when the pointer differs.
    if (texture_.get() != texture) texture_ = texture;
}
