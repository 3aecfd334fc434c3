/*
 * Fade transition that covers the scenes with a colour layer. onEnter adds the layer, still fully
 * transparent, under the tag kSceneFade. It then runs a sequence on that layer: fade in over half
 * the duration, call hideOutShowIn to swap the scenes while the screen is covered, fade out over
 * the other half, then call finish. onExit removes the layer again.
 */
#include "engine/actions/CCTransitionFade.h"

#include "engine/actions/CCActionCallFunc.h"
#include "engine/actions/CCActionFade.h"
#include "engine/actions/CCSequence.h"
#include "engine/core/CCLayerColor.h"

CCTransitionFade* CCTransitionFade::transitionWithDuration(ccTime duration, CCScene* scene) {
    return createAutoreleased<CCTransitionFade>(
        [&](CCTransitionFade* transition) { return transition->initWithDuration(duration, scene); });
}

CCTransitionFade* CCTransitionFade::transitionWithDuration(ccTime duration, CCScene* scene, const ccColor3B& color) {
    return createAutoreleased<CCTransitionFade>(
        [&](CCTransitionFade* transition) { return transition->initWithDuration(duration, scene, color); });
}

bool CCTransitionFade::initWithDuration(ccTime duration, CCScene* scene) {
    return initWithDuration(duration, scene, ccColor3B{0, 0, 0});
}

bool CCTransitionFade::initWithDuration(ccTime duration, CCScene* scene, const ccColor3B& color) {
    if (!CCTransitionScene::initWithDuration(duration, scene)) return false;
    color_ = {color.r, color.g, color.b, 0};
    return true;
}

void CCTransitionFade::onEnter() {
    CCTransitionScene::onEnter();
    // Transparent at first, whatever the colour.
    CCLayerColor* layer = CCLayerColor::layerWithColor(color_);
    if (inScene_) inScene_->setVisible(false);
    addChild(layer, 2, kSceneFade);
    CCNode* fader = getChildByTag(kSceneFade);
    // With a duration of 2, the layer is opaque at 1 second, which is when the incoming scene,
    // hidden above, becomes visible.
    fader->runAction(CCSequence::actions({
        CCFadeIn::actionWithDuration(duration_ / 2),
        CCCallFunc::actionWithTarget(this, SEL(CCTransitionScene, hideOutShowIn)),
        CCFadeOut::actionWithDuration(duration_ / 2),
        CCCallFunc::actionWithTarget(this, SEL(CCTransitionScene, finish)),
    }));
}

void CCTransitionFade::onExit() {
    CCTransitionScene::onExit();
    removeChildByTag(kSceneFade, true);
}
