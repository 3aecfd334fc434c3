#pragma once
// Colour and opacity of a node, with real and displayed values.
//
// The real values are what was set; the displayed values are the real values
// modulated by the parent's displayed values (real × parent / 255, truncated)
// when cascading is on, and pushed down to children that answer this
// interface. Nodes answer it by deriving from it; callers test with dynamic_cast.

#include <cstdint>

#include "engine/core/ccTypes.h"

class CCRGBAProtocol {
public:
    virtual ~CCRGBAProtocol() = default;

    virtual uint8_t opacity() const = 0;
    virtual uint8_t displayedOpacity() const = 0;
    virtual void setOpacity(uint8_t opacity) = 0;
    virtual void updateDisplayedOpacity(uint8_t parentOpacity) = 0;

    virtual ccColor3B color() const = 0;
    virtual ccColor3B displayedColor() const = 0;
    virtual void setColor(const ccColor3B& color) = 0;
    virtual void updateDisplayedColor(const ccColor3B& parentColor) = 0;

    virtual bool isCascadeColorEnabled() const = 0;
    virtual void setCascadeColorEnabled(bool enabled) = 0;
    virtual bool isCascadeOpacityEnabled() const = 0;
    virtual void setCascadeOpacityEnabled(bool enabled) = 0;
};
