#pragma once
// CCSpriteFrame: one rectangle of a texture with how it was trimmed (the
// offset of the trimmed rectangle's centre from the untrimmed image's centre
// and the untrimmed size) and whether it is stored turned by 90 degrees. A
// frame holds either a texture or the name of the texture's file, which is
// loaded through the texture cache when the texture is asked for.
//
// Every value exists in points and in pixels (points × content scale factor);
// setting one form derives the other, except for the original size.

#include <optional>
#include <string>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Ref.h"

class CCTexture2D;

class CCSpriteFrame : public Object {
public:
    static CCSpriteFrame* frameWithTexture(CCTexture2D* texture, CGRect rect);
    static CCSpriteFrame* frameWithTextureFilename(const std::string& filename, CGRect rect);
    static CCSpriteFrame* frameWithTexture(CCTexture2D* texture, CGRect rectInPixels, bool rotated, CGPoint offset,
                                           CGSize originalSize);
    static CCSpriteFrame* frameWithTextureFilename(const std::string& filename, CGRect rectInPixels, bool rotated,
                                                   CGPoint offset, CGSize originalSize);

    CCSpriteFrame();
    ~CCSpriteFrame() override;
    const char* className() const override { return "CCSpriteFrame"; }
    // "<CCSpriteFrame = 0x.. | Texture=name, Rect = (x,y,w,h)> rotated:0 offset=(x,y)"
    std::string description() const override;

    // Rectangle in points; not rotated, no offset, original size = the rectangle's.
    bool initWithTexture(CCTexture2D* texture, CGRect rect);
    bool initWithTextureFilename(const std::string& filename, CGRect rect);
    // Every value in pixels.
    bool initWithTexture(CCTexture2D* texture, CGRect rectInPixels, bool rotated, CGPoint offset, CGSize originalSize);
    bool initWithTextureFilename(const std::string& filename, CGRect rectInPixels, bool rotated, CGPoint offset,
                                 CGSize originalSize);

    // A new frame (owned by the caller) with the same values and texture.
    CCSpriteFrame* copy() const;

    CGRect rect() const { return rect_; }
    void setRect(CGRect rect);
    CGRect rectInPixels() const { return rectInPixels_; }
    void setRectInPixels(CGRect rectInPixels);
    bool rotated() const { return rotated_; }
    void setRotated(bool rotated) { rotated_ = rotated; }
    CGPoint offset() const { return offset_; }
    void setOffset(CGPoint offset);
    CGPoint offsetInPixels() const { return offsetInPixels_; }
    void setOffsetInPixels(CGPoint offsetInPixels);
    CGSize originalSize() const { return originalSize_; }
    void setOriginalSize(CGSize size) { originalSize_ = size; }
    CGSize originalSizeInPixels() const { return originalSizeInPixels_; }
    void setOriginalSizeInPixels(CGSize size) { originalSizeInPixels_ = size; }
    // The texture when set; otherwise the texture cache's texture of the file
    // name (not kept by the frame); otherwise nothing.
    CCTexture2D* texture() const;
    void setTexture(CCTexture2D* texture);
    const std::optional<std::string>& textureFilename() const { return textureFilename_; }

private:
    bool initWithPixels(CGRect rectInPixels, bool rotated, CGPoint offset, CGSize originalSize);

    CGRect rect_;
    CGRect rectInPixels_;
    bool rotated_ = false;
    CGPoint offset_;
    CGPoint offsetInPixels_;
    CGSize originalSize_;
    CGSize originalSizeInPixels_;
    Ref<CCTexture2D> texture_;
    std::optional<std::string> textureFilename_;
};
