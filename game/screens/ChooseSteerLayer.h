#pragma once
// The steering choice before the first level of a visit to the level list:
// tilt steering (screen halves for the pedals) or four on-screen buttons.

#include "engine/core/CCLayerColor.h"

class CCScene;

class ChooseSteerLayer : public CCLayerColor {
public:
    // A new scene holding a new choice.
    static CCScene* scene();
    static ChooseSteerLayer* node();
    ~ChooseSteerLayer() override;
    const char* className() const override { return "ChooseSteerLayer"; }
    bool init() override;

    void actionTilt(Object* sender);
    void actionTouch(Object* sender);

private:
    void choose(bool buttonSteer);
};
