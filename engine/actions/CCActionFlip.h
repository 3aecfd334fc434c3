#pragma once
// Instant flips of a sprite's image, horizontally (CCFlipX) or vertically
// (CCFlipY). The reverse flips back, always with the base class of the flip.

#include "engine/actions/CCActionInstant.h"

class CCFlipX : public CCActionInstant {
public:
    static CCFlipX* actionWithFlipX(bool flip);
    bool initWithFlipX(bool flip);
    const char* className() const override { return "CCFlipX"; }
    CCFlipX* copy() const override;
    void update(ccTime t) override;
    CCFiniteTimeAction* reverse() const override { return actionWithFlipX(!flipX_); }

private:
    bool flipX_ = false;
};

class CCFlipY : public CCActionInstant {
public:
    static CCFlipY* actionWithFlipY(bool flip);
    bool initWithFlipY(bool flip);
    const char* className() const override { return "CCFlipY"; }
    CCFlipY* copy() const override;
    void update(ccTime t) override;
    CCFiniteTimeAction* reverse() const override { return actionWithFlipY(!flipY_); }

private:
    bool flipY_ = false;
};
