#pragma once
// CCLayerGradient: a colour layer whose colour fades from a start colour (the
// layer's own colour) to an end colour along a direction, each with its own
// opacity, both scaled by the layer's opacity. With compressed interpolation
// (the default) a diagonal direction still reaches the full start and end
// colours at the corners.

#include "engine/core/CCLayerColor.h"

class CCLayerGradient : public CCLayerColor {
public:
    // Along (0, -1): the start colour at the top, the end colour at the bottom.
    static CCLayerGradient* layerWithColor(const ccColor4B& start, const ccColor4B& end);
    static CCLayerGradient* layerWithColor(const ccColor4B& start, const ccColor4B& end, CGPoint vector);
    static CCLayerGradient* node();

    // Opaque black to opaque black.
    bool init() override;
    using CCLayerColor::initWithColor;
    virtual bool initWithColor(const ccColor4B& start, const ccColor4B& end);
    virtual bool initWithColor(const ccColor4B& start, const ccColor4B& end, CGPoint vector);
    const char* className() const override { return "CCLayerGradient"; }

    void updateColor() override;

    ccColor3B startColor() const { return realColor_; }
    void setStartColor(const ccColor3B& color) { setColor(color); }
    ccColor3B endColor() const { return endColor_; }
    void setEndColor(const ccColor3B& color);
    uint8_t startOpacity() const { return startOpacity_; }
    void setStartOpacity(uint8_t opacity);
    uint8_t endOpacity() const { return endOpacity_; }
    void setEndOpacity(uint8_t opacity);
    // The direction from the start colour to the end colour.
    CGPoint vector() const { return vector_; }
    void setVector(CGPoint vector);
    bool compressedInterpolation() const { return compressedInterpolation_; }
    void setCompressedInterpolation(bool compressed);

private:
    ccColor3B endColor_;
    uint8_t startOpacity_ = 0;
    uint8_t endOpacity_ = 0;
    CGPoint vector_;
    bool compressedInterpolation_ = false;
};
