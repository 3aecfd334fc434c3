/*
 * Ties goods making to the goods record and queue. Each add checks the record for room before
 * making anything, and records the body with its type only when a sprite was made. createGoods
 * drops the queue's last type at the shelf's drop point and removes that type from the queue even
 * when no goods were made.
 */
#include "game/world/GoodsCargo.h"

#include "engine/render/CCSprite.h"
#include "game/save/GameDevice.h"
#include "game/world/Box2DSprite.h"
#include "game/world/GoodsBodies.h"
#include "game/world/GoodsPhysics.h"
#include "game/world/GoodsRecord.h"

Box2DSprite* addGoodsEx(GoodsRecord& record, b2World& world, CCNode* parent, CGPoint at, int type) {
    if (!record.roomForOneMore()) return nullptr;
    Box2DSprite* goods = makeGoods(world, parent, at, type);
    if (goods) record.add(goods->body(), type);
    return goods;
}

Box2DSprite* addPlainGoods(GoodsRecord& record, b2World& world, CCNode* parent, CGPoint at) {
    if (!record.roomForOneMore()) return nullptr;
    Box2DSprite* goods = makePlainGoods(world, parent, at);
    if (goods) record.add(goods->body(), kPlainGoodsType);
    return goods;
}

CGPoint goodsDropPoint(const CCSprite* shelf) {
    // Without a shelf the goods drop at the origin.
    return shelf ? shelfDropPoint(shelf->position().y, isTabletDevice()) : CGPointZero;
}

Box2DSprite* createGoods(GoodsQueue& queue, GoodsRecord& record, b2World& world, CCNode* parent,
                         const CCSprite* shelf) {
    if (queue.empty()) return nullptr;
    Box2DSprite* goods = addGoodsEx(record, world, parent, goodsDropPoint(shelf), queue.last());
    queue.removeLast();
    return goods;
}
