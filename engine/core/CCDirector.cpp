/*
 * Implements the platform-independent half of the director: the shared instance and process-wide
 * content scale, GL defaults, delta time and pausing, the scene stack, tear-down and statistics.
 * Scene-stack calls only edit scenesStack_, nextScene_ and sendCleanupToScene_; setNextScene()
 * later reads them to exit the outgoing scene, clean it up when asked and enter the new one.
 * Popping the last scene and asking for level 0 both route to end(). Pause and resume change the
 * animation interval and tell the paused observers around the flag change.
 */
#include "engine/core/CCDirector.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/CCActionManager.h"
#include "engine/core/CCConfiguration.h"
#include "engine/core/CCDirectorDisplayLink.h"
#include "engine/core/CCDirectorStats.h"
#include "engine/core/CCDrawingPrimitives.h"
#include "engine/core/CCFileUtils.h"
#include "engine/core/CCGLView.h"
#include "engine/core/HeapTrimThreshold.h"
#include "engine/core/CCScene.h"
#include "engine/core/CCScheduler.h"
#include "engine/core/CCShaderCache.h"
#include "engine/core/CCSharedCaches.h"
#include "engine/core/CCTransitionRole.h"
#include "engine/core/CCWallClock.h"
#include "engine/core/ccGLCheck.h"
#include "engine/core/ccGLStateCache.h"
#include "platform/foundation/EngineException.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/linux/gl/GLFunctions.h"

uint64_t drawCallCounter = 0;

namespace {

SharedInstance<CCDirector> sharedDirectorInstance;
float contentScale = 1;

// A function-local static, built on first use whether the factory is set or read first.
CCDirector::StatsLabelsFactory& statsLabelsFactory() {
    static CCDirector::StatsLabelsFactory factory;
    return factory;
}

// Exits in the order a node expects: the transition start first, then the exit itself.
void exitScene(CCScene* scene) {
    scene->onExitTransitionDidStart();
    scene->onExit();
}

}  // namespace

float globalContentScaleFactor() { return contentScale; }

void CCDirector::setGlobalContentScaleFactor(float factor) { contentScale = factor; }

CCDirector* CCDirector::sharedDirector() {
    return sharedDirectorInstance.get([] { return newObject<CCDirectorDisplayLink>(); });
}

void CCDirector::purgeSharedDirector() { sharedDirectorInstance.purge(); }

CCDirector::CCDirector() = default;

CCDirector::~CCDirector() = default;

bool CCDirector::init() {
    // The other fields start with their declared values.
    if (!Object::init()) return false;
    raiseHeapTrimThreshold();
    scenesStack_.reserve(10);
    scheduler_ = newObject<CCScheduler>();
    actionManager_ = newObject<CCActionManager>();
    // The action manager is ticked through the scheduler at its lowest priority and is not paused.
    scheduler_->scheduleUpdateForTarget(actionManager_.get(), CCSchedulerLowestPriority, false);
    return true;
}

std::string CCDirector::description() const {
    char fields[64];
    std::snprintf(fields, sizeof fields, "Size: %0.f x %0.f, view = ", winSizeInPoints_.width,
                  winSizeInPoints_.height);
    return describeObject(this, fields + (view_ ? view_->description() : std::string("(null)")));
}

// GL set-up.

void CCDirector::setGLDefaultValues() {
    setAlphaBlending(true);
    // Depth testing is turned on only when the view reports a non-zero depth format.
    setDepthTest(view_ && view_->depthFormat() != 0);
    setProjection(projection_);
    gl().ClearColor(0, 0, 0, 1);
}

void CCDirector::setAlphaBlending(bool on) {
    if (on) {
        // GL_ONE with GL_ONE_MINUS_SRC_ALPHA blends colours whose alpha is already premultiplied.
        stateCacheBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        stateCacheBlendFunc(GL_ONE, GL_ZERO);
    }
}

void CCDirector::setDepthTest(bool on) {
    if (on) {
        gl().ClearDepthf(1.0f);
        gl().Enable(GL_DEPTH_TEST);
        gl().DepthFunc(GL_LEQUAL);
    } else {
        gl().Disable(GL_DEPTH_TEST);
    }
}

float CCDirector::getZEye() const {
    // Example: 640 pixels high at scale 2 gives 640 / 1.1566 / 2, about 276.7.
    return static_cast<float>(winSizeInPixels_.height / 1.156599998474121 / globalContentScaleFactor());
}

// Timing.

void CCDirector::calculateDeltaTime() {
    double now = wallClockSeconds();
    if (nextDeltaTimeZero_) {
        dt_ = 0;
        nextDeltaTimeZero_ = false;
    } else {
        // Clamped at 0 so a clock that steps backwards never produces a negative delta.
        dt_ = std::max(0.0f, static_cast<float>(now - lastUpdate_));
    }
    // Updated even when the delta is forced to 0, so the next frame measures from this one.
    lastUpdate_ = now;
}

void CCDirector::startAnimation() { nextDeltaTimeZero_ = true; }

void CCDirector::pause() {
    if (isPaused_) return;
    // The running interval is kept so resume() can put it back.
    oldAnimationInterval_ = animationInterval_;
    setAnimationInterval(1 / 4.0);
    // Observers see isPaused_ still false on the first call and already true on the second.
    announcePausedChange(true);
    isPaused_ = true;
    announcePausedChange(false);
}

void CCDirector::resume() {
    if (!isPaused_) return;
    setAnimationInterval(oldAnimationInterval_);
    // Measuring from now keeps the paused span out of the next delta.
    lastUpdate_ = wallClockSeconds();
    announcePausedChange(true);
    isPaused_ = false;
    announcePausedChange(false);
    dt_ = 0;
}

uint64_t CCDirector::addPausedObserver(PausedObserver observer) {
    pausedObservers_.emplace_back(nextObserverToken_, std::move(observer));
    // Tokens start at 1 and only grow, so each observer has a distinct one; removing an unknown
    // token does nothing.
    return nextObserverToken_++;
}

void CCDirector::removePausedObserver(uint64_t token) {
    std::erase_if(pausedObservers_, [token](const auto& entry) { return entry.first == token; });
}

void CCDirector::announcePausedChange(bool beforeChange) {
    // A copy: observers may remove themselves while being told.
    auto observers = pausedObservers_;
    for (auto& [token, observer] : observers) observer(beforeChange);
}

// View and window size.

void CCDirector::setView(CCGLView* view) {
    // Setting the same view again does not rebuild the statistics labels or reset the GL defaults.
    if (view == view_.get()) return;
    view_ = view;
    // A null view makes both window sizes zero.
    CGSize size = view ? view->bounds().size : CGSizeZero;
    setWindowSize(size, size);
    if (view) {
        createStatsLabel();
        setGLDefaultValues();
    }
    CCConfiguration::sharedConfiguration()->dumpInfo();
}

void CCDirector::setWindowSize(CGSize points, CGSize pixels) {
    winSizeInPoints_ = points;
    winSizeInPixels_ = pixels;
}

CGPoint CCDirector::convertToGL(CGPoint) const { return CGPointZero; }

CGPoint CCDirector::convertToUI(CGPoint) const { return CGPointZero; }

CGPoint CCDirector::convertTouchToGL(Touch*) const { return CGPointZero; }

void CCDirector::reshapeProjection(CGSize size) {
    setWindowSize(size, size);
    setProjection(projection_);
}

bool CCDirector::shouldAutorotateToInterfaceOrientation(int orientation) {
    return delegate_ ? delegate_->shouldAutorotateToInterfaceOrientation(orientation) : true;
}

// Scene stack.

void CCDirector::runWithScene(CCScene* scene) {
    pushScene(scene);
    startAnimation();
}

void CCDirector::pushScene(CCScene* scene) {
    engineAssert(scene != nullptr, "Argument must be non-nil");
    // The scene being covered stays on the stack, so it is exited but not cleaned up at the
    // switch.
    sendCleanupToScene_ = false;
    scenesStack_.emplace_back(scene);
    nextScene_ = scene;
}

void CCDirector::replaceScene(CCScene* scene) {
    engineAssert(scene != nullptr, "Argument must be non-nil");
    if (scenesStack_.empty()) {
        systemLog("CCDirector: replaceScene: with no scene on the stack; run a scene first");
        return;
    }
    sendCleanupToScene_ = true;
    // The replaced scene is dropped from the stack here and cleaned up when the switch happens.
    scenesStack_.back() = scene;
    nextScene_ = scene;
}

void CCDirector::popScene() {
    if (scenesStack_.empty()) {
        systemLog("CCDirector: popScene with no scene on the stack");
        return;
    }
    // The popped scene's reference goes here; runningScene_ still holds it until the switch.
    scenesStack_.pop_back();
    if (scenesStack_.empty()) {
        end();
        return;
    }
    sendCleanupToScene_ = true;
    nextScene_ = scenesStack_.back().get();
}

void CCDirector::popToRootScene() { popToSceneStackLevel(1); }

void CCDirector::popToSceneStackLevel(uint64_t level) {
    if (level == 0) {
        end();
        return;
    }
    // A level at or above the stack size leaves everything as it is. Example: with 3 scenes, level
    // 1 pops two.
    if (level >= scenesStack_.size()) return;
    while (scenesStack_.size() > level) {
        // Held until its calls are done: the stack may hold its last reference.
        Ref<CCScene> top = scenesStack_.back();
        if (top->isRunning()) exitScene(top.get());
        top->cleanup();
        scenesStack_.pop_back();
    }
    nextScene_ = scenesStack_.back().get();
    // The popped scenes were already cleaned up in the loop, so the switch does not clean up
    // again.
    sendCleanupToScene_ = false;
}

void CCDirector::setNextScene() {
    // Held through its exit calls, which may end the director.
    Ref<CCScene> outgoing = runningScene_;
    const bool runningIsTransition = isTransitionScene(outgoing.get());
    const bool nextIsTransition = isTransitionScene(nextScene_);
    // When the next scene is a transition, the outgoing scene is not exited here.
    if (!nextIsTransition && outgoing) {
        exitScene(outgoing.get());
        if (sendCleanupToScene_) outgoing->cleanup();
    }
    runningScene_ = nextScene_;
    nextScene_ = nullptr;
    // When the outgoing scene was a transition, the incoming scene is not entered here.
    if (!runningIsTransition && runningScene_) {
        runningScene_->onEnter();
        runningScene_->onEnterTransitionDidFinish();
    }
}

void CCDirector::end() {
    if (runningScene_) {
        // Moved out first, so runningScene_ is already null while the scene's exit calls run.
        Ref<CCScene> outgoing = std::move(runningScene_);
        exitScene(outgoing.get());
        outgoing->cleanup();
    }
    nextScene_ = nullptr;
    scenesStack_.clear();
    stopAnimation();
    statsLabels_.reset();
    delegate_ = nullptr;
    // Also zeroes the window sizes through setView(), after the labels and delegate are gone.
    setView(nullptr);

    purgeSharedCache(CCSharedCache::bitmapFontConfigurations);
    drawingPrimitivesFree();
    purgeSharedCache(CCSharedCache::animations);
    purgeSharedCache(CCSharedCache::spriteFrames);
    purgeSharedCache(CCSharedCache::textures);
    CCShaderCache::purgeSharedShaderCache();
    CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    stateCacheInvalidate();
    // A GL error left by the teardown is printed, when there is a GL to ask.
    if (gl().GetError) checkGLError("end", 503);
}

void CCDirector::purgeCachedData() {
    purgeSharedCache(CCSharedCache::bitmapFontConfigurations);
    // Unused textures are purged only while the director has a view.
    if (sharedDirector()->view()) purgeSharedCache(CCSharedCache::unusedTextures);
    CCFileUtils::sharedFileUtils()->purgeCachedEntries();
}

void CCDirector::setNotificationNode(CCNode* node) { notificationNode_ = node; }

void CCDirector::setScheduler(CCScheduler* scheduler) { scheduler_ = scheduler; }

void CCDirector::setActionManager(CCActionManager* actionManager) { actionManager_ = actionManager; }

// The frame's drawing of the scenes and the statistics.

void CCDirector::visitScenes() {
    if (runningScene_) runningScene_->visit();
    if (notificationNode_) notificationNode_->visit();
    if (displayStats_) showStats();
}

void CCDirector::setStatsLabelsFactory(StatsLabelsFactory factory) { statsLabelsFactory() = std::move(factory); }

void CCDirector::createStatsLabel() {
    statsLabels_.reset();
    // With no factory installed, statistics are counted but no labels exist to draw.
    if (statsLabelsFactory()) statsLabels_ = statsLabelsFactory()();
}

void CCDirector::showStats() {
    ++frames_;
    accumDt_ += dt_;
    // Rates are recomputed once more than about a tenth of a second has built up. Example: 7
    // frames over 0.116 s give about 60.3 frames a second.
    if (displayStats_ && accumDt_ > 0.10000000149011612) {
        frameRate_ = static_cast<double>(frames_) / accumDt_;
        frames_ = 0;
        accumDt_ = 0;
        if (statsLabels_) statsLabels_->update(secondsPerFrame_, frameRate_, drawCallCounter);
    }
    if (statsLabels_) statsLabels_->visit();
    // Reset on every call, so the count shown covers only the frames since the last statistics
    // update.
    drawCallCounter = 0;
}

// Time from the last delta measurement to now, so it covers the frame's work after the delta was
// taken.
void CCDirector::calculateMPF() { secondsPerFrame_ = static_cast<float>(wallClockSeconds() - lastUpdate_); }

// The director's thread.

void CCDirector::performBlock(std::function<void()> block, bool waitUntilDone) {
    // A call that does not wait is always queued, even from the director's thread. While
    // runningThread_ is still default-constructed it matches no thread, so every call is queued.
    if (waitUntilDone && std::this_thread::get_id() == runningThread_) {
        block();
        return;
    }
    performOnMainThread(std::move(block), waitUntilDone);
}

void CCDirector::performBlock(std::function<void(Object*)> block, Object* object, bool waitUntilDone) {
    // The lambda captures the reference by value, keeping the object alive until the block has
    // run.
    Ref<Object> held(object);
    performBlock([block = std::move(block), held] { block(held.get()); }, waitUntilDone);
}
