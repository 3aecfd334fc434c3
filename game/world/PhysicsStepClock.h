#pragma once
// How many fixed physics steps a frame runs. One accumulator of seconds serves
// the whole process: each frame adds its time; a backlog of more than five
// steps is cut to one step; whole steps are taken out and run, and the rest
// carries over to the next frame, also into the next level.

#include "game/world/LevelPhysics.h"

// The step as a double: 1/60 in single precision, widened.
inline constexpr double kPhysicsStepSeconds = LevelPhysics::kStep;

// Adds the frame time to the accumulator and answers the steps to run now.
int physicsStepsForFrame(double frameSeconds);
// The seconds carried to the next frame.
double physicsStepBacklog();
// Empties the accumulator, as at the start of the process (tests start from there).
void resetPhysicsStepBacklog();
