/*
 * Builds the world that the caller then owns through the unique_ptr; the ground body has no
 * fixtures until the caller adds some.
 */
#include "game/screens/ScreenWorld.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

ScreenWorld makeScreenWorld() {
    ScreenWorld made;
    made.world = std::make_unique<b2World>(b2Vec2(0, -10));
    made.world->SetAllowSleeping(true);
    made.world->SetContinuousPhysics(true);
    b2BodyDef groundDef;
    groundDef.position.Set(0, 0);
    made.ground = made.world->CreateBody(&groundDef);
    return made;
}
