#pragma once
// The two pedals as the player holds them, apart from the touches, buttons
// and keyboard that work them: a touch on a half of the screen, the HUD's
// held buttons, or the pedal keys (a key pressed holds its pedal, a key
// released lets go of it).

struct PedalKeys {
    bool accelerator = false;
    bool brake = false;
    friend bool operator==(const PedalKeys&, const PedalKeys&) = default;
};

class HeldPedals {
public:
    bool brake() const { return brake_; }
    bool accelerator() const { return accelerator_; }

    // Follows the keys since the last reading: a released key lets go of its
    // pedal; a pressed key holds it where pressing is allowed (the level runs).
    // True when a key pressed its pedal: the press then reacts.
    bool followKeys(PedalKeys now, bool pressingAllowed);
    // The pedals the held buttons (or keys) hold now; brake and accelerator
    // together count as neither. True when the pedals changed.
    bool holdFromButtons(bool brake, bool accelerator);
    // A touch on the screen's left half holds the brake, on the right half the accelerator.
    void touch(bool leftHalf);
    void release() { brake_ = accelerator_ = false; }
    // A key still held when the level resumes presses its pedal again.
    void forgetKeys() { keys_ = {}; }

private:
    bool brake_ = false;
    bool accelerator_ = false;
    PedalKeys keys_;
};
