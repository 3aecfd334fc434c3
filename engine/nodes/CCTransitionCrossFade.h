#pragma once
// CCTransitionCrossFade: draws both scenes once into render textures when it
// begins and fades the outgoing snapshot out over the incoming one. The live
// scenes are not drawn while it runs.

#include "engine/actions/CCTransitionScene.h"

class CCTransitionCrossFade : public CCTransitionScene {
public:
    static CCTransitionCrossFade* transitionWithDuration(ccTime duration, CCScene* scene);
    const char* className() const override { return "CCTransitionCrossFade"; }
    // Nothing: only the snapshots, children of this transition, are drawn.
    void draw() override;
    void onEnter() override;
    void onExit() override;
};
