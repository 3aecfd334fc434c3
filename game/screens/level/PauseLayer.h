#pragma once
// The pause screen over a paused level: "paused" and five buttons that resume
// the level, restart it, or leave for the garage, the title or the level list.
// It holds the level layer it resumes without owning it: both live in the same
// scene, and the screen goes before the level does.

#include "engine/core/CCLayerColor.h"
#include "game/screens/kit/BackKey.h"

class CCMenu;
class mainSceneLayer;

class PauseLayer : public CCLayerColor, public BackKeyScreen {
public:
    static PauseLayer* node();
    ~PauseLayer() override;
    const char* className() const override { return "PauseLayer"; }
    bool init() override;

    void setupAll();
    // "Resume": the level runs on, its HUD shows again and the screen goes.
    void resumeGame(Object* sender);
    // "Restart": the same level from its start, in a new level scene.
    void restartGame(Object* sender);
    void actionGarage(Object* sender);
    void actionMenu(Object* sender);
    void chooseLevel(Object* sender);

    // The back key resumes the level.
    bool actionBack() override;

    mainSceneLayer* mainlayer() const { return mainlayer_; }
    void setMainlayer(mainSceneLayer* level) { mainlayer_ = level; }
    CCMenu* buttons() const { return buttons_; }

private:
    mainSceneLayer* mainlayer_ = nullptr;
    CCMenu* buttons_ = nullptr;  // a child
};
