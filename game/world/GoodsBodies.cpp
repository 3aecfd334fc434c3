#include "game/world/GoodsBodies.h"

#include <string>

#include "engine/actions/CCActionRotate.h"
#include "engine/actions/CCRepeat.h"
#include "game/save/GameDevice.h"
#include "game/world/Box2DSprite.h"
#include "game/world/GameRandom.h"
#include "game/world/GoodsPhysics.h"
#include "game/world/GoodsTypes.h"
#include "game/world/PhysicsConventions.h"
#include "platform/foundation/Log.h"

namespace {

Box2DSprite* loadSprite(const std::string& image) {
    Box2DSprite* sprite = Box2DSprite::spriteWithFile(image);
    if (!sprite) systemLog("Goods: the image \"%s\" cannot be loaded", image.c_str());
    return sprite;
}

// A physics sprite of the image with the tag at the point, added to the parent.
Box2DSprite* placeSprite(const std::string& image, int64_t tag, CCNode* parent, CGPoint at, int64_t z) {
    Box2DSprite* sprite = loadSprite(image);
    if (!sprite) return nullptr;
    sprite->setTag(tag);
    sprite->setPosition(at);
    if (parent) parent->addChild(sprite, z);
    return sprite;
}

}  // namespace

Box2DSprite* makeGoods(b2World& world, CCNode* parent, CGPoint at, int type) {
    if (!isGoodsType(type)) {
        systemLog("Goods: there is no goods type %d", type);
        return nullptr;
    }
    const float rotation = gameRandomDegrees();
    Box2DSprite* goods = placeSprite(goodsImage(type), goodsTag(type), parent, at, kGoodsZ);
    if (!goods) return nullptr;
    goods->setRotation(rotation);
    attachSprite(createGoodsBody(world, at, type, goods->rotation(), isTabletDevice()), goods);
    return goods;
}

Box2DSprite* makePlainGoods(b2World& world, CCNode* parent, CGPoint at) {
    Box2DSprite* goods = placeSprite(kPlainGoodsImage, kPlainGoodsTag, parent, at, kGoodsZ);
    if (!goods) return nullptr;
    attachSprite(createPlainGoodsBody(world, at, isTabletDevice()), goods);
    return goods;
}

Box2DSprite* makeReward(b2World& world, CCNode* parent, CGPoint at, int type) {
    if (!isRewardType(type)) {
        systemLog("Goods: there is no reward type %d", type);
        return nullptr;
    }
    const RewardKind& kind = rewardKind(type);
    Box2DSprite* reward = placeSprite(kind.image, kind.tag, parent, at, kRewardZ);
    if (!reward) return nullptr;
    addRewardInBox2d(world, reward);
    reward->setRotation(gameRandomDegrees());
    reward->runAction(CCRepeatForever::actionWithAction(CCRotateBy::actionWithDuration(5.0, 180)));
    return reward;
}

void addRewardInBox2d(b2World& world, Box2DSprite* reward) {
    if (!reward) return;
    const int type = reward->tag() == kBigRewardTag ? 2 : 1;
    attachSprite(createRewardBody(world, reward->position(), type, isTabletDevice()), reward);
}

Box2DSprite* makeShelf(b2World& world, CCNode* parent, double firstKeyPointY) {
    Box2DSprite* shelf = loadSprite(kShelfImage);
    if (!shelf) return nullptr;
    shelf->setPosition(shelfPlace(firstKeyPointY, isTabletDevice()));
    if (parent) parent->addChild(shelf, kShelfZ);
    attachSprite(createShelfBody(world, firstKeyPointY, isTabletDevice()), shelf);
    return shelf;
}
