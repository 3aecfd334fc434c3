/*
 * Walks every body of the world and skips bodies without a sprite in their user data. Each
 * remaining sprite takes its body's position, and takes its rotation unless isRewardTag accepts
 * its tag.
 */
#include "game/world/SpritesFollowBodies.h"

#include <box2d/b2_world.h>

#include "game/world/Box2DSprite.h"
#include "game/world/GoodsTypes.h"
#include "game/world/PhysicsConventions.h"

void moveSpritesToBodies(b2World& world) {
    for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        Box2DSprite* sprite = spriteOf(body);
        if (!sprite) continue;
        sprite->setPosition(pointsFromMetres(body->GetPosition()));
        if (!isRewardTag(sprite->tag())) sprite->setRotation(spriteRotationFromBodyAngle(body->GetAngle()));
    }
}
