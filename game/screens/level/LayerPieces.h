#pragma once
// The level layer's terrain, truck and goods as its rules see them: the
// bodies, the sprites' places and tags, the goods' lost marks.

#include "game/rules/LevelPorts.h"

class GoodsRecord;
class mainSceneLayer;

class LayerPieces : public LevelPieces {
public:
    LayerPieces(const mainSceneLayer& layer, GoodsRecord& goods) : layer_(layer), goods_(goods) {}

    bool isGroundBody(const b2Body* body) const override;
    b2Body* wallBody() const override;
    float groundMaxX() const override;
    int64_t tagOf(b2Body* body) const override;

    CGPoint truckPosition() const override;
    bool truckDestroyed() const override;
    b2Body* truckBody(TruckPart part) const override;
    void setTruckMotorSpeed(float speed) override;
    void stopTruck() override;

    int32_t goodsCount() const override;
    CGPoint goodsPosition(int32_t goods) const override;
    b2Body* goodsBody(int32_t goods) const override;
    int32_t goodsOfBody(const b2Body* body) const override;
    bool goodsLost(int32_t goods) const override;
    void loseGoods(int32_t goods) override;

private:
    const mainSceneLayer& layer_;
    GoodsRecord& goods_;
};

// The saved game of the game's state.
class GameStateSavedGame : public SavedGamePort {
public:
    void incCoins(int32_t coins) override;
    int32_t decCoins(int32_t coins) override;
    void recordLevelPassed(int32_t level, int32_t score) override;
};
