#pragma once
// The bodies of goods, rewards and the shelf, sized from the goods tables, so
// they need no image. Positions are the level layer's points; each body
// carries no sprite until one is attached.

#include "platform/foundation/Geometry.h"

class b2Body;
class b2World;

// A dynamic body of goods type 1..20 at the point, turned by the sprite
// rotation (degrees, clockwise); nothing for an unknown type.
b2Body* createGoodsBody(b2World& world, CGPoint at, int type, float rotation, bool tablet);
// A dynamic box of plain goods at the point, not turned.
b2Body* createPlainGoodsBody(b2World& world, CGPoint at, bool tablet);
// The static sensor circle of reward type 1 or 2 at the point; nothing for an unknown type.
b2Body* createRewardBody(b2World& world, CGPoint at, int type, bool tablet);
// Where the shelf stands: on the terrain's first key point, near the start.
CGPoint shelfPlace(double firstKeyPointY, bool tablet);
// Where queued goods drop: above the high end of the shelf standing at the height.
CGPoint shelfDropPoint(double shelfY, bool tablet);
// The shelf's static plank at shelfPlace.
b2Body* createShelfBody(b2World& world, double firstKeyPointY, bool tablet);
