#pragma once
// What a level's rules report after a frame, a clock tick or a delivery, in
// the order it happened, for the level's screen to show and play: the rules
// themselves play no sound and draw nothing.

#include <cstdint>

#include "platform/foundation/Geometry.h"

enum class LevelEventKind {
    TrackEnd,        // the truck reached the end of the track
    TimeOut,         // the clock ran out
    Failed,          // the level is lost: cause
    RepairPaid,      // the repair fee was taken: coins (negative) at the truck
    GoodsDropped,    // a goods touched the ground and is lost
    RewardTaken,     // a reward was collected: coins, at, piece
    GoodsDelivered,  // a goods was counted at the finish: goods, coins, at, flight, piece
    Passed,          // the level is won: lastLevel, score
    Revved,          // a pressed pedal revs the engine: value 1 when it kicked the truck off
    DirtThrown,      // the kick spun the left wheel on the road
    Braked,          // a pressed pedal brakes against the motor
    Wrecked,         // the truck was wrecked this frame
};

// Revved's value: the truck was kicked off, or the engine only revved.
inline constexpr int32_t kRevvedWithAKick = 1;

// The level's outcome causes, as the level-end screen reads them.
inline constexpr int32_t kFailedForGoodsOrTime = 0;
inline constexpr int32_t kFailedForTheWreck = 1;

struct LevelEvent {
    LevelEventKind kind;
    // Failed: the cause; Passed: the score; GoodsDelivered: the goods type
    // (0 for plain goods); Revved: whether it kicked.
    int32_t value = 0;
    // RepairPaid, RewardTaken, GoodsDelivered: coins won (or paid, negative).
    int32_t coins = 0;
    // GoodsDropped, GoodsDelivered: the goods' index in the order made.
    int32_t goods = -1;
    // Where the coins or the star burst show, in the level's points: the
    // truck's place, or the reward's.
    CGPoint at{};
    // GoodsDelivered: where the goods flies to.
    CGPoint flight{};
    // RewardTaken, GoodsDelivered: the user data of the piece's body, now gone.
    uintptr_t piece = 0;
    // Passed: the level was the last one.
    bool lastLevel = false;
};
