#pragma once
// Making the level's goods, each a sprite on its body, recorded in the
// goods record: one of a type, a plain one, or the next from the queue
// (GoodsQueue) onto the shelf.

#include <cstdint>

#include "game/world/GoodsQueue.h"
#include "platform/foundation/Geometry.h"

class Box2DSprite;
class CCNode;
class CCSprite;
class GoodsRecord;
class b2World;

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
