/*
 * Checks that moveSpritesToBodies gives each sprite its body's place and turn, and passes over
 * bodies without a sprite. Places are scaled from metres to points, and angles are turned into
 * degrees. A reward's rotation is left as the game's random source set it. The point and metre
 * conversions use 32 points a metre.
 */
#include <box2d/b2_body.h>
#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include "game/world/Box2DSprite.h"
#include "game/world/GoodsBodies.h"
#include "game/world/PhysicsConventions.h"
#include "game/world/SpritesFollowBodies.h"
#include "tests/game/world/GamePhysicsTest.h"
#include "tests/game/world/ScriptedGameRandom.h"

namespace {

using SpritesFollowBodiesTest = GamePhysicsTest;

TEST_F(SpritesFollowBodiesTest, SpritesTakeTheirBodiesPlaceAndTurnButRewardsKeepTheirSpin) {
    ScriptedGameRandom turns({30});
    addFlatGround(1);  // a body without a sprite is passed over
    Box2DSprite* goods = makeGoods(*world, layer, {10, 10}, 1);
    Box2DSprite* reward = makeReward(*world, layer, {10, 10}, 1);
    ASSERT_NE(goods, nullptr);
    ASSERT_NE(reward, nullptr);
    goods->body()->SetTransform(b2Vec2(3.3f, 4.7f), 0.5f);
    reward->body()->SetTransform(b2Vec2(-1.1f, 2.2f), 1.0f);
    moveSpritesToBodies(*world);
    EXPECT_EQ(goods->position(), (CGPoint{3.3f * 32.0f, 4.7f * 32.0f}));
    // 0.5 rad × −57.29578 ≈ −28.65: the sprite's rotation is in degrees, with the sign of the
    // body's angle flipped.
    EXPECT_EQ(goods->rotation(), 0.5f * -57.29578f);
    EXPECT_EQ(reward->position(), (CGPoint{-1.1f * 32.0f, 2.2f * 32.0f}));
    // 30 is the value every scripted draw answers, not the body's 1.0 rad.
    EXPECT_EQ(reward->rotation(), 30);
}

TEST(PhysicsConventions, ABodyWithoutASpriteAnswersNone) {
    b2World world(b2Vec2(0.0f, -10.0f));
    b2BodyDef def;
    EXPECT_EQ(spriteOf(world.CreateBody(&def)), nullptr);
    EXPECT_EQ(spriteOf(nullptr), nullptr);
    EXPECT_EQ(metresFromPoints(CGPoint{48, -16}), b2Vec2(1.5f, -0.5f));
    EXPECT_EQ(pointsFromMetres(b2Vec2(1.5f, -0.5f)), (CGPoint{48, -16}));
}

}  // namespace
