/*
 * Snapshots both scenes into render textures and stacks them in a layer with the outgoing one on
 * top, then fades that one out. When the fade ends, the scenes are swapped and the transition
 * finishes. The layer is tagged kSceneFade so onExit can remove it.
 */
#include "engine/nodes/CCTransitionCrossFade.h"

#include "engine/actions/CCActionCallFunc.h"
#include "engine/actions/CCActionFade.h"
#include "engine/actions/CCSequence.h"
#include "engine/actions/CCTransitionFade.h"
#include "engine/actions/TransitionSupport.h"
#include "engine/core/CCLayerColor.h"
#include "engine/nodes/CCRenderTexture.h"
#include "engine/nodes/TransitionSnapshot.h"
#include "engine/render/CCSprite.h"
#include "platform/linux/gl/GLFunctions.h"

CCTransitionCrossFade* CCTransitionCrossFade::transitionWithDuration(ccTime duration, CCScene* scene) {
    return makeTransition<CCTransitionCrossFade>(duration, scene);
}

void CCTransitionCrossFade::draw() {}

void CCTransitionCrossFade::onEnter() {
    CCTransitionScene::onEnter();
    CCLayerColor* layer = CCLayerColor::layerWithColor({0, 0, 0, 0});
    CCRenderTexture* inTexture = windowRenderTexture();
    // The second texture is only asked for if the first one was made.
    CCRenderTexture* outTexture = inTexture ? windowRenderTexture() : nullptr;
    // Without snapshots there is nothing to fade: hand over at once.
    if (!outTexture) {
        finish();
        return;
    }
    snapshotScene(inTexture, inScene_);
    snapshotScene(outTexture, outScene_);

    // The incoming snapshot adds its colours, while the outgoing one blends by its own alpha, so
    // the incoming snapshot shows through as the outgoing opacity falls.
    inTexture->sprite()->setBlendFunc({GL_ONE, GL_ONE});
    outTexture->sprite()->setBlendFunc({GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA});
    // The outgoing snapshot draws on top.
    layer->addChild(inTexture);
    layer->addChild(outTexture);
    inTexture->sprite()->setOpacity(255);
    outTexture->sprite()->setOpacity(255);

    // hideOutShowIn runs before finish, once the full duration has passed.
    outTexture->sprite()->runAction(CCSequence::actions({
        CCFadeTo::actionWithDuration(duration_, 0),
        CCCallFunc::actionWithTarget(this, SEL(CCTransitionScene, hideOutShowIn)),
        CCCallFunc::actionWithTarget(this, SEL(CCTransitionScene, finish)),
    }));
    addChild(layer, 2, kSceneFade);
}

void CCTransitionCrossFade::onExit() {
    removeChildByTag(kSceneFade, true);
    CCTransitionScene::onExit();
}
