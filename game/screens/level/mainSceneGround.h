#pragma once
// mainSceneGround: the level scene's background layer. It holds the parallax
// backdrop and is moved by the level's camera, never scaled. mainlayer points
// back at the level layer without owning it; the level layer clears it before
// it goes.
//
// The level layer tells it, each frame, the height on the screen below which
// its opaque terrain fill will cover everything: the backdrop is not drawn
// there (a scissor), which leaves the frame's pixels as they were.

#include "engine/core/CCLayer.h"

class mainSceneGround : public CCLayer {
public:
    static mainSceneGround* node();
    ~mainSceneGround() override;
    const char* className() const override { return "mainSceneGround"; }

    CCLayer* mainlayer() const { return mainlayer_; }
    void setMainlayer(CCLayer* level) { mainlayer_ = level; }

    // Window points from the bottom; 0 draws the whole backdrop.
    void setCoveredBelow(double height) { coveredBelow_ = height; }
    double coveredBelow() const { return coveredBelow_; }
    void visit() override;

private:
    CCLayer* mainlayer_ = nullptr;
    double coveredBelow_ = 0;
};
