#include <box2d/b2_body.h>
#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include "game/world/GoodsRecord.h"
#include "game/world/PhysicsConventions.h"

namespace {

TEST(GoodsRecordTest, ADeliveredGoodsLeavesItsBodyAndStaysWhereItFlewTo) {
    b2World world({0, -10});
    b2BodyDef def;
    def.position = {2, 3};
    b2Body* body = world.CreateBody(&def);
    GoodsRecord record;
    ASSERT_TRUE(record.add(body, 4));
    EXPECT_EQ(record.goodsOfBody(body), 0);
    EXPECT_EQ(record.position(0), pointsFromMetres(b2Vec2(2, 3)));
    EXPECT_EQ(record.type(0), 4);

    record.deliver(0, {700, 90});
    EXPECT_EQ(record.body(0), nullptr);
    EXPECT_EQ(record.position(0), (CGPoint{700, 90}));
    EXPECT_EQ(record.goodsOfBody(nullptr), -1);
    // The world may hand the freed body's memory to the next goods made.
    ASSERT_TRUE(record.add(body, kPlainGoodsType));
    EXPECT_EQ(record.goodsOfBody(body), 1);
    EXPECT_EQ(record.type(1), kPlainGoodsType);

    // Losing marks the goods and lowers the count carried, delivered or not.
    EXPECT_EQ(record.present(), 2);
    record.lose(1);
    EXPECT_TRUE(record.lost(1));
    EXPECT_FALSE(record.lost(0));
    EXPECT_EQ(record.present(), 1);
}

}  // namespace
