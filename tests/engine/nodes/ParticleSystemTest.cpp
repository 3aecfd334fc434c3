/*
 * Drives CCParticleSystem's step logic through RecordingSystem, a subclass that records what the
 * step passes to the quad writer and counts post-step calls; these tests run without the GL
 * fixture. plainEmitter builds endless emitters with a fixed life and no variances. ScriptedRandom
 * replaces the engine's random draws, so positions, counts and field values can be traced exactly.
 * Tests cover emission timing, ageing and death, duration, visibility, reset, auto-removal,
 * scheduling, both emitter modes, follow modes, the number and order of random draws, seeding, and
 * clamping of the particle count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCNode.h"
#include "engine/core/CCScheduler.h"
#include "engine/nodes/CCParticleSystem.h"
#include "platform/foundation/Ref.h"
#include "tests/engine/nodes/ParticleTestSupport.h"

namespace {

// Records what the step hands to the quad writer and the upload.
class RecordingSystem : public CCParticleSystem {
public:
    static RecordingSystem* make(uint64_t count) {
        return createAutoreleased<RecordingSystem>(
            [&](RecordingSystem* s) { return s->initWithTotalParticles(count); });
    }
    // Only the position is kept; drawn stays empty in steps where no particle is written, which
    // several tests check.
    void updateQuadWithParticle(sCCParticle*, CGPoint position) override { drawn.push_back(position); }
    // Counted once per update, even when nothing is emitted or the system is invisible.
    void postStep() override { ++postSteps; }

    std::vector<CGPoint> drawn;
    int postSteps = 0;
};

// An endless gravity-mode emitter of fixed lifetime with no variances.
RecordingSystem* plainEmitter(uint64_t count, float rate, float life) {
    RecordingSystem* system = RecordingSystem::make(count);
    system->setDuration(CCEmitterDurationEndless);
    system->setEmissionRate(rate);
    system->setLife(life);
    return system;
}

TEST(ParticleSystemTest, ANewSystemIsActiveButEmitsNothingUntilItHasARate) {
    RecordingSystem* system = RecordingSystem::make(10);
    EXPECT_TRUE(system->active());
    EXPECT_EQ(system->totalParticles(), 10u);
    EXPECT_EQ(system->blendFunc(), (ccBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}));
    // Without a rate nothing is emitted and the system stays active, yet postStep runs for each of
    // the three updates.
    for (int i = 0; i < 3; ++i) system->update(1.0);
    EXPECT_EQ(system->particleCount(), 0u);
    EXPECT_TRUE(system->active());
    EXPECT_EQ(system->postSteps, 3);
}

TEST(ParticleSystemTest, EmitsOnlyWhenTheCounterIsStrictlyAboveTheInterval) {
    RecordingSystem* system = plainEmitter(100, 4, 100);
    std::vector<uint64_t> counts;
    // With rate 4 the interval is 0.25 s: the first step leaves the counter at exactly 0.25 and
    // emits nothing, and each later step emits one and leaves 0.25 again.
    for (int i = 0; i < 4; ++i) {
        system->update(0.25);
        counts.push_back(system->particleCount());
    }
    EXPECT_EQ(counts, (std::vector<uint64_t>{0, 1, 2, 3}));
}

TEST(ParticleSystemTest, AParticleIsSteppedWithTheFullDeltaOfTheStepThatEmitsIt) {
    RecordingSystem* system = plainEmitter(10, 1000, 1);
    // 1000 per second offers 20 emissions in 0.02 s, capped by the pool at 10, and each new
    // particle is aged by the full 0.02 s.
    system->update(0.02);
    ASSERT_EQ(system->particleCount(), 10u);
    EXPECT_DOUBLE_EQ(system->particles()[0].timeToLive, 1.0 - 0.02);
    EXPECT_EQ(system->drawn.size(), 10u);
}

TEST(ParticleSystemTest, ParticlesAgeDieAndAreReplacedByTheLastLiveRecord) {
    RecordingSystem* system = plainEmitter(3, 1000, 1);
    // Three particles, each left with 0.99 s.
    system->update(0.01);
    ASSERT_EQ(system->particleCount(), 3u);
    system->stopSystem();
    // After 0.5 s each has 0.49 s; the next 0.5 s ends all three, and a stopped system with no
    // particles left becomes inactive.
    system->update(0.5);
    EXPECT_EQ(system->particleCount(), 3u);
    EXPECT_NEAR(system->particles()[2].timeToLive, 0.49, 1e-9);
    system->update(0.5);
    EXPECT_EQ(system->particleCount(), 0u);
    EXPECT_FALSE(system->active());
}

TEST(ParticleSystemTest, ADurationOfZeroStopsAfterTheFirstStep) {
    RecordingSystem* system = plainEmitter(100, 10, 5);
    system->setDuration(0);
    // Rate 10 gives an interval of 0.1: a counter of 0.25 emits at 0.25 and at 0.15 and stops at
    // 0.05, so two particles; the zero duration then deactivates the system, and the 5 s life
    // keeps both through another step.
    system->update(0.25);
    EXPECT_EQ(system->particleCount(), 2u);
    EXPECT_FALSE(system->active());
    system->update(0.25);
    EXPECT_EQ(system->particleCount(), 2u);
}

TEST(ParticleSystemTest, AParticleWithoutLifetimeDiesInTheStepThatEmitsIt) {
    RecordingSystem* system = plainEmitter(5, 1000, 0);
    // With life 0 the particle dies in its own step before reaching the quad writer.
    system->update(0.01);
    EXPECT_EQ(system->particleCount(), 0u);
    EXPECT_TRUE(system->drawn.empty());
}

TEST(ParticleSystemTest, AnInvisibleSystemEmitsButDoesNotAgeItsParticles) {
    RecordingSystem* system = plainEmitter(4, 1000, 1);
    system->setVisible(false);
    // While invisible the system still emits all four but neither ages nor writes them, and
    // postStep runs for both updates.
    system->update(0.01);
    system->update(5);
    EXPECT_EQ(system->particleCount(), 4u);
    EXPECT_DOUBLE_EQ(system->particles()[0].timeToLive, 1.0);
    EXPECT_TRUE(system->drawn.empty());
    EXPECT_EQ(system->postSteps, 2);
}

TEST(ParticleSystemTest, ResetRetiresTheLiveParticlesAndEmitsAfreshInTheNextStep) {
    RecordingSystem* system = plainEmitter(10, 4, 10);
    system->update(0.375);
    system->update(0.375);
    ASSERT_EQ(system->particleCount(), 2u);
    // Retires the two live particles; the next step emits two new ones, each aged by the full
    // 0.375 s.
    system->resetSystem();
    system->update(0.375);  // two new particles, and the two old ones gone
    ASSERT_EQ(system->particleCount(), 2u);
    for (uint64_t i = 0; i < 2; ++i) EXPECT_DOUBLE_EQ(system->particles()[i].timeToLive, 10 - 0.375);
}

TEST(ParticleSystemTest, WithAutoRemoveTheSystemLeavesItsParentWhenItsLastParticleDies) {
    CCNode* parent = CCNode::node();
    RecordingSystem* system = plainEmitter(2, 1000, 1);
    // A duration of 0 ends emission after the first step, so once both 1 s particles die in the 2
    // s step, auto-remove takes the system out of its parent.
    system->setDuration(0);
    system->setAutoRemoveOnFinish(true);
    parent->addChild(system);
    system->update(0.01);
    ASSERT_EQ(system->particleCount(), 2u);
    system->update(2);
    EXPECT_EQ(system->parent(), nullptr);
    EXPECT_EQ(parent->children()->count(), 0u);
}

TEST(ParticleSystemTest, TheSchedulerStepsARunningSystem) {
    RecordingSystem* system = plainEmitter(10, 4, 5);
    // After onEnter the scheduler's update steps the system: 0.5 s at rate 4 emits one particle
    // and leaves the counter at 0.25, not above the interval.
    system->onEnter();
    CCDirector::sharedDirector()->scheduler()->update(0.5);
    EXPECT_EQ(system->particleCount(), 1u);
    system->onExit();
    // After onExit and cleanup the scheduler no longer steps it, so the count stays 1.
    system->cleanup();
    CCDirector::sharedDirector()->scheduler()->update(0.5);
    EXPECT_EQ(system->particleCount(), 1u);
}

// Gravity mode integrates the velocity first, then the position.
TEST(ParticleSystemTest, GravityModeMovesWithVelocityThenPosition) {
    // Every random draw returns kDrawZero, which removes every variance from the particle.
    ScriptedRandom zero([] { return kDrawZero; });
    RecordingSystem* system = plainEmitter(1, 1000, 5);
    system->setSpeed(10);
    system->setGravity({0, -10});
    // Trace at angle 0 and speed 10: velocity (10, 0) plus gravity x 0.5 gives (10, -5), then
    // position (0, 0) plus velocity x 0.5 gives (5, -2.5).
    system->update(0.5);
    ASSERT_EQ(system->drawn.size(), 1u);
    EXPECT_NEAR(system->drawn[0].x, 5, 1e-6);
    EXPECT_NEAR(system->drawn[0].y, -2.5, 1e-6);
}

// Radius mode puts the particle on a circle around the node's origin, half a
// turn from its angle, whatever the source position.
TEST(ParticleSystemTest, RadiusModeCirclesTheNodesOrigin) {
    ScriptedRandom zero([] { return kDrawZero; });
    RecordingSystem* system = plainEmitter(1, 1000, 5);
    system->setEmitterMode(CCEmitterModeRadial);
    system->setSourcePosition({100, 100});
    system->setStartRadius(10);
    system->setEndRadius(CCParticleRadiusUnchanged);
    system->setRotatePerSecond(90);
    // After 1 s at 90 degrees a second the angle is 90, the point on the radius-10 circle is (0,
    // 10), and half a turn from it is (0, -10).
    system->update(1);
    ASSERT_EQ(system->drawn.size(), 1u);
    EXPECT_NEAR(system->drawn[0].x, 0, 1e-5);
    EXPECT_NEAR(system->drawn[0].y, -10, 1e-5);
}

TEST(ParticleSystemTest, TheFollowModeDecidesWhetherParticlesMoveWithTheEmitter) {
    struct Case {
        CCParticleFollowMode mode;
        double drawnX;
    };
    for (const Case& c :
         {Case{CCParticleFollowNone, -10}, Case{CCParticleFollowParent, -10}, Case{CCParticleFollowEmitter, 0}}) {
        SCOPED_TRACE(c.mode);
        RecordingSystem* system = plainEmitter(1, 1000, 5);
        system->setPositionType(c.mode);
        system->update(0.01);
        // The node moves 10 after the first step: with None or Parent the particle keeps its place
        // and is drawn at -10 relative to the node, while with Emitter it moves along and stays at
        // 0.
        system->setPosition({10, 0});
        system->drawn.clear();
        system->update(0.01);
        ASSERT_EQ(system->drawn.size(), 1u);
        EXPECT_NEAR(system->drawn[0].x, c.drawnX, 1e-9);
    }
}

// One particle takes one draw per variance: 19 in either mode, one fewer when
// the end size is "unchanged".
TEST(ParticleSystemTest, EachParticleTakesTheDocumentedNumberOfDraws) {
    struct Case {
        CCEmitterMode mode;
        float endSize;
        int draws;
    };
    for (const Case& c : {Case{CCEmitterModeGravity, 5, 19}, Case{CCEmitterModeGravity, CCParticleSizeUnchanged, 18},
                          Case{CCEmitterModeRadial, 5, 19}, Case{CCEmitterModeRadial, CCParticleSizeUnchanged, 18}}) {
        SCOPED_TRACE(c.draws);
        int draws = 0;
        ScriptedRandom counting([&] {
            ++draws;
            return kDrawZero;
        });
        RecordingSystem* system = RecordingSystem::make(1);
        system->setEmitterMode(c.mode);
        system->setEndSize(c.endSize);
        // An unchanged end radius keeps radial mode at 19 draws as well, so the end size alone
        // accounts for the one fewer.
        system->setEndRadius(CCParticleRadiusUnchanged);
        ASSERT_TRUE(system->addParticle());
        EXPECT_EQ(draws, c.draws);
    }
}

// Every draw is 0 but one, which is +1: the field that moves shows which draw it took.
TEST(ParticleSystemTest, DrawsGoToTheFieldsInTheDocumentedOrder) {
    struct Case {
        int draw;
        std::function<void(const sCCParticle&)> check;
    };
    // Worked values: life 1 + 0.5; posVar 4 and 6; colour 0.5 + 0.25; end colour 0.75 minus start
    // 0.5 over a 1 s life gives 0.25; size 10 + 2; end size 13 - 10 = 3; spins 30 and 40; angle 90
    // puts the speed of 10 on y; speed 10 + 5 on x; accelerations 7 and 8. Draws 4, 5 and 8 to 10
    // go to colour channels not checked here.
    const std::vector<Case> cases = {
        {0, [](const sCCParticle& p) { EXPECT_DOUBLE_EQ(p.timeToLive, 1.5); }},
        {1, [](const sCCParticle& p) { EXPECT_DOUBLE_EQ(p.position.x, 4); }},
        {2, [](const sCCParticle& p) { EXPECT_DOUBLE_EQ(p.position.y, 6); }},
        {3, [](const sCCParticle& p) { EXPECT_FLOAT_EQ(p.color.r, 0.75f); }},
        {6, [](const sCCParticle& p) { EXPECT_FLOAT_EQ(p.color.a, 0.75f); }},
        {7, [](const sCCParticle& p) { EXPECT_FLOAT_EQ(p.deltaColor.r, 0.25f); }},
        {11, [](const sCCParticle& p) { EXPECT_FLOAT_EQ(p.size, 12); }},
        {12, [](const sCCParticle& p) { EXPECT_FLOAT_EQ(p.deltaSize, 3); }},
        {13, [](const sCCParticle& p) { EXPECT_FLOAT_EQ(p.rotation, 30); }},
        {14, [](const sCCParticle& p) { EXPECT_FLOAT_EQ(p.deltaRotation, 40); }},
        {15, [](const sCCParticle& p) { EXPECT_NEAR(p.modeA.direction.y, 10, 1e-5); }},
        {16, [](const sCCParticle& p) { EXPECT_DOUBLE_EQ(p.modeA.direction.x, 15); }},
        {17, [](const sCCParticle& p) { EXPECT_FLOAT_EQ(p.modeA.radialAccel, 7); }},
        {18, [](const sCCParticle& p) { EXPECT_FLOAT_EQ(p.modeA.tangentialAccel, 8); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        int next = 0;
        // Draw number c.draw returns kDrawOne and every other draw kDrawZero.
        ScriptedRandom scripted([&] { return next++ == c.draw ? kDrawOne : kDrawZero; });
        RecordingSystem* system = RecordingSystem::make(1);
        system->setLife(1);
        system->setLifeVar(0.5f);
        system->setPosVar({4, 6});
        system->setStartColor({0.5f, 0.5f, 0.5f, 0.5f});
        system->setStartColorVar({0.25f, 0.25f, 0.25f, 0.25f});
        system->setEndColor({0.5f, 0.5f, 0.5f, 0.5f});
        system->setEndColorVar({0.25f, 0.25f, 0.25f, 0.25f});
        system->setStartSize(10);
        system->setStartSizeVar(2);
        system->setEndSize(10);
        system->setEndSizeVar(3);
        system->setStartSpinVar(30);
        system->setEndSpinVar(40);
        system->setAngleVar(90);
        system->setSpeed(10);
        system->setSpeedVar(5);
        system->setRadialAccelVar(7);
        system->setTangentialAccelVar(8);
        ASSERT_TRUE(system->addParticle());
        c.check(system->particles()[0]);
    }
}

TEST(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    auto run = [] {
        // Seeding the shared stream before each run gives both runs the same draws.
        engineRandomStream().seed(42);
        RecordingSystem* system = plainEmitter(50, 30, 1.5f);
        system->setLifeVar(1);
        system->setPosVar({5, 5});
        system->setAngleVar(180);
        system->setSpeed(40);
        system->setSpeedVar(20);
        system->setGravity({0, -30});
        system->setRadialAccelVar(10);
        system->setStartSize(4);
        system->setStartSizeVar(2);
        system->setEndSize(1);
        system->setStartColorVar({0.5f, 0.5f, 0.5f, 0.5f});
        for (int i = 0; i < 90; ++i) system->update(1.0 / 60);
        return Ref<RecordingSystem>(system);
    };
    Ref<RecordingSystem> first = run();
    Ref<RecordingSystem> second = run();
    ASSERT_GT(first->particleCount(), 10u);
    ASSERT_EQ(first->particleCount(), second->particleCount());
    for (uint64_t i = 0; i < first->particleCount(); ++i) {
        const sCCParticle& a = first->particles()[i];
        const sCCParticle& b = second->particles()[i];
        EXPECT_EQ(a.position, b.position);
        EXPECT_EQ(a.color, b.color);
        EXPECT_EQ(a.size, b.size);
        EXPECT_EQ(a.timeToLive, b.timeToLive);
        EXPECT_EQ(a.modeA.direction, b.modeA.direction);
    }
    // Reseeds with 1 so later tests do not continue from where these runs left the shared stream.
    engineRandomStream().seed(1);
}

TEST(ParticleSystemTest, TheBaseClassKeepsItsCountWithinThePool) {
    RecordingSystem* system = RecordingSystem::make(4);
    system->setTotalParticles(2);
    EXPECT_EQ(system->totalParticles(), 2u);
    // Asking for 1000 from a pool of 4 leaves 4, where the quad subclass grows its pool instead.
    system->setTotalParticles(1000);
    EXPECT_EQ(system->totalParticles(), 4u);
}

}  // namespace
