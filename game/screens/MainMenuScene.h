#pragma once
// The title scene: the title layer with the cross-promotion panel over it.

#include "engine/core/CCScene.h"

class adLayer;
class mainMenuLayer;

class mainMenuScene : public CCScene {
public:
    static mainMenuScene* node();
    const char* className() const override { return "mainMenuScene"; }
    bool init() override;

    mainMenuLayer* layer() const { return layer_; }
    adLayer* panel() const { return panel_; }

private:
    // Both are the scene's children.
    mainMenuLayer* layer_ = nullptr;
    adLayer* panel_ = nullptr;
};
