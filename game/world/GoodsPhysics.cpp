/*
 * Builds the bodies for goods, rewards and the shelf from the size tables and fixture values,
 * converting the level's points to metres. Every body is created with no sprite. Goods take their
 * shape from their kind (box, circle or polygon); plain goods, rewards and the shelf use fixed
 * shapes. The shelf's place and the drop point both derive from shelfSize.
 */
#include "game/world/GoodsPhysics.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include "game/world/GoodsTypes.h"
#include "game/world/PhysicsConventions.h"

namespace {

void addBoxFixture(b2Body* body, CGSize size, const FixtureValues& values) {
    b2PolygonShape box;
    // SetAsBox takes half-extents, hence the halving. For example, goods 40 x 20 points in size
    // get a box reaching 20 and 10 points from the centre, in metres.
    box.SetAsBox(metresFromPoints(size.width / 2), metresFromPoints(size.height / 2));
    addFixture(body, box, values, FixtureOwner::World);
}

void addCircleFixture(b2Body* body, double width, const FixtureValues& values) {
    b2CircleShape circle;
    // The circle's radius comes from the width alone; the height is not used.
    circle.m_radius = metresFromPoints(width / 2);
    addFixture(body, circle, values, FixtureOwner::World);
}

}  // namespace

b2Body* createGoodsBody(b2World& world, CGPoint at, int type, float rotation, bool tablet) {
    if (!isGoodsType(type)) return nullptr;
    b2Body* body = createSpriteBody(world, b2_dynamicBody, metresFromPoints(at), nullptr);
    const GoodsKind& kind = goodsKind(type);
    const FixtureValues values = goodsFixture(kind.density);
    switch (kind.shape) {
        case GoodsShape::Box:
            addBoxFixture(body, goodsSize(type, tablet), values);
            break;
        case GoodsShape::Circle:
            addCircleFixture(body, goodsSize(type, tablet).width, values);
            break;
        case GoodsShape::Polygon:
            addPolygonFixture(body, goodsPolygon(kind.polygon, tablet), values, FixtureOwner::World);
            break;
    }
    // The turn is set after the fixtures, converted from the sprite's clockwise degrees by the
    // shared convention, and the position is given again with it.
    body->SetTransform(metresFromPoints(at), bodyAngleFromSpriteRotation(rotation));
    return body;
}

b2Body* createPlainGoodsBody(b2World& world, CGPoint at, bool tablet) {
    b2Body* body = createSpriteBody(world, b2_dynamicBody, metresFromPoints(at), nullptr);
    const double side = plainGoodsSize(tablet);
    addBoxFixture(body, {side, side}, kPlainGoodsFixture);
    return body;
}

b2Body* createRewardBody(b2World& world, CGPoint at, int type, bool tablet) {
    if (!isRewardType(type)) return nullptr;
    b2Body* body = createSpriteBody(world, b2_staticBody, metresFromPoints(at), nullptr);
    addCircleFixture(body, rewardDiameter(type, tablet), kRewardFixture);
    return body;
}

CGPoint shelfPlace(double firstKeyPointY, bool tablet) {
    const CGSize size = shelfSize(tablet);
    // The shelf's centre is placed half its height above the key point, so its bottom edge rests
    // on it. For example, a 200 x 40 shelf stands at x = 70 and y = key point + 20.
    return {size.width * static_cast<double>(0.35f), firstKeyPointY + size.height * 0.5};
}

CGPoint shelfDropPoint(double shelfY, bool tablet) {
    const CGSize size = shelfSize(tablet);
    // With shelfY as the shelf's placed centre, this is the shelf's top edge. For a 200 x 40
    // shelf, x is 10 and y is shelfY + 20.
    return {size.width * static_cast<double>(0.05f), shelfY + size.height * 0.5};
}

b2Body* createShelfBody(b2World& world, double firstKeyPointY, bool tablet) {
    b2Body* body = createSpriteBody(world, b2_staticBody, metresFromPoints(shelfPlace(firstKeyPointY, tablet)), nullptr);
    addPolygonFixture(body, shelfOutline(tablet), kShelfFixture, FixtureOwner::World);
    return body;
}
