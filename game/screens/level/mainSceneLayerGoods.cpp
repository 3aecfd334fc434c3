// The level layer's goods and rewards: the rules' goods queue drops one goods
// onto the shelf a clock tick, and the layer dresses each goods, reward and
// the shelf the rules make in its sprite.

#include "engine/render/CCTextureCache.h"
#include "game/rules/LevelBuild.h"
#include "game/rules/LevelRules.h"
#include "game/screens/level/mainSceneLayer.h"
#include "game/world/Box2DSprite.h"
#include "game/world/GoodsBodies.h"
#include "game/world/GoodsQueue.h"
#include "game/world/GoodsRecord.h"
#include "game/world/GoodsTypes.h"

void mainSceneLayer::addGoodsRand(int32_t count) { rules_->level().queueRandomGoods(count); }

void mainSceneLayer::addGoods(CGPoint, int32_t type) { rules_->level().queueGoods(type); }

const GoodsQueue& mainSceneLayer::todoGoods() const { return rules_->level().todoGoods(); }

Box2DSprite* mainSceneLayer::dressGoods(int32_t goods, CGPoint at, float rotation) {
    if (goods < 0) return nullptr;
    const GoodsRecord& record = rules_->goods();
    return ::dressGoods(this, record.body(goods), record.type(goods), at, rotation);
}

void mainSceneLayer::createGoods() {
    LevelBuild& level = rules_->level();
    const CGPoint at = level.goodsDropPoint();
    const MadeGoods made = level.dropNextGoods();
    dressGoods(made.index, at, made.rotation);
}

Box2DSprite* mainSceneLayer::addGoodsEx(CGPoint point, int32_t type) {
    const MadeGoods made = rules_->level().addGoods(point, type);
    return dressGoods(made.index, point, made.rotation);
}

Box2DSprite* mainSceneLayer::addGoods(CGPoint point) {
    const MadeGoods made = rules_->level().addPlainGoods(point);
    return dressGoods(made.index, point, made.rotation);
}

// The images of the goods the queue will drop, loaded while the level is
// built, so that no frame of the drive decodes and uploads one.
void mainSceneLayer::preloadGoodsImages() {
    const GoodsQueue& queue = todoGoods();
    for (int32_t i = 0; i < queue.todoGoodsCount(); ++i)
        CCTextureCache::sharedTextureCache()->addImage(goodsImage(queue.type(i)));
}

void mainSceneLayer::createShelf() {
    const LevelBuild& level = rules_->level();
    shelf_ = ::dressShelf(this, level.shelf(), level.shelfPlace());
}

Box2DSprite* mainSceneLayer::addReward(CGPoint point, int32_t type) {
    const PlacedObject reward = rules_->level().addReward(point, type);
    return reward.reward ? ::dressReward(this, reward.reward, type, point, reward.rotation) : nullptr;
}

void mainSceneLayer::addRewardInBox2d(Box2DSprite* reward) { ::addRewardInBox2d(*world(), reward); }
