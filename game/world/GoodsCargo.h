#pragma once
// The level's goods bookkeeping: the queue of goods types waiting to drop onto
// the shelf (emptied last in, first out, one a clock tick) and the record of
// the goods made so far with the count still carried. Both hold 16 slots with
// checked appends; the level definitions queue 8 or 9.

#include <cstdint>

#include "game/world/Box2DSprite.h"
#include "game/world/FixedSlots.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Ref.h"

class CCNode;
class CCSprite;
class b2World;

inline constexpr std::size_t kGoodsSlots = 16;

class GoodsQueue {
public:
    // Queues a goods type (the point of the level's message is not used).
    bool addGoods(int32_t type) { return todoGoods_.append(type); }
    int32_t todoGoodsCount() const { return todoGoods_.count(); }
    bool empty() const { return todoGoods_.empty(); }
    // Queued type i, the oldest first.
    int32_t type(int32_t i) const { return todoGoods_[i]; }
    // The most recently queued type, then gone.
    int32_t last() const { return todoGoods_.last(); }
    void removeLast() { todoGoods_.removeLast(); }

private:
    FixedSlots<int32_t, kGoodsSlots> todoGoods_{"The goods queue"};
};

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

// Queues count goods of random types, from 1..5 on levels 1-10 up to 1..20 from
// level 31, for the level given; one draw of the game's random source per
// goods. Nothing is queued for a count below 1.
void addGoodsRand(GoodsQueue& queue, int32_t count, int64_t level);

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
