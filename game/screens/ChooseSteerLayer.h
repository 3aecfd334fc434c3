#pragma once
// The steering choice before the first level of a visit to the level list:
// tilt steering (screen halves for the pedals) or four on-screen buttons.

#include "engine/core/CCLayerColor.h"
#include "game/screens/kit/BackKey.h"

class CCScene;

class ChooseSteerLayer : public CCLayerColor, public BackKeyScreen {
public:
    // A new scene holding a new choice.
    static CCScene* scene();
    static ChooseSteerLayer* node();
    ~ChooseSteerLayer() override;
    const char* className() const override { return "ChooseSteerLayer"; }
    bool init() override;

    void actionTilt(Object* sender);
    void actionTouch(Object* sender);
    // The back key returns to the level list without a choice.
    bool actionBack() override;

private:
    void choose(bool buttonSteer);
};
