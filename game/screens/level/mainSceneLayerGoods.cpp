// The level layer's goods and rewards: the goods queue that drops onto the
// shelf one a clock tick, the goods made so far, and the rewards the terrain
// places.

#include "engine/render/CCSprite.h"
#include "game/rules/LevelRules.h"
#include "game/screens/level/mainSceneLayer.h"
#include "game/services/GameManager.h"
#include "game/world/Box2DSprite.h"
#include "game/world/GoodsBodies.h"
#include "game/world/GoodsCargo.h"
#include "game/world/LevelPhysics.h"

void mainSceneLayer::addGoodsRand(int32_t count) { ::addGoodsRand(todoGoods_, count, GameManager::sharedGameManager()->level()); }

void mainSceneLayer::addGoods(CGPoint, int32_t type) { todoGoods_.addGoods(type); }

void mainSceneLayer::createGoods() { ::createGoods(todoGoods_, rules_->goods(), *world(), this, shelf_); }

Box2DSprite* mainSceneLayer::addGoodsEx(CGPoint point, int32_t type) {
    return ::addGoodsEx(rules_->goods(), *world(), this, point, type);
}

Box2DSprite* mainSceneLayer::addGoods(CGPoint point) { return addPlainGoods(rules_->goods(), *world(), this, point); }

void mainSceneLayer::createShelf() {
    const double firstY = hillKeyPoints().empty() ? 0 : hillKeyPoints()[0].y;
    shelf_ = makeShelf(*world(), this, firstY);
}

Box2DSprite* mainSceneLayer::addReward(CGPoint point, int32_t type) { return makeReward(*world(), this, point, type); }

void mainSceneLayer::addRewardInBox2d(Box2DSprite* reward) { ::addRewardInBox2d(*world(), reward); }
