// The level's pieces built without a node: the goods the queue drops onto the
// shelf and the record they go into, and the bodies the rules tell apart.

#include "game/rules/LevelBuild.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include <vector>

#include "game/rules/LevelRules.h"
#include "game/world/GoodsRecord.h"
#include "game/world/GoodsTypes.h"
#include "game/world/PhysicsConventions.h"
#include "tests/game/world/ScriptedGameRandom.h"
#include "tests/support/LogCapture.h"

namespace {

// The tests that use it never check where goods are placed.
constexpr CGPoint kAt{100, 200};

class LevelBuildTest : public testing::Test {
protected:
    LevelRules rules;
    // build is handed rules, so rules is declared first and is built before it.
    LevelBuild build{rules};
};

TEST_F(LevelBuildTest, QueuedGoodsDropLastInFirstOutOntoTheShelf) {
    // With nothing queued, a drop gives index -1 and adds nothing to the record.
    EXPECT_EQ(build.dropNextGoods().index, -1);
    EXPECT_EQ(rules.goods().totalgoods(), 0);
    for (int type : {3, 7, 12}) build.queueGoods(type);
    // The three scripted draws come back, in order, as the rotations of the three drops.
    ScriptedGameRandom draws({0, 90, 180});
    std::vector<int32_t> dropped;
    std::vector<float> turns;
    // Goods queued as 3, 7, 12 drop as 12, 7, 3. Each lands at the drop point in metres, with its
    // body angle converted from its sprite rotation.
    while (!build.todoGoods().empty()) {
        const MadeGoods made = build.dropNextGoods();
        ASSERT_GE(made.index, 0);
        const b2Body* body = rules.goods().body(made.index);
        EXPECT_EQ(body->GetPosition(), metresFromPoints(build.goodsDropPoint()));
        EXPECT_EQ(body->GetAngle(), bodyAngleFromSpriteRotation(made.rotation));
        dropped.push_back(rules.goods().type(made.index));
        turns.push_back(made.rotation);
    }
    EXPECT_EQ(dropped, (std::vector<int32_t>{12, 7, 3}));
    EXPECT_EQ(turns, (std::vector<float>{0, 90, 180}));
    EXPECT_EQ(rules.goods().totalgoods(), 3);
    EXPECT_EQ(rules.goods().present(), 3);
    // Record index 0 holds the first drop (type 12) and index 2 the last (type 3).
    EXPECT_EQ(build.tagOf(rules.goods().body(0)), goodsTag(12));
    EXPECT_EQ(build.tagOf(rules.goods().body(2)), goodsTag(3));
}

TEST_F(LevelBuildTest, TheRecordStopsAtSixteenWithOneLogLineAndUnknownTypesMakeNothing) {
    ScriptedGameRandom draws({0});
    {
        LogCapture log;
        // Seventeen adds of type 2 fill the record's 16 places. The 17th add and the plain goods
        // after it make nothing, and together they write a single log line.
        for (int i = 0; i < 17; ++i) build.addGoods(kAt, 2);
        EXPECT_EQ(build.addPlainGoods(kAt).index, -1);
        EXPECT_EQ(log.lines().size(), 1u);
    }
    EXPECT_EQ(rules.goods().totalgoods(), 16);
    EXPECT_EQ(rules.goods().present(), 16);
    EXPECT_EQ(rules.world().GetBodyCount(), 16);
    // Only the 16 goods that were made drew a random number.
    EXPECT_EQ(draws.drawCount(), 16u);
    // The count carried never goes below 0.
    for (int i = 0; i < 20; ++i) rules.goods().losePresent();
    EXPECT_EQ(rules.goods().present(), 0);

    LevelRules other;
    LevelBuild fresh{other};
    LogCapture log;
    // Goods type 21 and reward size 3 are unknown. Each makes no body and logs one line of its
    // own, on a fresh rules so the full record plays no part.
    EXPECT_EQ(fresh.addGoods(kAt, 21).index, -1);
    EXPECT_EQ(fresh.addReward(kAt, 3).reward, nullptr);
    EXPECT_EQ(other.world().GetBodyCount(), 0);
    EXPECT_EQ(log.lines().size(), 2u);
    // Reward size 2 gives the big reward's tag, and a plain goods gives the plain tag.
    const PlacedObject big = fresh.addReward(kAt, 2);
    ASSERT_NE(big.reward, nullptr);
    EXPECT_EQ(fresh.tagOf(big.reward), kBigRewardTag);
    const MadeGoods plain = fresh.addPlainGoods(kAt);
    EXPECT_EQ(fresh.tagOf(other.goods().body(plain.index)), kPlainGoodsTag);
}

}  // namespace
