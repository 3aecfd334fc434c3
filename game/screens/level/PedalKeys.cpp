/*
 * Samples whether the accelerator and brake keys are held into one PedalKeys value.
 */
#include "game/screens/level/PedalKeys.h"

#include "platform/linux/ui/Keyboard.h"

PedalKeys readPedalKeys() { return {.accelerator = isKeyHeld(kAcceleratorKey), .brake = isKeyHeld(kBrakeKey)}; }
