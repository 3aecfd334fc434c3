#include "game/screens/level/LayerPieces.h"

#include "game/rules/LevelRules.h"
#include "game/save/GameState.h"
#include "game/screens/level/mainSceneLayer.h"
#include "game/world/GoodsCargo.h"
#include "game/world/PhysicsConventions.h"
#include "game/world/TerrainBodies.h"
#include "game/world/Truck.h"

bool LayerPieces::isGroundBody(const b2Body* body) const { return layer_.rules()->terrain().isGround(body); }

b2Body* LayerPieces::wallBody() const { return layer_.rules()->terrain().wall(); }

float LayerPieces::groundMaxX() const { return layer_.groundMaxX(); }

int64_t LayerPieces::tagOf(b2Body* body) const {
    const Box2DSprite* sprite = spriteOf(body);
    return sprite ? sprite->tag() : -1;
}

CGPoint LayerPieces::truckPosition() const { return layer_.truck()->position(); }

bool LayerPieces::truckDestroyed() const { return layer_.truck()->bodies().wrecked(); }

b2Body* LayerPieces::truckBody(TruckPart part) const {
    const TruckBodies& truck = layer_.truck()->bodies();
    switch (part) {
        case TruckPart::LeftWheel:
            return truck.leftWheel();
        case TruckPart::RightWheel:
            return truck.rightWheel();
        case TruckPart::Chassis:
            break;
    }
    return truck.chassis();
}

void LayerPieces::setTruckMotorSpeed(float speed) { layer_.truck()->bodies().setMotorSpeed(speed); }

void LayerPieces::stopTruck() { layer_.truck()->bodies().stop(); }

int32_t LayerPieces::goodsCount() const { return goods_.totalgoods(); }

CGPoint LayerPieces::goodsPosition(int32_t goods) const { return goods_.goods(goods)->position(); }

b2Body* LayerPieces::goodsBody(int32_t goods) const { return goods_.goods(goods)->body(); }

int32_t LayerPieces::goodsOfBody(const b2Body* body) const {
    for (int32_t i = 0; i < goods_.totalgoods(); ++i)
        if (goods_.goods(i)->body() == body) return i;
    return -1;
}

bool LayerPieces::goodsLost(int32_t goods) const { return goods_.goods(goods)->para1() != 0; }

void LayerPieces::loseGoods(int32_t goods) {
    goods_.goods(goods)->setPara1(1);
    goods_.losePresent();
}

void GameStateSavedGame::incCoins(int32_t coins) { GameState::sharedInstance()->incCoins(coins); }

int32_t GameStateSavedGame::decCoins(int32_t coins) { return GameState::sharedInstance()->decCoins(coins); }

void GameStateSavedGame::recordLevelPassed(int32_t level, int32_t score) {
    GameState::sharedInstance()->recordLevelPassed(level, score);
}
