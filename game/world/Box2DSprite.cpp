/*
 * Creates an autoreleased physics sprite, or nothing when initWithFile fails.
 */
#include "game/world/Box2DSprite.h"

Box2DSprite* Box2DSprite::spriteWithFile(const std::string& file) {
    return createAutoreleased<Box2DSprite>([&](Box2DSprite* sprite) { return sprite->initWithFile(file); });
}
