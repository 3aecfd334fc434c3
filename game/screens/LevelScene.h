#pragma once
// The level list's scene, built anew from the saved game state at each opening.

#include "engine/core/CCScene.h"

class levelLayer;

class levelScene : public CCScene {
public:
    static levelScene* node();
    const char* className() const override { return "levelScene"; }
    bool init() override;
    levelLayer* layer() const { return layer_; }

private:
    levelLayer* layer_ = nullptr;  // the scene's child
};
