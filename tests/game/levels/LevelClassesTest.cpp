// The sixty level classes played through the level scene: found by name,
// their segments, goods and modules handed to the level layer, and a phone
// halving a copy, so that a second play builds the same ground.

#include <box2d/b2_body.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/levels/LevelTables.h"
#include "game/screens/level/LevelClasses.h"
#include "game/screens/level/mainSceneLayer.h"
#include "game/screens/level/particleLevel.h"
#include "game/world/GoodsQueue.h"
#include "platform/foundation/ClassRegistry.h"
#include "tests/game/world/LevelSceneTest.h"
#include "tests/support/LogCapture.h"

namespace {

class LevelClassesTest : public LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        registerLevels();
    }

    std::vector<CGPoint> keyPoints() const {
        const auto& points = level->hillKeyPoints();
        return {points.begin(), points.end()};
    }

    // Where the newest edge of the modules' body starts: the last vertex of
    // the last module, whose closing edge is added last (a body lists its
    // fixtures newest first).
    b2Vec2 lastModuleCorner() const {
        const b2Fixture* newest = level->moduleBody()->GetFixtureList();
        return static_cast<const b2EdgeShape*>(newest->GetShape())->m_vertex1;
    }
};

TEST_F(LevelClassesTest, TheSixtyNamesMakeTheirLevelsAndNoOtherNameDoes) {
    for (int number = 1; number <= kLevelCount; ++number) {
        const std::string name = levelClassName(number);
        const ClassFactory factory = classNamed(name);
        ASSERT_TRUE(factory) << name;
        const Ref<Object> made = factory();
        const auto* built = dynamic_cast<const particleLevel*>(made.get());
        ASSERT_NE(built, nullptr) << name;
        EXPECT_EQ(built->className(), name);
        EXPECT_EQ(built->definition().number, number);
    }
    EXPECT_FALSE(classNamed("particleLevel0"));
    EXPECT_FALSE(classNamed("particleLevel61"));
}

TEST_F(LevelClassesTest, TheHooksHandOverTheSegmentsGoodsAndModules) {
    struct Case {
        int number;
        int goods;
        bool baseModules;
        int moduleEdges;
    };
    // Level 51 is the first with nine goods, level 16 the first with a module.
    for (const Case& c : {Case{15, 8, true, 0}, Case{16, 8, false, 26}, Case{51, 9, false, 5 + 21 + 8 + 13 + 15 + 9}}) {
        SCOPED_TRACE(c.number);
        LogCapture log;
        ASSERT_NE(play(levelClassName(c.number).c_str(), c.number), nullptr);
        EXPECT_EQ(level->todoGoods().todoGoodsCount(), c.goods);
        EXPECT_EQ(log.contains("mainscenelayer createmodules"), c.baseModules);
        EXPECT_FALSE(log.contains("mainscenelayer createlevel"));
        int edges = 0;
        for (const b2Fixture* f = level->moduleBody()->GetFixtureList(); f; f = f->GetNext()) ++edges;
        EXPECT_EQ(edges, c.moduleEdges);
        const int segments = static_cast<int>(levelDefinition(c.number)->segments.size());
        EXPECT_FLOAT_EQ(level->groundMaxX(), 2.0f * (segments == 4 ? 3208 : 5010));
    }
}

TEST_F(LevelClassesTest, APhoneHalvesACopySoASecondPlayBuildsTheSameGround) {
    const LevelDefinition& data = *levelDefinition(16);
    const LevelVertex firstBefore = data.segments[0].tablet.vertices[0];
    ASSERT_NE(play("particleLevel16", 16), nullptr);
    const std::vector<CGPoint> first = keyPoints();
    const b2Vec2 moduleFirst = lastModuleCorner();
    ASSERT_NE(play("particleLevel16", 16), nullptr);
    EXPECT_EQ(keyPoints(), first);
    EXPECT_EQ(lastModuleCorner(), moduleFirst);
    EXPECT_EQ(data.segments[0].tablet.vertices[0].x, firstBefore.x);
    EXPECT_EQ(data.segments[0].tablet.vertices[0].y, firstBefore.y);

    // The phone's module box is half of 2000 x 979: 1000 x 489.5, stretched
    // by 2 across and 1.5 up.
    const LevelVertex v = data.modules.back().vertices.back();
    const float x = (1000.0f / 2 / 32 + v.x * 0.5f) * 2.0f;
    const float y = (489.5f / 2 / 32 + v.y * 0.5f) * 1.5f;
    EXPECT_NEAR(moduleFirst.x, x, 1e-5);
    EXPECT_NEAR(moduleFirst.y, y, 1e-5);
}

}  // namespace
