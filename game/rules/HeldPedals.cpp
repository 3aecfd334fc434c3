/*
 * Holds the two pedal flags and the key state from the last reading, and updates them from key
 * edges, from the held buttons or from touches.
 */
#include "game/rules/HeldPedals.h"

#include <utility>

bool HeldPedals::followKeys(PedalKeys now, bool pressingAllowed) {
    // Only changes count: a key held across readings neither presses again nor lets go, and a
    // release lets go even when pressing is not allowed.
    const PedalKeys before = std::exchange(keys_, now);
    if (before.accelerator && !now.accelerator) accelerator_ = false;
    if (before.brake && !now.brake) brake_ = false;
    const bool acceleratorPressed = now.accelerator && !before.accelerator;
    const bool brakePressed = now.brake && !before.brake;
    if (!(acceleratorPressed || brakePressed) || !pressingAllowed) return false;
    if (acceleratorPressed) accelerator_ = true;
    if (brakePressed) brake_ = true;
    return true;
}

bool HeldPedals::holdFromButtons(bool brake, bool accelerator) {
    // Both held gives false for each.
    const bool wasBrake = std::exchange(brake_, brake && !accelerator);
    const bool wasAccelerator = std::exchange(accelerator_, accelerator && !brake);
    return brake_ != wasBrake || accelerator_ != wasAccelerator;
}

void HeldPedals::touch(bool leftHalf) {
    if (leftHalf) {
        brake_ = true;
    } else {
        accelerator_ = true;
    }
}
