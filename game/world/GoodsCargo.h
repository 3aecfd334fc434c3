#pragma once
// The level's goods as sprites: the record of the goods made so far with the
// count still carried (16 slots with checked appends; the level definitions
// queue 8 or 9), and making them from the queue (GoodsQueue) onto the shelf.

#include <cstdint>

#include "game/world/Box2DSprite.h"
#include "game/world/FixedSlots.h"
#include "game/world/GoodsQueue.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Ref.h"

class CCNode;
class CCSprite;
class b2World;

class GoodsRecord {
public:
    // Records goods made; each raises the count carried.
    bool add(Box2DSprite* goods);
    bool roomForOneMore() { return goods_.roomForOneMore(); }
    int32_t totalgoods() const { return goods_.count(); }
    // Goods i in the order made (0 .. totalgoods - 1).
    Box2DSprite* goods(int32_t i) const { return goods_[i].get(); }
    // Goods still carried: raised for each goods made, lowered when one is lost.
    int32_t present() const { return present_; }
    // One goods lost; the count never goes below 0.
    void losePresent() {
        if (present_ > 0) --present_;
    }

private:
    FixedSlots<Ref<Box2DSprite>, kGoodsSlots> goods_{"The goods record"};
    int32_t present_ = 0;
};

// Makes goods of the type at the point and records them; nothing when the
// record is full (checked first) or the goods cannot be made.
Box2DSprite* addGoodsEx(GoodsRecord& record, b2World& world, CCNode* parent, CGPoint at, int type);
// Plain goods at the point, recorded likewise.
Box2DSprite* addPlainGoods(GoodsRecord& record, b2World& world, CCNode* parent, CGPoint at);

// Where queued goods drop: above the shelf's high end.
CGPoint goodsDropPoint(const CCSprite* shelf);
// Drops the most recently queued goods type onto the shelf and takes it off
// the queue; nothing on an empty queue.
Box2DSprite* createGoods(GoodsQueue& queue, GoodsRecord& record, b2World& world, CCNode* parent, const CCSprite* shelf);
