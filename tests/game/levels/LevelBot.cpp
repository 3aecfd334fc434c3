#include "tests/game/levels/LevelBot.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/rules/LevelBuild.h"
#include "game/rules/LevelRules.h"
#include "game/world/GoodsQueue.h"
#include "game/world/GoodsRecord.h"
#include "game/world/GoodsTypes.h"
#include "game/world/PhysicsConventions.h"

namespace {

constexpr int kTiltEvery = 6;
// How long the truck may stand still while driving before it backs up, and
// how long it backs up (frames).
constexpr int kStuckFrames = 90;
constexpr int kReverseFrames = 40;
// A player waits no longer than this for the goods (frames).
constexpr int kLongestWait = 16 * 60;
// The goods shoot off the end of the shelf's plank and come down about this
// far past the shelf (m): the middle of the bed belongs there.
constexpr double kLandingPastTheShelf = 2.2;
// The speed it rolls there with: this much a second for every metre still
// ahead (1/s), up to a walking pace (m/s).
constexpr double kApproach = 1.5;
constexpr double kApproachSpeed = 1.5;
// A tablet's driving: its speed on an open road and at the sharpest crest
// (m/s; a phone's truck keeping its goods crosses the sharpest crest at half
// that), how far ahead it looks and in what steps (m), the share of gravity
// a crest may take from the wheels' grip, and how hard it slows (m/s^2).
constexpr double kTabletCruise = 16;
constexpr double kTabletSlowest = 6;
constexpr double kPhoneSlowest = 3;
// Keeping the goods, it goes down a long steep slope (deeper than this over
// that run, m) at a crawl (m/s), braking at this much over its speed (m/s).
constexpr double kDescentDepth = 1.5;
constexpr double kDescentRun = 4;
constexpr double kDescentSpeed = 2.5;
constexpr double kCarefulBraking = 1;
constexpr double kLookAhead = 36;
constexpr double kLookStep = 1.5;
constexpr double kGrip = 0.7;
constexpr double kSlowing = 5;

// The nearest static ground along a ray: the terrain's edges or a module's.
class RoadRay : public b2RayCastCallback {
public:
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2&, float fraction) override {
        if (fixture->IsSensor() || fixture->GetBody()->GetType() != b2_staticBody) return -1;
        hit = point;
        found = true;
        return fraction;
    }
    b2Vec2 hit{0, 0};
    bool found = false;
};

bool touchesStatic(b2Body* body) {
    for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next)
        if (edge->contact->IsTouching() && edge->other->GetType() == b2_staticBody) return true;
    return false;
}

double wrapped(double angle) { return std::remainder(angle, 2 * std::numbers::pi); }

}  // namespace

LevelBot::LevelBot(const LevelRules& level, int waitFor, bool tablet, bool keepTheGoods)
    : level_(level), waitFor_(std::min(waitFor, everyGoods(level))), tablet_(tablet), keepTheGoods_(keepTheGoods) {}

int LevelBot::everyGoods(const LevelRules& level) {
    return level.level().todoGoods().todoGoodsCount() + level.goods().totalgoods();
}

int LevelBot::goodsForThePass(const LevelRules& level, int goodsNeeded, bool tablet) {
    // A phone's truck is slow for the time the level gives: it takes fewer
    // spare goods along where many are needed.
    const int spare = tablet ? 2 : (goodsNeeded <= 3 ? 1 : 0);
    return std::min(everyGoods(level), goodsNeeded + spare);
}

int LevelBot::goodsLoaded() const {
    const b2Body* chassis = level_.level().truck().chassis();
    const GoodsRecord& record = level_.goods();
    const double u = unit();
    int count = 0;
    for (int i = 0; i < record.totalgoods(); ++i) {
        const b2Body* goods = record.body(i);
        if (!goods || record.lost(i)) continue;
        // In the bed, or off the end of the shelf's plank and on its way down
        // into it: the truck may go, the bed moves less than the goods fall.
        const b2Vec2 at = chassis->GetLocalPoint(goods->GetPosition());
        if (at.x > -2.2 * u && at.x < 0.85 * u && at.y > -0.8 * u && at.y < 3.6 * u) ++count;
    }
    return count;
}

bool LevelBot::noMoreToCome() const {
    if (level_.level().todoGoods().todoGoodsCount() > 0) return false;
    const GoodsRecord& record = level_.goods();
    int carried = 0;
    for (int i = 0; i < record.totalgoods(); ++i) {
        if (record.body(i) && !record.lost(i)) ++carried;
    }
    return carried == goodsLoaded();
}

bool LevelBot::onTheGround() const {
    const TruckBodies& truck = level_.level().truck();
    return touchesStatic(truck.leftWheel()) || touchesStatic(truck.rightWheel());
}

double LevelBot::roadHeight(double x) const {
    const b2Vec2 at = level_.level().truck().chassis()->GetPosition();
    RoadRay ray;
    const float from = at.y + static_cast<float>(2.5 * unit());
    level_.world().RayCast(&ray, b2Vec2(static_cast<float>(x), from), b2Vec2(static_cast<float>(x), -10.0f));
    return ray.found ? ray.hit.y : 0.0;
}

double LevelBot::roadAngle(double ahead) const {
    const double u = unit();
    const double x = level_.level().truck().chassis()->GetPosition().x;
    const double behind = x - 1.25 * u;
    const double front = x + 1.25 * u + ahead;
    return std::atan2(roadHeight(front) - roadHeight(behind), front - behind);
}

double LevelBot::speed() const { return level_.level().truck().chassis()->GetLinearVelocity().x; }

double LevelBot::targetSpeed() const {
    // A phone's truck is slow for the level's time: for the pass it drives
    // flat out; to keep a full bed it slows for the sharpest crests, and any
    // truck keeping its goods for the long steep slopes down.
    if (!tablet_ && !keepTheGoods_) return 1e9;
    // A tablet's truck is fast enough to fly off every crest: over the road
    // ahead, each crest allows the speed at which the truck stays on it, and
    // the truck slows down in time for it.
    const double x = level_.level().truck().chassis()->GetPosition().x;
    const double step = kLookStep * unit() / 2;
    double before = roadHeight(x);
    double here = roadHeight(x + step);
    double target = tablet_ ? kTabletCruise : 1e9;
    for (double s = step; s < kLookAhead * unit() / 2; s += step) {
        const double next = roadHeight(x + s + step);
        const double crest = (2 * here - before - next) / (step * step);
        if (crest > 0) {
            const double slowest = tablet_ ? kTabletSlowest : kPhoneSlowest;
            const double onTheCrest = std::max(slowest, std::sqrt(kGrip * 10.0 / crest));
            target = std::min(target, std::sqrt(onTheCrest * onTheCrest + 2 * kSlowing * s));
        }
        if (keepTheGoods_ && here - roadHeight(x + s + kDescentRun * unit()) > kDescentDepth * unit()) {
            const double crawl = kDescentSpeed * unit();
            target = std::min(target, std::sqrt(crawl * crawl + 2 * kSlowing * s));
        }
        before = here;
        here = next;
    }
    return target;
}

double LevelBot::loadingSpot() const {
    const double shelfEnd =
        metresFromPoints(level_.level().shelfPlace().x + shelfSize(tablet_).width / 2);
    return shelfEnd + kLandingPastTheShelf * unit();
}

PedalKeys LevelBot::holdUnderTheLanding() const {
    // Not before the wheels are down: a motor run up in the air throws the
    // truck forward when it lands.
    if (!onTheGround()) return {};
    const double ahead = loadingSpot() - level_.level().truck().chassis()->GetPosition().x;
    const double v = speed();
    if (std::fabs(ahead) < 0.2 * unit() && std::fabs(v) < 0.1 * unit()) return {};
    const double wanted = std::clamp(kApproach * ahead, -kApproachSpeed * unit(), kApproachSpeed * unit());
    return {.accelerator = v < wanted - 0.15 * unit(), .brake = v > wanted + 0.15 * unit()};
}

PedalKeys LevelBot::pedals() {
    if (level_.exited() || level_.level().truckDestroyed()) return {};
    if (loading_) {
        const bool enough = goodsLoaded() >= waitFor_ || noMoreToCome();
        if (!enough && frame_ < kLongestWait) return holdUnderTheLanding();
        loading_ = false;
    }
    if (reverseFrames_ > 0) return {.accelerator = false, .brake = true};
    const double v = speed();
    const double target = targetSpeed();
    if (v < target) accelerating_ = true;
    if (v > target + 0.5 * unit()) accelerating_ = false;
    const bool brake = v > target + (keepTheGoods_ ? kCarefulBraking : 3.0) * unit();
    return {.accelerator = accelerating_ && !brake, .brake = brake};
}

std::optional<BotTilt> LevelBot::tilt() {
    if (frame_ % kTiltEvery != 0 || loading_ || level_.level().truckDestroyed()) return std::nullopt;
    const b2Body* chassis = level_.level().truck().chassis();
    const double angle = wrapped(chassis->GetAngle());
    double wanted;
    double gain;
    if (onTheGround()) {
        wanted = roadAngle(0.5 * unit());
        gain = 3.0;
    } else {
        // Level the truck with the road where it will come down.
        const double ahead = std::max(0.0, static_cast<double>(chassis->GetLinearVelocity().x)) * 0.6;
        wanted = roadAngle(ahead);
        gain = 4.0;
    }
    const double spin = std::clamp(gain * (wanted - angle), -2.5, 2.5);
    const double factor = tablet_ ? 1.0 : 2.5;
    double y = spin / (std::numbers::pi * factor);
    if (y == 0) y = 1e-6;
    return BotTilt{y};
}

void LevelBot::frameDone() {
    ++frame_;
    if (loading_ || level_.exited()) return;
    if (reverseFrames_ > 0) {
        --reverseFrames_;
        return;
    }
    if (std::fabs(speed()) < 0.25 * unit()) {
        if (++stuckFrames_ > kStuckFrames) {
            reverseFrames_ = kReverseFrames;
            stuckFrames_ = 0;
        }
    } else {
        stuckFrames_ = 0;
    }
}
