#pragma once
// CCLayerColor: a layer that draws a rectangle of its content size in its
// colour and opacity, blended with its blend function (source alpha, one minus
// source alpha by default). The four corners are kept in the order bottom
// left, bottom right, top left, top right (a triangle strip), each with its
// own colour; the colours are recomputed only when colour or opacity change.

#include "engine/core/CCBlendProtocol.h"
#include "engine/core/CCLayerRGBA.h"

class CCLayerColor : public CCLayerRGBA, public CCBlendProtocol {
public:
    static CCLayerColor* layerWithColor(const ccColor4B& color, float width, float height);
    // The size of the window.
    static CCLayerColor* layerWithColor(const ccColor4B& color);
    static CCLayerColor* node();

    // Transparent black, the size of the window.
    bool init() override;
    virtual bool initWithColor(const ccColor4B& color, float width, float height);
    virtual bool initWithColor(const ccColor4B& color);
    const char* className() const override { return "CCLayerColor"; }

    void setContentSize(CGSize size) override;
    virtual void changeWidth(float width, float height);
    virtual void changeWidth(float width);
    virtual void changeHeight(float height);

    // Every corner gets the displayed colour and opacity.
    virtual void updateColor();
    void draw() override;

    void setColor(const ccColor3B& color) override;
    void setOpacity(uint8_t opacity) override;
    ccBlendFunc blendFunc() const override { return blendFunc_; }
    void setBlendFunc(const ccBlendFunc& blendFunc) override { blendFunc_ = blendFunc; }

    const ccVertex2F* squareVertices() const { return squareVertices_; }
    const ccColor4F* squareColors() const { return squareColors_; }

protected:
    ccVertex2F squareVertices_[4];
    ccColor4F squareColors_[4];
    ccBlendFunc blendFunc_;
};
