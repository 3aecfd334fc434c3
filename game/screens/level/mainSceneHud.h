#pragma once
// mainSceneHud: the top layer of the level scene. Four information boards
// (level, coins, cargo, seconds left) and the pause button along the top, the
// route's miniature with a truck marker at the bottom, short-lived pop-ups
// (coins won or lost, "Time out!"), the gas and brake notices of tilt steering
// on level 1, and the four held control buttons of button steering, which the
// level polls. It opens the pause and level-end screens over itself.
//
// The level layer drives it and is read back through mainlayer, which the
// HUD does not own: the level layer clears it before it goes.

#include <cstdint>
#include <string>

#include "engine/core/CCLayer.h"

class CCSprite;
class HoldableButton;
class ZoomButton;
class mainSceneLayer;

class mainSceneHud : public CCLayer {
public:
    static mainSceneHud* node();
    ~mainSceneHud() override;
    const char* className() const override { return "mainSceneHud"; }

    bool init() override;

    mainSceneLayer* mainlayer() const { return mainlayer_; }
    void setMainlayer(mainSceneLayer* level) { mainlayer_ = level; }

    // The clock's texts: goods on board over goods needed, the seconds left,
    // and the saved coin balance; the score is not shown.
    void setInfo(int32_t onBoard, int32_t needed, int32_t seconds, int32_t score);
    // Moves the truck marker along the route; 0 is the route's start, 1 its
    // end, and neither end holds it back.
    void setWay(float progress);
    // A pop-up of a change of coins at a point of the window, kept off the
    // right edge; it grows and fades for 2 s.
    void ChangeCoins(CGPoint position, int32_t count);
    // "Time out!" in the middle, growing and fading for 3 s.
    void showTimeOut();
    // Fades the gas and brake notices out, once.
    void hideGasBrake();
    // Shows or hides the boards, the pause button and the control buttons' skins.
    void enableButtons(bool shown);
    // The level-end screen over the hidden boards; the level runs on under it.
    void showPassLayer();
    // Pauses the running level and opens the pause screen over the hidden
    // boards; nothing while paused or after the level ended.
    void actionPause(Object* sender = nullptr);
    // The boards' button action: nothing.
    void actionNod(Object* sender);

    // The control buttons of button steering; nothing in tilt steering.
    HoldableButton* accelButton() const { return accelButton_; }
    HoldableButton* brakeButton() const { return brakeButton_; }
    HoldableButton* tiltLButton() const { return tiltLButton_; }
    HoldableButton* tiltRButton() const { return tiltRButton_; }

    ZoomButton* levelBtn() const { return levelBtn_; }
    ZoomButton* coinsBtn() const { return coinsBtn_; }
    ZoomButton* cargoBtn() const { return cargoBtn_; }
    ZoomButton* clockBtn() const { return clockBtn_; }
    ZoomButton* pauseBtn() const { return pauseBtn_; }
    CCSprite* board() const { return board_; }
    CCSprite* smalltruck() const { return smalltruck_; }
    CCSprite* gasImg() const { return gasImg_; }
    CCSprite* brakeImg() const { return brakeImg_; }

    // The route line, over the route board and under everything else.
    void draw() override;

private:
    void showPause();
    void showInfo();
    void showWay();
    void showGasBrake();
    void initControlButtons();
    ZoomButton* addInfoBoard(const std::string& text, double xFraction, const char* icon);
    HoldableButton* addControlButton(const char* image, bool rightSide, double heightsUp);

    // Every element is a child (or grandchild) of the HUD; these only point at them.
    mainSceneLayer* mainlayer_ = nullptr;
    ZoomButton* levelBtn_ = nullptr;
    ZoomButton* coinsBtn_ = nullptr;
    ZoomButton* cargoBtn_ = nullptr;
    ZoomButton* clockBtn_ = nullptr;
    ZoomButton* pauseBtn_ = nullptr;
    CCSprite* board_ = nullptr;
    CCSprite* smalltruck_ = nullptr;
    float routeWidth_ = 0;  // the truck's way along the board, set with the board
    HoldableButton* accelButton_ = nullptr;
    HoldableButton* brakeButton_ = nullptr;
    HoldableButton* tiltLButton_ = nullptr;
    HoldableButton* tiltRButton_ = nullptr;
    CCSprite* gasImg_ = nullptr;
    CCSprite* brakeImg_ = nullptr;
};
