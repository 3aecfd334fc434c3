// Older sprite constructors that take the texture of a batch node.

#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteBatchNode.h"

namespace {

// A null batch node gives a null texture, which goes on to the texture constructors as it is.
CCTexture2D* textureOf(CCSpriteBatchNode* batchNode) { return batchNode ? batchNode->texture() : nullptr; }

}  // namespace

CCSprite* CCSprite::spriteWithBatchNode(CCSpriteBatchNode* batchNode, CGRect rect) {
    CCSprite* sprite = spriteWithTexture(textureOf(batchNode), rect);
    // The batch node is attached only when a sprite was made.
    if (sprite) sprite->setBatchNode(batchNode);
    return sprite;
}

bool CCSprite::initWithBatchNode(CCSpriteBatchNode* batchNode, CGRect rect) {
    if (!initWithTexture(textureOf(batchNode), rect)) return false;
    // A failed initialisation returns before any batch node is set.
    setBatchNode(batchNode);
    return true;
}
