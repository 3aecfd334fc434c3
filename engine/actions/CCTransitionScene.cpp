/*
 * Base transition scene. init records the incoming scene, takes the director's running scene as
 * the outgoing one and calls sceneOrder; draw visits both scenes in that order. onEnter and onExit
 * pass the scenes' transition calls along and switch touch dispatch off and back on. Subclasses
 * end by calling finish, which resets both scenes and schedules setNewScene for a later tick, when
 * the director replaces the transition with the incoming scene.
 */
#include "engine/actions/CCTransitionScene.h"

#include "engine/core/CCCamera.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCTouchDispatcher.h"

namespace {

void setTouchDispatch(bool on) {
    if (CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->touchDispatcher()) {
        dispatcher->setDispatchEvents(on);
    }
}

// Back to the plain state: placed at the origin, unscaled, unrotated, default camera.
void resetScene(CCScene* scene, bool visible) {
    // A null scene is skipped, so a transition that lacks one of its scenes can still finish.
    if (!scene) return;
    scene->setVisible(visible);
    scene->setPosition({0, 0});
    scene->setScale(1.0f);
    scene->setRotation(0);
    scene->camera()->restore();
}

}  // namespace

CCTransitionScene* CCTransitionScene::transitionWithDuration(ccTime duration, CCScene* scene) {
    return createAutoreleased<CCTransitionScene>(
        [&](CCTransitionScene* transition) { return transition->initWithDuration(duration, scene); });
}

bool CCTransitionScene::initWithDuration(ccTime duration, CCScene* scene) {
    if (!CCScene::init()) return false;
    duration_ = duration;
    inScene_ = scene;
    outScene_ = CCDirector::sharedDirector()->runningScene();
    sceneOrder();
    return true;
}

void CCTransitionScene::sceneOrder() { inSceneOnTop_ = true; }

void CCTransitionScene::draw() {
    CCScene::draw();
    // The scene visited first is drawn underneath, and inSceneOnTop_ puts the incoming scene
    // second.
    CCScene* first = inSceneOnTop_ ? outScene_.get() : inScene_.get();
    CCScene* second = inSceneOnTop_ ? inScene_.get() : outScene_.get();
    if (first) first->visit();
    if (second) second->visit();
}

void CCTransitionScene::finish() {
    resetScene(inScene_, true);
    resetScene(outScene_, false);
    schedule(SEL(CCTransitionScene, setNewScene), 0);
}

void CCTransitionScene::setNewScene(ccTime) {
    // Unscheduled at once, so the hand-over runs a single time.
    unschedule(SEL(CCTransitionScene, setNewScene));
    CCDirector* director = CCDirector::sharedDirector();
    // Read before the replacement changes it.
    sendCleanupToScene_ = director->sendCleanupToScene();
    director->replaceScene(inScene_);
    // finish hid the outgoing scene, so it is made visible again once the replacement is done.
    if (outScene_) outScene_->setVisible(true);
}

void CCTransitionScene::hideOutShowIn() {
    if (inScene_) inScene_->setVisible(true);
    if (outScene_) outScene_->setVisible(false);
}

void CCTransitionScene::onEnter() {
    CCScene::onEnter();
    setTouchDispatch(false);
    if (outScene_) outScene_->onExitTransitionDidStart();
    if (inScene_) inScene_->onEnter();
}

void CCTransitionScene::onExit() {
    CCScene::onExit();
    setTouchDispatch(true);
    if (outScene_) outScene_->onExit();
    if (inScene_) inScene_->onEnterTransitionDidFinish();
}

void CCTransitionScene::cleanup() {
    CCScene::cleanup();
    if (sendCleanupToScene_ && outScene_) outScene_->cleanup();
}
