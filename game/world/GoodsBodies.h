#pragma once
// Making goods, rewards and the shelf: each is a physics sprite added to a
// parent node (the level layer) with its body in the world, the body carrying
// the sprite. Positions are the parent's points. Each answers the sprite, held
// by the parent, or nothing, with a log line, for an unknown type or an image
// that cannot be loaded.

#include <cstdint>

#include "platform/foundation/Geometry.h"

class Box2DSprite;
class CCNode;
class b2Body;
class b2World;

// Z orders in the level layer.
inline constexpr int64_t kGoodsZ = -15;
inline constexpr int64_t kRewardZ = -15;
inline constexpr int64_t kShelfZ = -20;

// Goods of type 1..20 on a dynamic body, sprite and body turned alike by a
// drawn 0..359 degrees (one draw of the game's random source; an unknown type
// draws nothing).
Box2DSprite* makeGoods(b2World& world, CCNode* parent, CGPoint at, int type);
// Plain goods ("blocks.png", tag 9) on a dynamic body, not turned.
Box2DSprite* makePlainGoods(b2World& world, CCNode* parent, CGPoint at);
// A reward of type 1 or 2 on a static sensor body, turned by a drawn 0..359
// degrees and spinning 180 degrees every 5 s for ever.
Box2DSprite* makeReward(b2World& world, CCNode* parent, CGPoint at, int type);
// Gives a reward sprite its static sensor body at the sprite's position.
void addRewardInBox2d(b2World& world, Box2DSprite* reward);
// The shelf the goods drop onto, standing on the terrain's first key point.
Box2DSprite* makeShelf(b2World& world, CCNode* parent, double firstKeyPointY);

// The same sprites on bodies made without them (a level's rules make the
// bodies): placed at the point with the turn given, added to the parent and
// carried by the body. Goods type 0 is plain goods.
Box2DSprite* dressGoods(CCNode* parent, b2Body* body, int type, CGPoint at, float rotation);
Box2DSprite* dressReward(CCNode* parent, b2Body* body, int type, CGPoint at, float rotation);
Box2DSprite* dressShelf(CCNode* parent, b2Body* body, CGPoint at);
