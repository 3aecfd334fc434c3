#pragma once
// CCLayerRGBA: a layer with colour and opacity, real and displayed, that can
// cascade them to its children exactly as CCNodeRGBA does. White, opaque, not
// cascading after init.

#include "engine/core/CCLayer.h"
#include "engine/core/CCRGBAProtocol.h"

class CCLayerRGBA : public CCLayer, public CCRGBAProtocol {
public:
    static CCLayerRGBA* node();

    const char* className() const override { return "CCLayerRGBA"; }

    uint8_t opacity() const override { return realOpacity_; }
    uint8_t displayedOpacity() const override { return displayedOpacity_; }
    void setOpacity(uint8_t opacity) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;

    ccColor3B color() const override { return realColor_; }
    ccColor3B displayedColor() const override { return displayedColor_; }
    void setColor(const ccColor3B& color) override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;

    bool isCascadeColorEnabled() const override { return cascadeColorEnabled_; }
    void setCascadeColorEnabled(bool enabled) override { cascadeColorEnabled_ = enabled; }
    bool isCascadeOpacityEnabled() const override { return cascadeOpacityEnabled_; }
    void setCascadeOpacityEnabled(bool enabled) override { cascadeOpacityEnabled_ = enabled; }

protected:
    uint8_t displayedOpacity_ = 255;
    uint8_t realOpacity_ = 255;
    ccColor3B displayedColor_ = ccWHITE;
    ccColor3B realColor_ = ccWHITE;
    bool cascadeOpacityEnabled_ = false;
    bool cascadeColorEnabled_ = false;
};
