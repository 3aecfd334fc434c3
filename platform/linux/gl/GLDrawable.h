#pragma once
// The surface a view draws into. Its pixel size is the view's size in points
// times the view's content scale; a GL context allocates a renderbuffer's
// storage from it and presents that renderbuffer to the screen (or, headless,
// keeps it for screenshots).

#include <string>

#include "platform/foundation/Geometry.h"

// Colour formats of a drawable.
extern const char* const kEAGLColorFormatRGB565;
extern const char* const kEAGLColorFormatRGBA8;

class GLDrawable {
public:
    CGSize boundsSize() const { return boundsSize_; }
    void setBoundsSize(CGSize size) { boundsSize_ = size; }
    double contentsScale() const { return contentsScale_; }
    void setContentsScale(double scale) { contentsScale_ = scale; }

    // Pixel size: the bounds times the scale, rounded to whole pixels.
    int pixelWidth() const;
    int pixelHeight() const;

    // Drawable properties: the colour format asked for (the storage is 8 bits
    // a channel on every format here) and whether contents survive a present
    // (retained backing).
    const std::string& colorFormat() const { return colorFormat_; }
    void setColorFormat(std::string format) { colorFormat_ = std::move(format); }
    bool retainedBacking() const { return retainedBacking_; }
    void setRetainedBacking(bool retained) { retainedBacking_ = retained; }
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }

private:
    CGSize boundsSize_;
    double contentsScale_ = 1;
    std::string colorFormat_ = kEAGLColorFormatRGBA8;
    bool retainedBacking_ = false;
    bool opaque_ = false;
};
