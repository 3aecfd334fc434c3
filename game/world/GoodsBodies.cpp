/*
 * Makes the physics sprites for goods, rewards and the shelf. Each sprite is loaded, tagged,
 * placed and added to the parent, then a body made by GoodsPhysics for the same point and device
 * size is attached to carry it. The make functions build both halves and draw turns from the
 * game's random source. The dress functions put a sprite on a body made elsewhere. When an image
 * fails, the make functions return nothing before any body is made; when the body is null, the
 * sprite is still returned, unattached.
 */
#include "game/world/GoodsBodies.h"

#include <string>

#include "engine/actions/CCActionRotate.h"
#include "engine/actions/CCRepeat.h"
#include "game/save/GameDevice.h"
#include "game/world/Box2DSprite.h"
#include "game/world/GameRandom.h"
#include "game/world/GoodsPhysics.h"
#include "game/world/GoodsRecord.h"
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

Box2DSprite* goodsSprite(CCNode* parent, int type, CGPoint at, float rotation) {
    // Plain goods take a fixed image and tag and are never turned; the rotation argument is
    // ignored for them.
    if (type == kPlainGoodsType) return placeSprite(kPlainGoodsImage, kPlainGoodsTag, parent, at, kGoodsZ);
    Box2DSprite* goods = placeSprite(goodsImage(type), goodsTag(type), parent, at, kGoodsZ);
    // Only the sprite is turned here. makeGoods hands the body the sprite's rotation as read back,
    // so body and sprite agree.
    if (goods) goods->setRotation(rotation);
    return goods;
}

Box2DSprite* rewardSprite(CCNode* parent, int type, CGPoint at) {
    const RewardKind& kind = rewardKind(type);
    return placeSprite(kind.image, kind.tag, parent, at, kRewardZ);
}

// The reward turned as drawn, spinning 180 degrees every 5 s for ever.
void spinReward(Box2DSprite* reward, float rotation) {
    reward->setRotation(rotation);
    // Each repetition turns the sprite a further 180 degrees over 5 s, continuing from the drawn
    // starting turn.
    reward->runAction(CCRepeatForever::actionWithAction(CCRotateBy::actionWithDuration(5.0, 180)));
}

Box2DSprite* shelfSprite(CCNode* parent, CGPoint at) {
    // Unlike goods and rewards, the shelf sprite is given no tag.
    Box2DSprite* shelf = loadSprite(kShelfImage);
    if (!shelf) return nullptr;
    shelf->setPosition(at);
    if (parent) parent->addChild(shelf, kShelfZ);
    return shelf;
}

// The sprite carried by the body, when both exist.
Box2DSprite* carried(b2Body* body, Box2DSprite* sprite) {
    // When either side is missing the sprite is returned as it is and stays in the parent without
    // a body.
    if (sprite && body) attachSprite(body, sprite);
    return sprite;
}

}  // namespace

Box2DSprite* makeGoods(b2World& world, CCNode* parent, CGPoint at, int type) {
    if (!isGoodsType(type)) {
        systemLog("Goods: there is no goods type %d", type);
        return nullptr;
    }
    // The turn is drawn before the image is loaded. A known type therefore uses one draw even when
    // its image fails, while an unknown type returned above draws nothing.
    const float rotation = gameRandomDegrees();
    Box2DSprite* goods = goodsSprite(parent, type, at, rotation);
    if (!goods) return nullptr;
    return carried(createGoodsBody(world, at, type, goods->rotation(), isTabletDevice()), goods);
}

Box2DSprite* makePlainGoods(b2World& world, CCNode* parent, CGPoint at) {
    Box2DSprite* goods = goodsSprite(parent, kPlainGoodsType, at, 0);
    if (!goods) return nullptr;
    return carried(createPlainGoodsBody(world, at, isTabletDevice()), goods);
}

Box2DSprite* makeReward(b2World& world, CCNode* parent, CGPoint at, int type) {
    if (!isRewardType(type)) {
        systemLog("Goods: there is no reward type %d", type);
        return nullptr;
    }
    Box2DSprite* reward = rewardSprite(parent, type, at);
    if (!reward) return nullptr;
    addRewardInBox2d(world, reward);
    // The turn is drawn only after the sprite and body exist, so a reward whose image fails uses
    // no draw. This order fixes which draws a seeded level's layout gets.
    spinReward(reward, gameRandomDegrees());
    return reward;
}

void addRewardInBox2d(b2World& world, Box2DSprite* reward) {
    if (!reward) return;
    // The body type comes from the tag: the big reward's tag gives type 2, and any other tag gives
    // type 1.
    const int type = reward->tag() == kBigRewardTag ? 2 : 1;
    attachSprite(createRewardBody(world, reward->position(), type, isTabletDevice()), reward);
}

Box2DSprite* makeShelf(b2World& world, CCNode* parent, double firstKeyPointY) {
    // The sprite and body both stand at shelfPlace for this key point, because createShelfBody
    // computes the same place.
    Box2DSprite* shelf = shelfSprite(parent, shelfPlace(firstKeyPointY, isTabletDevice()));
    if (!shelf) return nullptr;
    return carried(createShelfBody(world, firstKeyPointY, isTabletDevice()), shelf);
}

Box2DSprite* dressGoods(CCNode* parent, b2Body* body, int type, CGPoint at, float rotation) {
    return carried(body, goodsSprite(parent, type, at, rotation));
}

Box2DSprite* dressReward(CCNode* parent, b2Body* body, int type, CGPoint at, float rotation) {
    Box2DSprite* reward = carried(body, rewardSprite(parent, type, at));
    if (reward) spinReward(reward, rotation);
    return reward;
}

Box2DSprite* dressShelf(CCNode* parent, b2Body* body, CGPoint at) { return carried(body, shelfSprite(parent, at)); }
