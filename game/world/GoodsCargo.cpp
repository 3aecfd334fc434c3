#include "game/world/GoodsCargo.h"

#include <cstdint>

#include "engine/render/CCSprite.h"
#include "game/world/GameRandom.h"
#include "game/world/GoodsBodies.h"
#include "game/world/GoodsTypes.h"
#include "platform/foundation/Log.h"

bool GoodsRecord::add(Box2DSprite* goods) {
    if (!goods_.append(Ref<Box2DSprite>(goods))) return false;
    ++present_;
    return true;
}

void addGoodsRand(GoodsQueue& queue, int32_t count, int64_t level) {
    // Five more types every ten levels; in 64 bits, so no level overflows it.
    int64_t limit = 5 * ((level - 1) / 10) + 5;
    if (limit >= VGT_TYPES_N + 1) {
        systemLog("randLimited exceeds VGT_TYPES_N");
        limit = VGT_TYPES_N;
    }
    // A level below 1 would give no types at all (and a division by zero).
    if (limit < 1) limit = 1;
    for (int32_t i = 0; i < count; ++i)
        queue.addGoods(static_cast<int32_t>(gameRandomNext() % static_cast<uint32_t>(limit)) + 1);
}

Box2DSprite* addGoodsEx(GoodsRecord& record, b2World& world, CCNode* parent, CGPoint at, int type) {
    if (!record.roomForOneMore()) return nullptr;
    Box2DSprite* goods = makeGoods(world, parent, at, type);
    if (goods) record.add(goods);
    return goods;
}

Box2DSprite* addPlainGoods(GoodsRecord& record, b2World& world, CCNode* parent, CGPoint at) {
    if (!record.roomForOneMore()) return nullptr;
    Box2DSprite* goods = makePlainGoods(world, parent, at);
    if (goods) record.add(goods);
    return goods;
}

CGPoint goodsDropPoint(const CCSprite* shelf) {
    if (!shelf) return CGPointZero;
    const CGSize size = shelf->contentSize();
    return {size.width * static_cast<double>(0.05f), shelf->position().y + size.height * 0.5};
}

Box2DSprite* createGoods(GoodsQueue& queue, GoodsRecord& record, b2World& world, CCNode* parent,
                         const CCSprite* shelf) {
    if (queue.empty()) return nullptr;
    Box2DSprite* goods = addGoodsEx(record, world, parent, goodsDropPoint(shelf), queue.last());
    queue.removeLast();
    return goods;
}
