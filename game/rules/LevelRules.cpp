/*
 * Runs a level's rules over the physics world the rules own: each public call clears the event
 * list, applies its rules and reports what happened in order. Contact records from the world's
 * listener become lost goods and collected rewards, the pedals become a motor speed and kicks, and
 * the end checks become a fail or a pass. At the track's end the goods past the finish line are
 * counted one per call, each delivered goods' body destroyed so that the next call finds the next
 * one, until none remain and the level passes. Scores and coins go to the SavedGamePort given to
 * begin, which must run before any other rules call, since pieces_ and saved_ are null until then.
 */
#include "game/rules/LevelRules.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>

#include "game/rules/ChassisSteering.h"
#include "game/rules/LevelBuild.h"
#include "game/save/GameState.h"
#include "game/world/LevelPhysics.h"
#include "game/world/PhysicsStepClock.h"
#include "game/world/TerrainBodies.h"
#include "game/world/TruckTags.h"
#include "platform/foundation/Log.h"

namespace {

constexpr int32_t kRepairFee = 10;
constexpr int32_t kPlainGoodsScore = 30;
// Points for each second left at the track's end: 20 seconds left add 60.
constexpr int32_t kPointsPerSecondLeft = 3;
// The contact rules act on at most this many bodies a frame.
constexpr std::size_t kMostBodiesAFrame = 6;
// Enough for the busiest call: an end, its fee, and a frame's contact rules.
constexpr std::size_t kEventsReserved = 16;

// Both ends are included, so every tag from the chassis's to the right wheel's counts as the truck
// touching.
bool isTruckPartTag(int64_t tag) { return tag >= kTruckTag && tag <= kRightWheelTag; }

}  // namespace

// terrain_ is made on *physics_, so physics_ must stay declared first; destruction runs in
// reverse, removing terrain_ before the world it was made on.
LevelRules::LevelRules()
    : physics_(std::make_unique<LevelPhysics>()), terrain_(std::make_unique<TerrainBodies>(*physics_)) {
    events_.reserve(kEventsReserved);
}

LevelRules::~LevelRules() = default;

LevelBuild& LevelRules::build(const LevelBuildTerms& terms, LevelShape& shape) {
    // Replaces any earlier build; the new LevelBuild keeps a reference to these rules and builds
    // into their world.
    build_ = std::make_unique<LevelBuild>(*this);
    build_->build(terms, shape);
    return *build_;
}

// Needs build to have run, since build_ is null before it.
void LevelRules::begin(const LevelTerms& terms, SavedGamePort& saved) { begin(terms, *build_, saved); }

void LevelRules::begin(const LevelTerms& terms, LevelPieces& pieces, SavedGamePort& saved) {
    terms_ = terms;
    pieces_ = &pieces;
    saved_ = &saved;
    timeLeft_ = terms.seconds;
}

b2World& LevelRules::world() const { return physics_->world(); }

// With groundMaxX 5000 and truckWidth 100 the line is at 4850, while the track end itself is
// reached once the truck passes 4900.
double LevelRules::finishLine() const { return pieces_->groundMaxX() - 1.5 * terms_.truckWidth; }

bool LevelRules::testEndConditions() {
    events_.clear();
    // The track end is tested before the clock and the wreck, so reaching it as time runs out
    // still ends there; at the end, too few goods past the line fail before a wreck is looked at.
    if (pieces_->truckPosition().x > pieces_->groundMaxX() - terms_.truckWidth) {
        report({.kind = LevelEventKind::TrackEnd});
        stopDriving();
        if (reallyLeftGoods() < terms_.goodsNeeded) {
            failLevel(kFailedForGoodsOrTime);
        } else if (pieces_->truckDestroyed()) {
            failLevel(kFailedForTheWreck);
        } else {
            // countNextGoods delivers one goods now, or passes at once when none is past the line;
            // exited_ stops the clock and starts the slow-down in advance.
            score_ += kPointsPerSecondLeft * timeLeft_;
            countNextGoods();
            exited_ = true;
        }
        return true;
    }
    // Reached at zero, since clockTick keeps counting down until the level exits.
    if (timeLeft_ <= 0) {
        report({.kind = LevelEventKind::TimeOut});
        failLevel(kFailedForGoodsOrTime);
        return true;
    }
    if (pieces_->truckDestroyed()) {
        failLevel(kFailedForTheWreck);
        return true;
    }
    return false;
}

// Every end stops the motor (the screen lets go of the pedals). A pedal held
// on while the chassis is slowed to a stop turns the wheels under it: the
// truck rears up on its tail, and at the end wall climbs it.
void LevelRules::stopDriving() {
    motorSpeed_ = 0;
    pieces_->setTruckMotorSpeed(0);
}

void LevelRules::failLevel(int32_t cause) {
    stopDriving();
    report({.kind = LevelEventKind::Failed, .value = cause});
    // Only a wreck is charged; a fail for goods or time costs nothing.
    if (cause == kFailedForTheWreck) chargeRepairFee();
    exited_ = true;
}

void LevelRules::chargeRepairFee() {
    // decCoins answers negative and takes nothing when the saved coins are too few; then no
    // RepairPaid is reported.
    if (saved_->decCoins(kRepairFee) < 0) {
        systemLog("No nomey pay for repairing.");
        return;
    }
    report({.kind = LevelEventKind::RepairPaid, .coins = -kRepairFee, .at = pieces_->truckPosition()});
}

void LevelRules::advance(double frameSeconds, bool brakeHeld, bool acceleratorHeld) {
    events_.clear();
    // Contacts recorded during the last frame's steps are acted on before the motor is set and the
    // world stepped again; the wreck test comes only after the steps.
    handleCollision();
    driveMotor(brakeHeld, acceleratorHeld);
    slowDownAfterTheEnd();
    // Steps the world as many times as physicsStepsForFrame answers for the frame's length.
    for (int steps = physicsStepsForFrame(frameSeconds); steps > 0; --steps) physics_->step();
    if (pieces_->testTruckWreck()) report({.kind = LevelEventKind::Wrecked});
}

void LevelRules::tilt(double tiltY, bool landscapeLeft) {
    if (pieces_->truckDestroyed()) return;
    const float turn = tiltSpin(tiltY, landscapeLeft);
    // A zero turn leaves the chassis alone.
    if (turn != 0) spinChassis(*pieces_->truckBody(TruckPart::Chassis), turn, terms_.tablet);
}

void LevelRules::spin(int turn) {
    if (pieces_->truckDestroyed() || turn == 0) return;
    spinChassis(*pieces_->truckBody(TruckPart::Chassis), buttonSpin(turn), terms_.tablet);
}

// The brake pressed while the motor drives forward or stands revs (a nearly
// still truck is kicked backward, or forward with both held); the accelerator
// pressed while the motor stands or drives backward likewise, throwing dirt
// when the left wheel is on the road; a pedal against the motor's way brakes.
void LevelRules::pressPedals(bool brakeHeld, bool acceleratorHeld) {
    events_.clear();
    // The events are cleared before this test, so a wrecked truck leaves the list empty.
    if (pieces_->truckDestroyed()) return;
    b2Body& chassis = *pieces_->truckBody(TruckPart::Chassis);
    const bool slow = slowEnoughToKick(chassis, terms_.tablet);
    const float mass = pieces_->truckMass();
    auto rev = [&](float impulse) {
        if (slow) kickChassis(chassis, impulse);
        report({.kind = LevelEventKind::Revved, .value = slow ? kRevvedWithAKick : 0});
    };
    // With both pedals held and the motor standing, both branches run: a slow truck is kicked
    // forward by its mass twice and two Revved events are reported, then DirtThrown when the left
    // wheel touches the road.
    if (brakeHeld && motorSpeed_ >= 0) rev(acceleratorHeld ? mass : -mass);
    if (acceleratorHeld && motorSpeed_ <= 0) {
        rev(mass);
        if (slow && leftWheelOnTheRoad()) report({.kind = LevelEventKind::DirtThrown});
    }
    if ((brakeHeld && motorSpeed_ < 0) || (acceleratorHeld && motorSpeed_ > 0))
        report({.kind = LevelEventKind::Braked});
}

bool LevelRules::leftWheelOnTheRoad() const {
    const b2Body* wheel = pieces_->truckBody(TruckPart::LeftWheel);
    for (const b2Body* road : {terrain_->terrain(), terrain_->modules()}) {
        // A null body has no contacts to test and is skipped.
        if (!road) continue;
        for (const b2ContactEdge* edge = road->GetContactList(); edge; edge = edge->next)
            if (edge->contact->IsTouching() && edge->other == wheel) return true;
    }
    return false;
}

void LevelRules::driveMotor(bool brakeHeld, bool acceleratorHeld) {
    motorSpeed_ = nextMotorSpeed(motorSpeed_, brakeHeld, acceleratorHeld, terms_.motor);
    pieces_->setTruckMotorSpeed(motorSpeed_);
}

void LevelRules::slowDownAfterTheEnd() {
    // Acts only after the level exited with a whole truck.
    if (!exited_ || pieces_->truckDestroyed()) return;
    b2Body* chassis = pieces_->truckBody(TruckPart::Chassis);
    // Halves the chassis's speed every frame, so 8 m/s becomes 4, then 2; the truck is stopped
    // outright once the end wall touches a wheel.
    chassis->SetLinearVelocity(0.5f * chassis->GetLinearVelocity());
    if (wallTouchesAWheel()) pieces_->stopTruck();
}

bool LevelRules::wallTouchesAWheel() const {
    const b2Body* wall = pieces_->wallBody();
    if (!wall) return false;
    const b2Body* wheels[] = {pieces_->truckBody(TruckPart::LeftWheel), pieces_->truckBody(TruckPart::RightWheel)};
    for (const b2Body* wheel : wheels) {
        for (const b2ContactEdge* edge = wall->GetContactList(); edge; edge = edge->next) {
            const b2Contact* contact = edge->contact;
            if (!contact->IsTouching()) continue;
            // The wheel can be either fixture's body, so both sides of each contact are compared.
            if (contact->GetFixtureA()->GetBody() == wheel || contact->GetFixtureB()->GetBody() == wheel) return true;
        }
    }
    return false;
}

void LevelRules::handleCollision() {
    ContactListener& contacts = physics_->contacts();
    std::array<b2Body*, kMostBodiesAFrame> collected{};
    std::size_t count = 0;
    auto isGoods = [this](b2Body* body) { return isGoodsTag(pieces_->tagOf(body)); };
    const bool truckIntact = !pieces_->truckDestroyed();
    for (const ContactPoint& record : contacts.records()) {
        b2Body* a = record.fixtureA->GetBody();
        b2Body* b = record.fixtureB->GetBody();
        auto collect = [&](b2Body* body) {
            if (count < kMostBodiesAFrame) collected[count++] = body;
        };
        // Goods touching a ground body are collected, and rewards touching a truck part only while
        // the truck is whole; one record can add two bodies.
        if (pieces_->isGroundBody(a) && isGoods(b)) collect(b);
        if (pieces_->isGroundBody(b) && isGoods(a)) collect(a);
        if (truckIntact) {
            const int64_t ta = pieces_->tagOf(a);
            const int64_t tb = pieces_->tagOf(b);
            if (isTruckPartTag(ta) && isRewardTag(tb)) collect(b);
            if (isTruckPartTag(tb) && isRewardTag(ta)) collect(a);
        }
        // At six bodies the scan stops; the records left are drained below with the rest and never
        // acted on.
        if (count == kMostBodiesAFrame) break;
    }
    // Each body once (a reward named twice is collected once), sorted out
    // before any body is destroyed.
    std::size_t distinct = 0;
    // Keeps each body at its first place: [R1, G2, R1] becomes [R1, G2], so no body is acted on
    // after it was destroyed.
    for (std::size_t i = 0; i < count; ++i) {
        const auto kept = collected.begin() + static_cast<std::ptrdiff_t>(distinct);
        if (std::find(collected.begin(), kept, collected[i]) == kept) collected[distinct++] = collected[i];
    }
    for (std::size_t i = 0; i < distinct; ++i) {
        const int64_t tag = pieces_->tagOf(collected[i]);
        if (isGoodsTag(tag)) {
            // A negative index is ignored by loseGoods.
            loseGoods(goods_.goodsOfBody(collected[i]));
        } else if (isRewardTag(tag)) {
            collectReward(collected[i]);
        }
    }
    // Clears the records, so the next call sees only contacts from later steps.
    contacts.drain();
}

void LevelRules::loseGoods(int32_t goods) {
    // A goods already lost is neither lost again nor reported twice.
    if (goods < 0 || goods_.lost(goods)) return;
    goods_.lose(goods);
    report({.kind = LevelEventKind::GoodsDropped, .goods = goods});
}

void LevelRules::collectReward(b2Body* reward) {
    // The place, tag and user data are read before the body is destroyed, and the event carries
    // them to the screen.
    const b2Vec2 at = reward->GetPosition();
    LevelEvent taken{.kind = LevelEventKind::RewardTaken,
                     .coins = rewardCoinsForTag(pieces_->tagOf(reward)),
                     .at = pointsFromMetres(at),
                     .piece = reward->GetUserData().pointer};
    physics_->destroyBody(reward);
    saved_->incCoins(taken.coins);
    report(taken);
}

void LevelRules::checkScores() {
    events_.clear();
    countNextGoods();
}

void LevelRules::countNextGoods() {
    const double line = finishLine();
    // Delivers only the first goods with a body past the line; its body is destroyed, so the next
    // call moves on. With goods 0 and 2 past, the end delivers 0, the next checkScores delivers 2
    // and the one after passes.
    for (int32_t i = 0; i < goods_.totalgoods(); ++i) {
        if (goods_.body(i) && goods_.position(i).x > line) {
            deliverGoods(i);
            return;
        }
    }
    passTheLevel();
}

void LevelRules::deliverGoods(int32_t goods) {
    b2Body* body = goods_.body(goods);
    const int32_t type = goods_.type(goods);
    const CGPoint truckAt = pieces_->truckPosition();
    // The goods flies to one truck width before the track's end, one truck height above the truck:
    // groundMaxX 5000, width 100, height 60 and the truck at y 200 give (4900, 260).
    LevelEvent delivered{.kind = LevelEventKind::GoodsDelivered,
                         .value = type,
                         .goods = goods,
                         .at = truckAt,
                         .flight = {pieces_->groundMaxX() - terms_.truckWidth, truckAt.y + terms_.truckHeight},
                         .piece = body->GetUserData().pointer};
    goods_.deliver(goods, delivered.flight);
    physics_->destroyBody(body);
    // Plain goods score a fixed 30 and pay no coins; any other type takes both from prizes,
    // indexed by the type.
    if (type == kPlainGoodsType) {
        score_ += kPlainGoodsScore;
    } else {
        const GoodsPrize& prize = terms_.prizes[static_cast<std::size_t>(type)];
        score_ += prize.score;
        delivered.coins = prize.coins;
        saved_->incCoins(prize.coins);
    }
    report(delivered);
}

void LevelRules::passTheLevel() {
    saved_->recordLevelPassed(terms_.level, score_);
    // lastLevel holds when the level number equals GameState::kLevelCount.
    report({.kind = LevelEventKind::Passed, .value = score_, .lastLevel = terms_.level == GameState::kLevelCount});
}

int32_t LevelRules::reallyLeftGoods() const {
    const double line = finishLine();
    int32_t past = 0;
    for (int32_t i = 0; i < goods_.totalgoods(); ++i)
        if (goods_.position(i).x > line) ++past;
    return past;
}

bool LevelRules::clockTick(double windowWidth) {
    events_.clear();
    // The clock stands still once the level exited; a tick that takes it below 0 answers false and
    // does nothing more.
    if (!exited_) --timeLeft_;
    if (timeLeft_ < 0) return false;
    // Goods are left behind only once the truck is past the first window width.
    if (pieces_->truckPosition().x > windowWidth) loseGoodsLeftBehind();
    return true;
}

void LevelRules::loseGoodsLeftBehind() {
    const double truckX = pieces_->truckPosition().x;
    const double reach = 2.0 * terms_.truckWidth;
    for (int32_t i = 0; i < goods_.totalgoods(); ++i) {
        // The gap is truncated and measured either way: with truckWidth 100 the reach is 200, so
        // goods 200.7 away stay and 201.3 away are lost. No GoodsDropped event is reported from
        // here.
        const double apart = std::trunc(std::fabs(goods_.position(i).x - truckX));
        if (apart > reach && !goods_.lost(i)) goods_.lose(i);
    }
}
