#pragma once
// CCTransitionFade: covers the screen with a colour layer that fades in over
// half the duration, swaps the scenes while the screen is covered, and fades
// the layer out again over the other half.

#include <cstdint>

#include "engine/actions/CCTransitionScene.h"
#include "engine/core/ccTypes.h"

// The tag of the colour layer the fade transitions add at z 2 (0xFADEFADE,
// zero-extended).
inline constexpr int64_t kSceneFade = 0xFADEFADE;

class CCTransitionFade : public CCTransitionScene {
public:
    // Black.
    static CCTransitionFade* transitionWithDuration(ccTime duration, CCScene* scene);
    static CCTransitionFade* transitionWithDuration(ccTime duration, CCScene* scene, const ccColor3B& color);

    bool initWithDuration(ccTime duration, CCScene* scene) override;
    bool initWithDuration(ccTime duration, CCScene* scene, const ccColor3B& color);
    const char* className() const override { return "CCTransitionFade"; }
    void onEnter() override;
    void onExit() override;

    // Red, green and blue of the fade; the alpha byte stays 0.
    ccColor4B color() const { return color_; }

private:
    ccColor4B color_;
};
