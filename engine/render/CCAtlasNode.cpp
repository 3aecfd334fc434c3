/*
 * Base node that draws a grid of equal tiles from one texture through a CCTextureAtlas.
 * initWithTexture sets the cell size, takes blending and premultiplied-alpha handling from the
 * texture, counts how many cells fit per row and column, and picks a shader with a u_color
 * uniform. draw sends the displayed colour and opacity through that uniform and draws quadsToDraw_
 * quads from the atlas. Filling the quads belongs to updateAtlasValues, which throws here, so
 * subclasses supply it. The colour setters keep the unmodified colour and scale it by opacity when
 * the texture's alpha is premultiplied.
 */
#include "engine/render/CCAtlasNode.h"

#include "engine/core/CCGLProgram.h"
#include "engine/core/CCShaderCache.h"
#include "engine/core/ccGLStateCache.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureAtlas.h"
#include "engine/render/CCTextureCache.h"
#include "platform/foundation/EngineException.h"
#include "platform/linux/gl/GLFunctions.h"

CCAtlasNode* CCAtlasNode::atlasWithTileFile(const std::string& tile, uint64_t tileWidth, uint64_t tileHeight,
                                            uint64_t itemsToRender) {
    return createAutoreleased<CCAtlasNode>([&](CCAtlasNode* node) {
        return node->initWithTileFile(tile, tileWidth, tileHeight, itemsToRender);
    });
}

CCAtlasNode::CCAtlasNode() = default;

CCAtlasNode::~CCAtlasNode() = default;

// Plain init fails, because the node needs a texture and a tile size.
bool CCAtlasNode::init() { return false; }

bool CCAtlasNode::initWithTileFile(const std::string& tile, uint64_t tileWidth, uint64_t tileHeight,
                                   uint64_t itemsToRender) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(tile);
    return initWithTexture(texture, tileWidth, tileHeight, itemsToRender);
}

bool CCAtlasNode::initWithTexture(CCTexture2D* texture, uint64_t tileWidth, uint64_t tileHeight,
                                  uint64_t itemsToRender) {
    // An empty cell would make every cell count a division by zero.
    if (tileWidth == 0 || tileHeight == 0) return false;
    if (!CCNodeRGBA::init()) return false;
    itemWidth_ = tileWidth;
    itemHeight_ = tileHeight;
    colorUnmodified_ = ccWHITE;
    opacityModifyRGB_ = true;
    // Starts with premultiplied blending; updateBlendFunc switches to source-alpha blending when
    // the texture is missing or not premultiplied.
    blendFunc_ = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    textureAtlas_ = newObject<CCTextureAtlas>(
        [&](CCTextureAtlas* atlas) { return atlas->initWithTexture(texture, itemsToRender); });
    // If the atlas cannot be made, init fails before any step below reads textureAtlas_.
    if (!textureAtlas_) return false;
    // These steps read the atlas's texture, so they must come after the atlas exists.
    updateBlendFunc();
    updateOpacityModifyRGB();
    calculateMaxItems();
    quadsToDraw_ = itemsToRender;
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture_uColor));
    // -1 when no shader was found; draw returns early in that case anyway.
    uniformColor_ = shaderProgram_ ? shaderProgram_->uniformLocationForName("u_color") : -1;
    return true;
}

void CCAtlasNode::calculateMaxItems() {
    const CCTexture2D* texture = textureAtlas_->texture();
    const CGSize size = texture ? texture->contentSize() : CGSizeZero;
    // The counts truncate, e.g. a texture 100 points tall with 32-point cells gives 3 per column;
    // with no texture both counts are 0.
    itemsPerColumn_ = static_cast<uint64_t>(size.height / static_cast<double>(itemHeight_));
    itemsPerRow_ = static_cast<uint64_t>(size.width / static_cast<double>(itemWidth_));
}

void CCAtlasNode::updateAtlasValues() {
    // Subclasses that fill the atlas must override this, because the base always throws.
    throw EngineException("CCAtlasNode:Abstract", "updateAtlasValue not overriden");
}

void CCAtlasNode::draw() {
    if (!shaderProgram_) return;
    stateCacheEnableServerState(glServerState_);
    shaderProgram_->use();
    shaderProgram_->setUniformsForBuiltins();
    stateCacheBlendFunc(blendFunc_.src, blendFunc_.dst);
    // Colour and opacity go to the shader as fractions of 255, e.g. an opacity of 128 becomes
    // about 0.502.
    const float color[4] = {displayedColor_.r / 255.0f, displayedColor_.g / 255.0f, displayedColor_.b / 255.0f,
                            displayedOpacity_ / 255.0f};
    shaderProgram_->setUniformLocationWith4fv(uniformColor_, color, 1);
    textureAtlas_->drawNumberOfQuads(quadsToDraw_, 0);
}

// Colour and opacity.

ccColor3B CCAtlasNode::color() const { return opacityModifyRGB_ ? colorUnmodified_ : CCNodeRGBA::color(); }

void CCAtlasNode::setColor(const ccColor3B& color) {
    // The unmodified colour is kept so that later opacity changes can recompute the shown colour
    // from it.
    colorUnmodified_ = color;
    ccColor3B shown = color;
    if (opacityModifyRGB_) {
        // Scales each channel by the displayed opacity, e.g. red 200 at opacity 128 shows
        // 200*128/255, which is 100.
        shown.r = static_cast<uint8_t>(shown.r * displayedOpacity_ / 255);
        shown.g = static_cast<uint8_t>(shown.g * displayedOpacity_ / 255);
        shown.b = static_cast<uint8_t>(shown.b * displayedOpacity_ / 255);
    }
    CCNodeRGBA::setColor(shown);
}

void CCAtlasNode::setOpacity(uint8_t opacity) {
    CCNodeRGBA::setOpacity(opacity);
    // Re-applies the kept colour after the base setter, so setColor uses the opacity just set.
    if (opacityModifyRGB_) setColor(colorUnmodified_);
}

void CCAtlasNode::setOpacityModifyRGB(bool modify) {
    // The colour is read before the flag changes, because color() answers from a different source
    // depending on the flag.
    const ccColor3B current = color();
    opacityModifyRGB_ = modify;
    setColor(current);
}

void CCAtlasNode::updateOpacityModifyRGB() {
    const CCTexture2D* texture = textureAtlas_->texture();
    // Premultiplied textures turn colour scaling on; without a texture it is off.
    opacityModifyRGB_ = texture && texture->hasPremultipliedAlpha();
}

void CCAtlasNode::updateBlendFunc() {
    const CCTexture2D* texture = textureAtlas_->texture();
    if (!texture || !texture->hasPremultipliedAlpha()) blendFunc_ = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
}

// Texture and atlas.

CCTexture2D* CCAtlasNode::texture() const { return textureAtlas_->texture(); }

void CCAtlasNode::setTexture(CCTexture2D* texture) {
    // The blend function and the opacity handling are then taken again from the new texture.
    textureAtlas_->setTexture(texture);
    updateBlendFunc();
    updateOpacityModifyRGB();
}

// Only swaps the atlas: the item counts, blending and opacity handling are not recalculated.
void CCAtlasNode::setTextureAtlas(CCTextureAtlas* atlas) { textureAtlas_ = atlas; }
