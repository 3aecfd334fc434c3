// The motion streak: its capacity and sampling rules, fading and compaction,
// the two vertex modes, texture coordinates, tint, reset, and the ribbon it
// draws, read back from a small framebuffer.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/CCDirector.h"
#include "engine/core/CCGLProgram.h"
#include "engine/core/CCScheduler.h"
#include "engine/core/CCShaderCache.h"
#include "engine/nodes/CCMotionStreak.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/Ref.h"
#include "platform/linux/image/PNGWriter.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PixelTarget.h"

namespace {

constexpr ccColor3B kRed{255, 0, 0};

class MotionStreakTest : public HeadlessGLTest {
protected:
    static void SetUpTestSuite() {
        markCurrentThreadAsMainThread();
        HeadlessGLTest::SetUpTestSuite();
    }
    static void TearDownTestSuite() {
        CCTextureCache::purgeSharedTextureCache();
        HeadlessGLTest::TearDownTestSuite();
    }
    void TearDown() override {
        // The scheduler retains the streaks it updates, and they retain it.
        for (const Ref<CCMotionStreak>& streak : streaks_) streak->cleanup();
        streaks_.clear();
        white_ = nullptr;
    }

    // A 1 x 1 white texture: the ribbon shows its vertex colours.
    CCTexture2D* whiteTexture() {
        if (!white_) white_ = textureOfRows({{255, 255, 255, 255}});
        return white_.get();
    }

    // A texture one pixel wide, one row per colour, sampled without filtering.
    static Ref<CCTexture2D> textureOfRows(const std::vector<std::vector<uint8_t>>& rows) {
        std::vector<uint8_t> pixels;
        for (const auto& row : rows) pixels.insert(pixels.end(), row.begin(), row.end());
        const auto height = static_cast<uint64_t>(rows.size());
        Ref<CCTexture2D> texture = newObject<CCTexture2D>([&](CCTexture2D* t) {
            return t->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, 1, height,
                                   CGSizeMake(1, static_cast<double>(height)));
        });
        texture->setAliasTexParameters();
        return texture;
    }

    CCMotionStreak* streak(float fade, float minSeg, float width, ccColor3B color = ccWHITE,
                           CCTexture2D* texture = nullptr) {
        return kept(CCMotionStreak::streakWithFade(fade, minSeg, width, color, texture ? texture : whiteTexture()));
    }
    // Holds the streak until the test ends, then takes it off the scheduler.
    CCMotionStreak* kept(CCMotionStreak* made) {
        if (made) streaks_.emplace_back(made);
        return made;
    }

    // Moves the head and runs one update.
    static void step(CCMotionStreak* s, CGPoint head, ccTime dt = 0) {
        s->setPosition(head);
        s->update(dt);
    }

    static std::vector<uint8_t> alphas(const CCMotionStreak* s) {
        std::vector<uint8_t> result;
        for (uint64_t i = 0; i < s->pointCount(); ++i) {
            EXPECT_EQ(s->colors()[2 * i].a, s->colors()[2 * i + 1].a) << "sample " << i;
            result.push_back(s->colors()[2 * i].a);
        }
        return result;
    }

private:
    std::vector<Ref<CCMotionStreak>> streaks_;
    Ref<CCTexture2D> white_;
};

TEST_F(MotionStreakTest, StartsAsAnUnmovedNodeReadyToSample) {
    CCMotionStreak* s = streak(0.5f, 3, 10, kRed);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->maxPoints(), 32u);
    EXPECT_EQ(s->pointCount(), 0u);
    EXPECT_TRUE(s->isFastMode());
    EXPECT_EQ(s->blendFunc(), (ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
    EXPECT_EQ(s->shaderProgram(),
              CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    EXPECT_EQ(s->texture(), whiteTexture());
    EXPECT_EQ(s->color(), kRed);
    EXPECT_EQ(s->anchorPoint().x, 0);
    EXPECT_EQ(s->anchorPoint().y, 0);
    EXPECT_TRUE(s->ignoreAnchorPointForPosition());

    // Nothing is sampled before the head is first placed, and the node itself never moves.
    s->update(0.1);
    EXPECT_EQ(s->pointCount(), 0u);
    step(s, {7, 9});
    EXPECT_EQ(s->pointCount(), 1u);
    EXPECT_EQ(s->position().x, 0);
    EXPECT_EQ(s->position().y, 0);
}

TEST_F(MotionStreakTest, CapacityFollowsTheFadeTimeAndBadFadesGiveNoStreak) {
    struct Case {
        float fade;
        uint64_t maxPoints;  // 0: no streak
    };
    const float infinity = std::numeric_limits<float>::infinity();
    for (const Case& c : {Case{0.5f, 32}, Case{1.0f, 62}, Case{0.01f, 2}, Case{0, 0}, Case{-1, 0},
                          Case{infinity, 0}, Case{std::nanf(""), 0}, Case{1e38f, 0}}) {
        CCMotionStreak* s = streak(c.fade, 1, 4);
        if (c.maxPoints == 0) {
            EXPECT_EQ(s, nullptr) << c.fade;
        } else {
            ASSERT_NE(s, nullptr) << c.fade;
            EXPECT_EQ(s->maxPoints(), c.maxPoints) << c.fade;
        }
    }
}

TEST_F(MotionStreakTest, AFullRibbonStopsAppendingUntilSamplesFadeOut) {
    CCMotionStreak* s = streak(0.5f, 1, 4);
    for (int i = 0; i < 40; ++i) step(s, {static_cast<double>(10 * i), 0});
    EXPECT_EQ(s->pointCount(), 32u);

    // Half the fade later every sample is at half life; a full fade drops them all.
    step(s, {1000, 0}, 0.25);
    EXPECT_EQ(s->pointCount(), 32u);
    step(s, {2000, 0}, 0.25);
    EXPECT_EQ(s->pointCount(), 1u);
}

TEST_F(MotionStreakTest, AppendsOnlyWhenTheHeadIsFarEnoughFromTheNewestTwoSamples) {
    struct Case {
        const char* what;
        float minSeg;
        std::vector<CGPoint> heads;
        uint64_t samples;
    };
    // minSeg -1 with width 10 asks for samples at least 2 points apart.
    const std::vector<Case> cases = {
        {"closer than the default distance", kCCMotionStreakDefaultMinSeg, {{0, 0}, {1.9, 0}}, 1},
        {"exactly the default distance", kCCMotionStreakDefaultMinSeg, {{0, 0}, {2, 0}}, 2},
        {"closer than the given distance", 3, {{0, 0}, {2.9, 0}}, 1},
        {"within twice the squared distance of the second newest", kCCMotionStreakDefaultMinSeg,
         {{0, 0}, {2, 0}, {1, 2}},
         2},
        {"far enough from both", kCCMotionStreakDefaultMinSeg, {{0, 0}, {2, 0}, {2, 2}}, 3},
        {"a head that stays put", kCCMotionStreakDefaultMinSeg, {{5, 5}, {5, 5}, {5, 5}}, 1},
    };
    for (const Case& c : cases) {
        CCMotionStreak* s = streak(1, c.minSeg, 10);
        for (CGPoint head : c.heads) step(s, head);
        EXPECT_EQ(s->pointCount(), c.samples) << c.what;
    }
}

TEST_F(MotionStreakTest, SamplesFadeInOrderAndTheDeadOnesAreCompactedAway) {
    CCMotionStreak* s = streak(1, 1, 4);
    for (int i = 0; i < 4; ++i) step(s, {static_cast<double>(10 * i), 0}, 0.25);
    EXPECT_EQ(alphas(s), (std::vector<uint8_t>{63, 127, 191, 255}));

    // The oldest sample runs out; the survivors move down with their vertices.
    step(s, {40, 0}, 0.25);
    ASSERT_EQ(s->pointCount(), 4u);
    EXPECT_EQ(alphas(s), (std::vector<uint8_t>{63, 127, 191, 255}));
    for (uint64_t i = 0; i < 4; ++i) {
        EXPECT_EQ(s->vertices()[2 * i].x, 10.0f * static_cast<float>(i + 1)) << i;
        EXPECT_EQ(s->vertices()[2 * i + 1].x, 10.0f * static_cast<float>(i + 1)) << i;
    }

    // A head that no longer moves adds nothing while the rest keep fading.
    step(s, {40, 0}, 0.25);
    EXPECT_EQ(alphas(s), (std::vector<uint8_t>{63, 127, 191}));
    step(s, {40, 0}, 0.5);
    EXPECT_EQ(alphas(s), (std::vector<uint8_t>{63}));
}

TEST_F(MotionStreakTest, FastModeKeepsEarlierVerticesAndFullModeMitresTheCorner) {
    const std::vector<CGPoint> path = {{0, 0}, {10, 0}, {10, 10}};
    CCMotionStreak* fast = streak(1, 1, 4);
    CCMotionStreak* full = streak(1, 1, 4);
    full->setFastMode(false);
    for (CGPoint head : path) {
        step(fast, head);
        step(full, head);
    }
    // In fast mode the corner keeps the square end it got as the newest sample.
    EXPECT_EQ(fast->vertices()[2].x, 10);
    EXPECT_EQ(fast->vertices()[3].x, 10);
    EXPECT_NE(full->vertices()[2].x, 10);
    EXPECT_NE(full->vertices()[3].x, 10);
    // Both agree on the oldest sample's end.
    for (int v : {0, 1}) {
        EXPECT_FLOAT_EQ(fast->vertices()[v].x, full->vertices()[v].x) << v;
        EXPECT_FLOAT_EQ(fast->vertices()[v].y, full->vertices()[v].y) << v;
    }
}

TEST_F(MotionStreakTest, TextureRunsAlongTheRibbonByItsSampleCount) {
    CCMotionStreak* s = streak(1, 1, 4);
    for (int i = 0; i < 4; ++i) step(s, {static_cast<double>(10 * i), 0});
    for (uint64_t i = 0; i < 4; ++i) {
        EXPECT_EQ(s->texCoords()[2 * i].u, 0) << i;
        EXPECT_EQ(s->texCoords()[2 * i + 1].u, 1) << i;
        EXPECT_FLOAT_EQ(s->texCoords()[2 * i].v, 0.25f * static_cast<float>(i)) << i;
        EXPECT_FLOAT_EQ(s->texCoords()[2 * i + 1].v, 0.25f * static_cast<float>(i)) << i;
    }
}

TEST_F(MotionStreakTest, ResetDropsTheRibbonAndTheNextUpdateStartsAtTheHead) {
    CCMotionStreak* s = streak(1, 5, 4);
    step(s, {0, 0});
    step(s, {10, 0});
    s->reset();
    EXPECT_EQ(s->pointCount(), 0u);
    // The head is close to the old newest sample, but nothing is left to compare with.
    step(s, {11, 0});
    ASSERT_EQ(s->pointCount(), 1u);
    EXPECT_EQ(alphas(s), (std::vector<uint8_t>{255}));
}

TEST_F(MotionStreakTest, OpacityIsIgnoredAndTintRecoloursOldAndNewSamples) {
    CCMotionStreak* s = streak(1, 1, 4, kRed);
    step(s, {0, 0}, 0.5);
    step(s, {10, 0}, 0.5);
    s->setOpacity(255);
    EXPECT_EQ(s->opacity(), 0);
    EXPECT_EQ(alphas(s), (std::vector<uint8_t>{127, 255}));

    constexpr ccColor3B kBlue{0, 0, 255};
    s->tintWithColor(kBlue);
    step(s, {20, 0});
    EXPECT_EQ(s->color(), kBlue);
    for (uint64_t i = 0; i < 2 * s->pointCount(); ++i) {
        const ccColor4B c = s->colors()[i];
        EXPECT_EQ((ccColor3B{c.r, c.g, c.b}), kBlue) << i;
    }
    EXPECT_EQ(alphas(s), (std::vector<uint8_t>{127, 255, 255}));
}

TEST_F(MotionStreakTest, TheInitialiserSchedulesTheUpdateForWhileTheNodeRuns) {
    CCMotionStreak* s = streak(1, 1, 4);
    s->setPosition({3, 3});
    CCScheduler* scheduler = CCDirector::sharedDirector()->scheduler();
    scheduler->update(0.1);
    EXPECT_EQ(s->pointCount(), 0u);
    s->onEnter();
    scheduler->update(0.1);
    EXPECT_EQ(s->pointCount(), 1u);
    s->onExit();
}

TEST_F(MotionStreakTest, TheTextureFileIsLoadedThroughTheTextureCache) {
    const std::string path = documentsDirectory() + "/streak.png";
    const std::vector<uint8_t> pixel = {255, 255, 255, 255};
    ASSERT_TRUE(writePNGFile(path, 1, 1, pixel.data()));
    CCMotionStreak* loaded = kept(CCMotionStreak::streakWithFade(1, 1, 4, ccWHITE, path));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->texture(), CCTextureCache::sharedTextureCache()->addImage(path));

    // Without its image the streak still comes, drawing with no texture.
    LogCapture log;
    const std::string none = documentsDirectory() + "/none.png";
    CCMotionStreak* missing = kept(CCMotionStreak::streakWithFade(1, 1, 4, ccWHITE, none));
    EXPECT_TRUE(log.contains("none.png"));
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->texture(), nullptr);
}

// Drawing: a horizontal ribbon 6 points wide across a 16 x 16 target.
class MotionStreakDrawTest : public MotionStreakTest {
protected:
    static constexpr CGPoint kLeft{2, 8};
    static constexpr CGPoint kRight{14, 8};
};

TEST_F(MotionStreakDrawTest, TwoSamplesDrawOneStripWithTheirColourAndAlpha) {
    SpriteDrawTarget target;
    ASSERT_TRUE(target.complete());
    CCMotionStreak* s = streak(1, 1, 6, kRed);

    step(s, kLeft);
    const uint64_t callsBefore = drawCallCounter;
    s->visit();
    EXPECT_EQ(drawCallCounter, callsBefore);
    EXPECT_EQ(target.pixel(8, 8), (std::array<int, 3>{0, 0, 0}));

    step(s, kRight);
    s->visit();
    EXPECT_EQ(drawCallCounter, callsBefore + 1);
    EXPECT_EQ(target.pixel(8, 8), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(target.pixel(8, 6), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(target.pixel(8, 12), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(target.pixel(0, 8), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(target.pixel(15, 8), (std::array<int, 3>{0, 0, 0}));

    // At half life both samples blend in at half strength.
    target.clear();
    step(s, kRight, 0.5);
    s->visit();
    EXPECT_NEAR(target.pixel(8, 8)[0], 127, 2);
}

TEST_F(MotionStreakDrawTest, TheTextureIsStretchedFromTheOldestSampleToTheNewest) {
    SpriteDrawTarget target;
    ASSERT_TRUE(target.complete());
    // Row 0 (v below 0.5) red, row 1 green; three samples span v 0 to 2/3.
    Ref<CCTexture2D> texture = textureOfRows({{255, 0, 0, 255}, {0, 255, 0, 255}});
    CCMotionStreak* s = streak(1, 1, 6, ccWHITE, texture.get());
    for (CGPoint head : {kLeft, CGPoint{8, 8}, kRight}) step(s, head);
    s->visit();
    EXPECT_EQ(target.pixel(4, 8), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(target.pixel(12, 8), (std::array<int, 3>{0, 255, 0}));
}

}  // namespace
