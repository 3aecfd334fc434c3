/*
 * Builds, resizes, recolours and draws a flat rectangle layer. Init stores colour and opacity,
 * fills the corner colours through the virtual updateColor and then sizes the rectangle.
 * setContentSize writes the corner coordinates before passing the size to the base. The colour and
 * opacity setters let the base store the new value first, then refresh the corners. draw hands
 * both arrays to the position-colour shader and issues one four-vertex triangle strip.
 */
#include "engine/core/CCLayerColor.h"

#include "engine/core/CCDirector.h"
#include "engine/core/CCGLProgram.h"
#include "engine/core/CCShaderCache.h"
#include "engine/core/ccGLStateCache.h"
#include "platform/linux/gl/GLFunctions.h"

CCLayerColor* CCLayerColor::layerWithColor(const ccColor4B& color, float width, float height) {
    // The lambda captures by reference and runs inside this call, so the arguments are still alive
    // when initWithColor reads them.
    return createAutoreleased<CCLayerColor>([&](CCLayerColor* l) { return l->initWithColor(color, width, height); });
}

CCLayerColor* CCLayerColor::layerWithColor(const ccColor4B& color) {
    return createAutoreleased<CCLayerColor>([&](CCLayerColor* l) { return l->initWithColor(color); });
}

CCLayerColor* CCLayerColor::node() { return createAutoreleased<CCLayerColor>(); }

bool CCLayerColor::init() { return initWithColor(ccColor4B{0, 0, 0, 0}); }

bool CCLayerColor::initWithColor(const ccColor4B& color) {
    // The window size is narrowed to float for the sized overload.
    const CGSize size = CCDirector::sharedDirector()->winSize();
    return initWithColor(color, static_cast<float>(size.width), static_cast<float>(size.height));
}

bool CCLayerColor::initWithColor(const ccColor4B& color, float width, float height) {
    if (!CCLayerRGBA::init()) return false;
    blendFunc_ = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    // Real and displayed values are set directly rather than through the setters, so no cascade or
    // early updateColor runs before init finishes.
    displayedColor_ = realColor_ = {color.r, color.g, color.b};
    displayedOpacity_ = realOpacity_ = color.a;
    // The vertices are zeroed first because setContentSize writes only the x of corners 1 and 3
    // and the y of corners 2 and 3. Corner 0 stays at the origin.
    for (ccVertex2F& vertex : squareVertices_) vertex = {0, 0};
    // This is a virtual call, so a subclass that stored its own fields beforehand computes its
    // corners here.
    updateColor();
    setContentSize({width, height});
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionColor));
    return true;
}

void CCLayerColor::setContentSize(CGSize size) {
    // Corners 1 and 3 form the right edge and corners 2 and 3 the top edge. For example, 100×50
    // gives (0,0), (100,0), (0,50), (100,50).
    squareVertices_[1].x = squareVertices_[3].x = static_cast<float>(size.width);
    squareVertices_[2].y = squareVertices_[3].y = static_cast<float>(size.height);
    // The vertices are written even when the base finds the size unchanged and returns early.
    CCLayerRGBA::setContentSize(size);
}

// Despite its name, this sets both width and height.
void CCLayerColor::changeWidth(float width, float height) { setContentSize({width, height}); }

void CCLayerColor::changeWidth(float width) { setContentSize({width, contentSize_.height}); }

void CCLayerColor::changeHeight(float height) { setContentSize({contentSize_.width, height}); }

void CCLayerColor::updateColor() {
    // Bytes map to 0–1 floats. For example, opacity 128 gives about 0.502.
    const ccColor4F color{displayedColor_.r / 255.0f, displayedColor_.g / 255.0f, displayedColor_.b / 255.0f,
                          displayedOpacity_ / 255.0f};
    for (ccColor4F& corner : squareColors_) corner = color;
}

void CCLayerColor::setColor(const ccColor3B& color) {
    // The base updates the colour first, because updateColor reads the displayed colour.
    CCLayerRGBA::setColor(color);
    updateColor();
}

void CCLayerColor::setOpacity(uint8_t opacity) {
    CCLayerRGBA::setOpacity(opacity);
    updateColor();
}

void CCLayerColor::draw() {
    stateCacheEnableServerState(glServerState_);
    shaderProgram_->use();
    // This needs use() first: the built-in uniforms go to the program in use.
    shaderProgram_->setUniformsForBuiltins();
    stateCacheEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_Color);
    // Straight from client memory: four corners, recomputed only when the colour changes.
    gl().VertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, squareVertices_);
    gl().VertexAttribPointer(kCCVertexAttrib_Color, 4, GL_FLOAT, GL_FALSE, 0, squareColors_);
    // The blend function applies only while this rectangle is drawn through the state cache.
    stateCacheBlendFunc(blendFunc_.src, blendFunc_.dst);
    gl().DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // Counts this draw call.
    ++drawCallCounter;
}
