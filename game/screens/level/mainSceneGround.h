#pragma once
// mainSceneGround: the level scene's background layer. It holds the parallax
// backdrop and is moved by the level's camera, never scaled. mainlayer points
// back at the level layer without owning it; the level layer clears it before
// it goes.

#include "engine/core/CCLayer.h"

class mainSceneGround : public CCLayer {
public:
    static mainSceneGround* node();
    ~mainSceneGround() override;
    const char* className() const override { return "mainSceneGround"; }

    CCLayer* mainlayer() const { return mainlayer_; }
    void setMainlayer(CCLayer* level) { mainlayer_ = level; }

private:
    CCLayer* mainlayer_ = nullptr;
};
