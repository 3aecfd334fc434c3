#pragma once
// The level layer's terrain and truck as its rules see them: the bodies,
// the sprites' places and tags.

#include "game/rules/LevelPorts.h"

class mainSceneLayer;

class LayerPieces : public LevelPieces {
public:
    explicit LayerPieces(const mainSceneLayer& layer) : layer_(layer) {}

    bool isGroundBody(const b2Body* body) const override;
    b2Body* wallBody() const override;
    float groundMaxX() const override;
    int64_t tagOf(b2Body* body) const override;

    CGPoint truckPosition() const override;
    bool truckDestroyed() const override;
    b2Body* truckBody(TruckPart part) const override;
    void setTruckMotorSpeed(float speed) override;
    void stopTruck() override;

private:
    const mainSceneLayer& layer_;
};

// The saved game of the game's state.
class GameStateSavedGame : public SavedGamePort {
public:
    void incCoins(int32_t coins) override;
    int32_t decCoins(int32_t coins) override;
    void recordLevelPassed(int32_t level, int32_t score) override;
};
