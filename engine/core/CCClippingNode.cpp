/*
 * Implements stencil clipping: each visit takes the next free stencil bit, draws the stencil node
 * into that bit only, then draws this node and its children where this bit and every outer bit are
 * set. The file-level stencilBits and currentLayer are shared by all clipping nodes, so nesting
 * works only through the recursion of visit(), which raises currentLayer on entry and lowers it on
 * exit. SavedStencilState captures the GL stencil and depth state before the bit is written and
 * puts it back afterwards. The stencil node is not a child, so the lifecycle overrides forward
 * enter and exit calls to it by hand.
 */
#include "engine/core/CCClippingNode.h"

#include "engine/core/CCArray.h"
#include "engine/core/CCGLProgram.h"
#include "engine/core/CCShaderCache.h"
#include "engine/core/MatrixStack.h"
#include "platform/linux/gl/GLFunctions.h"

namespace {

// The framebuffer's stencil bits, -1 until the first clipping node reads them.
int32_t stencilBits = -1;
// The stencil bit of the clipping node being visited, -1 outside any.
int32_t currentLayer = -1;

// Reading the bits once means a framebuffer made later with a different stencil depth is not seen.
void readStencilBitsOnce() {
    static bool read = false;
    if (read) return;
    read = true;
    GLint bits = 0;
    gl().GetIntegerv(GL_STENCIL_BITS, &bits);
    stencilBits = bits;
}

// The stencil and depth state a clipping node changes and puts back.
struct SavedStencilState {
    SavedStencilState() {
        testEnabled = gl().IsEnabled(GL_STENCIL_TEST) != GL_FALSE;
        gl().GetIntegerv(GL_STENCIL_WRITEMASK, &writeMask);
        gl().GetIntegerv(GL_STENCIL_FUNC, &function);
        gl().GetIntegerv(GL_STENCIL_REF, &reference);
        gl().GetIntegerv(GL_STENCIL_VALUE_MASK, &valueMask);
        gl().GetIntegerv(GL_STENCIL_FAIL, &fail);
        gl().GetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &depthFail);
        gl().GetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &pass);
        gl().GetBooleanv(GL_DEPTH_WRITEMASK, &depthWriteMask);
    }
    void restoreStencil() const {
        gl().StencilFunc(static_cast<GLenum>(function), reference, static_cast<GLuint>(valueMask));
        gl().StencilOp(static_cast<GLenum>(fail), static_cast<GLenum>(depthFail), static_cast<GLenum>(pass));
        gl().StencilMask(static_cast<GLuint>(writeMask));
        // Only disables: visit() enabled the test itself, so a test that was on before stays on.
        if (!testEnabled) gl().Disable(GL_STENCIL_TEST);
    }

    bool testEnabled = false;
    GLint writeMask = 0, function = 0, reference = 0, valueMask = 0;
    GLint fail = 0, depthFail = 0, pass = 0;
    GLboolean depthWriteMask = GL_TRUE;
};

}  // namespace

void setShaderProgramRecursively(CCNode* node, CCGLProgram* program) {
    node->setShaderProgram(program);
    CCArray* children = node->children();
    if (!children) return;
    for (uint64_t i = 0; i < children->count(); ++i) {
        setShaderProgramRecursively(static_cast<CCNode*>(children->objectAtIndex(i)), program);
    }
}

CCClippingNode* CCClippingNode::clippingNode() { return createAutoreleased<CCClippingNode>(); }

CCClippingNode* CCClippingNode::clippingNodeWithStencil(CCNode* stencil) {
    return createAutoreleased<CCClippingNode>(
        [stencil](CCClippingNode* node) { return node->initWithStencil(stencil); });
}

bool CCClippingNode::init() { return initWithStencil(nullptr); }

// A null stencil is allowed; visit() then treats the node as having nothing to clip with.
bool CCClippingNode::initWithStencil(CCNode* stencil) {
    if (!CCNode::init()) return false;
    stencil_ = stencil;
    alphaThreshold_ = 1;
    inverted_ = false;
    readStencilBitsOnce();
    return true;
}

// Enter calls go to this node first and then to the stencil; the exit calls below reverse that
// order.
void CCClippingNode::onEnter() {
    CCNode::onEnter();
    if (stencil_) stencil_->onEnter();
}

void CCClippingNode::onEnterTransitionDidFinish() {
    CCNode::onEnterTransitionDidFinish();
    if (stencil_) stencil_->onEnterTransitionDidFinish();
}

void CCClippingNode::onExitTransitionDidStart() {
    if (stencil_) stencil_->onExitTransitionDidStart();
    CCNode::onExitTransitionDidStart();
}

void CCClippingNode::onExit() {
    if (stencil_) stencil_->onExit();
    CCNode::onExit();
}

void CCClippingNode::visit() {
    // Covers both 0 stencil bits and -1, the value before any bits were read: the node draws as a
    // plain node.
    if (stencilBits < 1) {
        CCNode::visit();
        return;
    }
    if (!stencil_ || !stencil_->visible()) {
        // With no visible stencil, a normal node hides everything and an inverted one shows
        // everything.
        if (inverted_) CCNode::visit();
        return;
    }
    const int32_t layer = currentLayer + 1;
    if (layer == stencilBits) {
        // Every stencil bit is taken by the clipping nodes around this one.
        CCNode::visit();
        return;
    }
    currentLayer = layer;
    const GLuint mask = 1u << layer;
    // Worked example: at layer 2, mask is 4 and maskAndBelow is 7, covering bits 0 to 2.
    const GLuint maskAndBelow = mask | (mask - 1);
    const SavedStencilState saved;

    // Write only this layer's bit: start it at 1 (inverted) or 0, then let
    // every fragment of the stencil flip it, drawing no colour.
    gl().Enable(GL_STENCIL_TEST);
    gl().StencilMask(mask);
    gl().DepthMask(GL_FALSE);
    // The write mask set above limits the clear to this layer's bit, so outer layers' bits
    // survive.
    gl().ClearStencil(inverted_ ? ~0 : 0);
    gl().Clear(GL_STENCIL_BUFFER_BIT);
    // GL_NEVER makes every stencil fragment fail, so no colour is written and the fail operation
    // runs for each one: REPLACE writes the reference (this bit), ZERO clears it.
    gl().StencilFunc(GL_NEVER, static_cast<GLint>(mask), mask);
    gl().StencilOp(inverted_ ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);

    if (alphaThreshold_ < 1) {
        CCGLProgram* program =
            CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColorAlphaTest);
        program->use();
        program->setUniformLocationWithF1(program->uniformLocationForName(kCCUniformAlphaTestValue), alphaThreshold_);
        // Replaces the programs of the stencil and all its descendants; they are not put back
        // after the visit.
        setShaderProgramRecursively(stencil_.get(), program);
    }

    matrixStackPushCurrent();
    // The stencil is drawn with this node's transform, so it clips in this node's coordinate
    // space.
    transform();
    stencil_->visit();
    matrixStackPopCurrent();

    // Draw the node where this layer's bit and every outer layer's bit are set.
    gl().DepthMask(saved.depthWriteMask);
    // Example at layer 1: reference and mask are both 3, so only pixels with bits 0 and 1 both set
    // pass.
    gl().StencilFunc(GL_EQUAL, static_cast<GLint>(maskAndBelow), maskAndBelow);
    gl().StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    CCNode::visit();

    saved.restoreStencil();
    // Returns currentLayer to its value on entry, so a sibling clipping node reuses the same bit.
    currentLayer = layer - 1;
}
