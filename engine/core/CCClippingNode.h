#pragma once
// CCClippingNode: draws itself and its children only where its stencil node
// draws (or, inverted, only where it does not). Each nesting level uses one
// bit of the framebuffer's stencil buffer, so nested clipping nodes intersect
// their areas. The framebuffer's stencil bits are read once per process, when
// the first clipping node is made: without stencil bits, clipping nodes clip
// nothing, and levels beyond the available bits are left unclipped.
//
// With an alpha threshold below 1 the stencil draws through the alpha-test
// program, so only its texels above the threshold clip; the stencil keeps
// that program afterwards.

#include "engine/core/CCNode.h"

class CCClippingNode : public CCNode {
public:
    static CCClippingNode* clippingNode();
    static CCClippingNode* clippingNodeWithStencil(CCNode* stencil);

    bool init() override;
    virtual bool initWithStencil(CCNode* stencil);
    const char* className() const override { return "CCClippingNode"; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void visit() override;

    CCNode* stencil() const { return stencil_.get(); }
    void setStencil(CCNode* stencil) { stencil_ = stencil; }
    bool inverted() const { return inverted_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    float alphaThreshold() const { return alphaThreshold_; }
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }

private:
    Ref<CCNode> stencil_;
    bool inverted_ = false;
    float alphaThreshold_ = 1;
};

// Sets the program on the node and on every descendant, depth first.
void setShaderProgramRecursively(CCNode* node, CCGLProgram* program);
