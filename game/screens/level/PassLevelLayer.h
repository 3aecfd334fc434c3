#pragma once
// The level-end screen over a level that passed or failed: the outcome's
// notice, up to three stars for a pass and a column of buttons that rises
// from below (the next level or the title, a retry, the garage, the level
// list, and a rewarded video when one is ready, else "Share"). Opening it
// switches to the menu music, reports the sum of all level scores to the
// leaderboard, counts an event for the rating prompt and shows the banner
// and an interstitial. The level runs on under it.

#include "engine/core/CCLayerColor.h"
#include "game/screens/kit/BackKey.h"

class CCMenu;
class ZoomButton;

class PassLevelLayer : public CCLayerColor, public BackKeyScreen {
public:
    static PassLevelLayer* node();
    ~PassLevelLayer() override;
    const char* className() const override { return "PassLevelLayer"; }
    bool init() override;

    void setupMenu();
    void showNotice();
    void showStars();

    // "Continue" into the next level (or the level list at a closed chapter),
    // or "Menu" to the title after a fail or the last level.
    void actionFirst(Object* sender);
    // "Retry": the same level from its start.
    void actionSecond(Object* sender);
    // "Garage".
    void actionThird(Object* sender);
    // "Choose Level".
    void actionForth(Object* sender);
    // "Share": the game's store link goes to the clipboard.
    void actionFive(Object* sender);
    // Shows the rewarded video and hides its button; the application pays
    // for a completed video.
    void actionSix(Object* sender);

    // The back key leaves for the level list.
    bool actionBack() override;

    // The rewarded-video button, while it is offered (the menu keeps it).
    ZoomButton* sixBtn() const { return sixBtn_; }
    CCMenu* buttons() const { return buttons_; }

private:
    ZoomButton* sixBtn_ = nullptr;
    CCMenu* buttons_ = nullptr;  // a child
};
