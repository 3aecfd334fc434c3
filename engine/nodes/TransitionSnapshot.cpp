/*
 * Makes a render texture the size of the window, truncated to whole points, and centres both the
 * node and its sprite. snapshotScene wraps one visit of the scene in the texture's begin and end,
 * so the scene's drawing goes into the texture; a null scene still gets the begin and end pair.
 */
#include "engine/nodes/TransitionSnapshot.h"

#include <cstdint>

#include "engine/core/CCDirector.h"
#include "engine/core/CCScene.h"
#include "engine/nodes/CCRenderTexture.h"
#include "engine/render/CCSprite.h"

CCRenderTexture* windowRenderTexture() {
    const CGSize size = CCDirector::sharedDirector()->winSize();
    CCRenderTexture* texture =
        CCRenderTexture::renderTextureWithWidth(static_cast<int32_t>(size.width), static_cast<int32_t>(size.height));
    if (!texture) return nullptr;
    texture->sprite()->setAnchorPoint({0.5, 0.5});
    texture->setPosition({size.width / 2, size.height / 2});
    texture->setAnchorPoint({0.5, 0.5});
    return texture;
}

void snapshotScene(CCRenderTexture* texture, CCScene* scene) {
    texture->begin();
    if (scene) scene->visit();
    texture->end();
}
