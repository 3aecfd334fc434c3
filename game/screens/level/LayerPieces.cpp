/*
 * Adapts the level layer and the game state to the rules' ports. LayerPieces forwards each query
 * or command to the layer's terrain, its truck or the truck's bodies. GameStateSavedGame forwards
 * coin and level results to the shared GameState. The layer is held by reference, so it must
 * outlive its LayerPieces.
 */
#include "game/screens/level/LayerPieces.h"

#include "game/rules/LevelRules.h"
#include "game/save/GameState.h"
#include "game/screens/level/mainSceneLayer.h"
#include "game/world/Box2DSprite.h"
#include "game/world/PhysicsConventions.h"
#include "game/world/TerrainBodies.h"
#include "game/world/Truck.h"

bool LayerPieces::isGroundBody(const b2Body* body) const { return layer_.rules()->terrain().isGround(body); }

b2Body* LayerPieces::wallBody() const { return layer_.rules()->terrain().wall(); }

float LayerPieces::groundMaxX() const { return layer_.groundMaxX(); }

// A body with no sprite answers -1.
int64_t LayerPieces::tagOf(b2Body* body) const {
    const Box2DSprite* sprite = spriteOf(body);
    return sprite ? sprite->tag() : -1;
}

CGPoint LayerPieces::truckPosition() const { return layer_.truck()->position(); }

bool LayerPieces::truckDestroyed() const { return layer_.truck()->bodies().wrecked(); }

// Chassis, and any value outside the named cases, falls through to the chassis.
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

void GameStateSavedGame::incCoins(int32_t coins) { GameState::sharedInstance()->incCoins(coins); }

int32_t GameStateSavedGame::decCoins(int32_t coins) { return GameState::sharedInstance()->decCoins(coins); }

void GameStateSavedGame::recordLevelPassed(int32_t level, int32_t score) {
    GameState::sharedInstance()->recordLevelPassed(level, score);
}
