/*
 * Creates the level's Box2D world, connects the contact recorder to it, and does the stepping and
 * body destruction for the level.
 */
#include "game/world/LevelPhysics.h"

#include <box2d/b2_world.h>

LevelPhysics::LevelPhysics() : world_(std::make_unique<b2World>(b2Vec2(0.0f, -10.0f))) {
    world_->SetAllowSleeping(true);
    world_->SetContinuousPhysics(true);
    world_->SetContactListener(&contacts_);
}

LevelPhysics::~LevelPhysics() = default;

void LevelPhysics::step() { world_->Step(kStep, kVelocityIterations, kPositionIterations); }

void LevelPhysics::destroyBody(b2Body* body) {
    if (!body) return;
    // The records go before the body, while the pointer still names a live body.
    contacts_.forgetBody(body);
    world_->DestroyBody(body);
}
