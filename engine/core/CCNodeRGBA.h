#pragma once
// CCNodeRGBA: a node with colour and opacity that can cascade them to its
// children (see CCRGBAProtocol). White, opaque, not cascading after init.

#include "engine/core/CCNode.h"
#include "engine/core/CCRGBAProtocol.h"

// The cascading rules, shared by every node that answers CCRGBAProtocol.

// What a setter modulates with: the parent's displayed value when the parent
// answers CCRGBAProtocol and cascades, else the neutral 255 / white.
uint8_t cascadedParentOpacity(const CCNode* parent);
ccColor3B cascadedParentColor(const CCNode* parent);

// real × parent / 255, computed in double and truncated; per channel for colours.
uint8_t modulatedComponent(uint8_t real, uint8_t parent);
ccColor3B modulatedColor(const ccColor3B& real, const ccColor3B& parent);

// Sends the displayed value to every child that answers CCRGBAProtocol.
void cascadeOpacityToChildren(const CCNode* node, uint8_t displayedOpacity);
void cascadeColorToChildren(const CCNode* node, const ccColor3B& displayedColor);

// A node class (CCNode or one derived from it) with colour and opacity, real
// and displayed, cascading by the rules above: what CCNodeRGBA and
// CCLayerRGBA add to their bases.
template <class Base>
class RGBACascadingNode : public Base, public CCRGBAProtocol {
public:
    uint8_t opacity() const override { return realOpacity_; }
    uint8_t displayedOpacity() const override { return displayedOpacity_; }
    void setOpacity(uint8_t opacity) override {
        displayedOpacity_ = realOpacity_ = opacity;
        if (cascadeOpacityEnabled_) updateDisplayedOpacity(cascadedParentOpacity(this->parent_));
    }
    void updateDisplayedOpacity(uint8_t parentOpacity) override {
        displayedOpacity_ = modulatedComponent(realOpacity_, parentOpacity);
        if (cascadeOpacityEnabled_) cascadeOpacityToChildren(this, displayedOpacity_);
    }

    ccColor3B color() const override { return realColor_; }
    ccColor3B displayedColor() const override { return displayedColor_; }
    void setColor(const ccColor3B& color) override {
        displayedColor_ = realColor_ = color;
        if (cascadeColorEnabled_) updateDisplayedColor(cascadedParentColor(this->parent_));
    }
    void updateDisplayedColor(const ccColor3B& parentColor) override {
        displayedColor_ = modulatedColor(realColor_, parentColor);
        if (cascadeColorEnabled_) cascadeColorToChildren(this, displayedColor_);
    }

    bool isCascadeColorEnabled() const override { return cascadeColorEnabled_; }
    void setCascadeColorEnabled(bool enabled) override { cascadeColorEnabled_ = enabled; }
    bool isCascadeOpacityEnabled() const override { return cascadeOpacityEnabled_; }
    void setCascadeOpacityEnabled(bool enabled) override { cascadeOpacityEnabled_ = enabled; }

protected:
    uint8_t displayedOpacity_ = 255;
    uint8_t realOpacity_ = 255;
    ccColor3B displayedColor_ = ccWHITE;
    ccColor3B realColor_ = ccWHITE;
    bool cascadeColorEnabled_ = false;
    bool cascadeOpacityEnabled_ = false;
};

class CCNodeRGBA : public RGBACascadingNode<CCNode> {
public:
    static CCNodeRGBA* node();

    const char* className() const override { return "CCNodeRGBA"; }
};
