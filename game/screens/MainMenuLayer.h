#pragma once
// The title screen's own layer: the background and the game's title, the play,
// leaderboard and garage buttons, two social-link buttons, the sound switch,
// and a show truck that drives back and forth over the title road in a
// physics world of the layer's own.

#include <memory>

#include "engine/core/CCLayerColor.h"
#include "game/screens/kit/BackKey.h"

class Truck;
class b2Body;
class b2World;

class mainMenuLayer : public CCLayerColor, public BackKeyScreen {
public:
    static mainMenuLayer* node();
    ~mainMenuLayer() override;
    const char* className() const override { return "mainMenuLayer"; }
    bool init() override;

    void actionPlay(Object* sender);
    // Opens the leaderboard when the service is there; otherwise only clicks.
    void actionScore(Object* sender);
    void actionShop(Object* sender);
    void actionFacebook(Object* sender);
    void actionTwitter(Object* sender);
    // The sound switch: index 0 sounds at full volume, any other silent; not saved.
    void musicButtonTapped(Object* sender);
    void actionNod(Object* sender);
    // The title is the first screen: the back key leaves the game.
    bool actionBack() override { return false; }

    void displayMainMenu();
    void showFTMenu();
    void showMusicButton();
    void initBox2dWorld();
    void createTruck();
    // Steps the world at a fixed 1/60 s, moves the sprites to their bodies
    // and turns the truck round beyond either edge of the screen.
    void tick(ccTime dt);

    Truck* truck() const { return truck_; }
    b2World* world() const { return world_.get(); }

private:
    std::unique_ptr<b2World> world_;
    b2Body* groundBody_ = nullptr;  // owned by the world
    Truck* truck_ = nullptr;        // kept by the layer's children
};
