/*
 * The accumulator is a file-level variable. A 0.1 s frame with 1/60 s steps exceeds five steps, is
 * cut to one step, runs it and carries nothing.
 */
#include "game/world/PhysicsStepClock.h"

namespace {

constexpr int kMostStepsAFrame = 5;

double backlog = 0;

}  // namespace

int physicsStepsForFrame(double frameSeconds) {
    backlog += frameSeconds;
    if (backlog > kMostStepsAFrame * kPhysicsStepSeconds) backlog = kPhysicsStepSeconds;
    int steps = 0;
    while (backlog >= kPhysicsStepSeconds) {
        backlog -= kPhysicsStepSeconds;
        ++steps;
    }
    return steps;
}

double physicsStepBacklog() { return backlog; }

void resetPhysicsStepBacklog() { backlog = 0; }
