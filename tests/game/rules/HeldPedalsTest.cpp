// The pedals held from keys, buttons and touches, apart from any screen.

#include "game/rules/HeldPedals.h"

#include <gtest/gtest.h>

namespace {

// The pedals a step expects to find held.
struct Held {
    bool brake;
    bool accelerator;
};

void expectHeld(const HeldPedals& pedals, Held held, int step) {
    EXPECT_EQ(pedals.brake(), held.brake) << "step " << step;
    EXPECT_EQ(pedals.accelerator(), held.accelerator) << "step " << step;
}

TEST(HeldPedalsTest, KeysPressTheirPedalsOnceAndReleaseThemWhateverTheLevelIsDoing) {
    struct Step {
        PedalKeys keys;
        bool allowed;
        bool pressed;
        Held held;
    };
    // Each step gives the keys, whether pressing is allowed, and whether followKeys should report
    // a new press. A release still lets go while pressing is not allowed, but a key pressed then
    // stays unheld, even once pressing is allowed again.
    const Step steps[] = {
        {{.accelerator = true}, true, true, {false, true}},
        {{.accelerator = true}, true, false, {false, true}},  // held on: no new press
        {{.accelerator = true, .brake = true}, true, true, {true, true}},
        {{.brake = true}, false, false, {true, false}},  // released while stopped still lets go
        {{}, false, false, {false, false}},
        {{.accelerator = true}, false, false, {false, false}},  // pressed while stopped: ignored
        {{.accelerator = true}, true, false, {false, false}},  // and not pressed again later
    };
    HeldPedals pedals;
    int step = 0;
    for (const Step& s : steps) {
        EXPECT_EQ(pedals.followKeys(s.keys, s.allowed), s.pressed) << "step " << step;
        expectHeld(pedals, s.held, step++);
    }
    // A pause forgets the keys: one still held presses again.
    pedals.forgetKeys();
    // After forgetKeys, the accelerator still held counts as a fresh press.
    EXPECT_TRUE(pedals.followKeys({.accelerator = true}, true));
    expectHeld(pedals, {false, true}, step);
}

TEST(HeldPedalsTest, ButtonsHoldWhatTheyPressBothCountAsNeitherAndTouchesHoldTheirHalf) {
    struct Step {
        bool brake;
        bool accelerator;
        bool changed;
        Held held;
    };
    // A change is reported only when the held pedals differ from before. Both buttons together
    // hold neither pedal, and dropping the brake from that pair holds the accelerator alone.
    const Step steps[] = {
        {false, false, false, {false, false}}, {true, false, true, {true, false}},
        {true, false, false, {true, false}},   {true, true, true, {false, false}},
        {false, true, true, {false, true}},
    };
    HeldPedals pedals;
    int step = 0;
    for (const Step& s : steps) {
        EXPECT_EQ(pedals.holdFromButtons(s.brake, s.accelerator), s.changed) << "step " << step;
        expectHeld(pedals, s.held, step++);
    }
    pedals.release();
    // A touch with true holds the brake. A touch with false then adds the accelerator without
    // letting go of the brake, and release clears both.
    pedals.touch(true);
    expectHeld(pedals, {true, false}, step++);
    pedals.touch(false);
    expectHeld(pedals, {true, true}, step++);
    pedals.release();
    expectHeld(pedals, {false, false}, step);
}

}  // namespace
