#pragma once
// The director: the one object that runs the engine. It owns the scene stack
// and the running scene, the scheduler and the action manager, the GL view and
// its projection, the frame's delta time, the pause state and the statistics.
//
// CCDirector holds what does not depend on the platform (scene stack, timing,
// statistics, cache purges); CCDirectorIOS adds the frame itself, the viewport
// and projections, the content scale and the coordinate conversions;
// CCDirectorDisplayLink drives the frames from the display-synchronised timer.
// The shared director is a CCDirectorDisplayLink.
//
// Scene changes only record the next scene; the switch happens inside a frame,
// after the scheduler tick and before the visit, so a change requested during
// the tick takes effect in the same frame and one requested between frames in
// the next.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/ccTypes.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Ref.h"

class CCActionManager;
class CCDirector;
class CCDirectorStatsLabels;
class CCGLView;
class CCNode;
class CCScene;
class CCScheduler;
class CCTouchDispatcher;
class Touch;

// Pixels per point (1 or 2), process-wide; changed only through the director.
float globalContentScaleFactor();

// GL draw calls since the statistics last read it; every drawing routine adds 1
// per draw call.
extern uint64_t drawCallCounter;

enum CCDirectorProjection : int32_t {
    kCCDirectorProjection2D = 0,      // orthographic
    kCCDirectorProjection3D = 1,      // perspective
    kCCDirectorProjectionCustom = 2,  // the delegate's updateProjection
    kCCDirectorProjectionDefault = kCCDirectorProjection3D,
};

// Every operation is optional: the defaults do what the director does when the
// delegate does not answer.
class CCDirectorDelegate {
public:
    virtual ~CCDirectorDelegate() = default;
    // Loads the matrices of the custom projection.
    virtual void updateProjection() {}
    virtual bool shouldAutorotateToInterfaceOrientation(int /*orientation*/) { return true; }
    // Called after each reshape of the projection.
    virtual void directorDidReshapeProjection(CCDirector* /*director*/) {}
};

class CCDirector : public Object {
public:
    // The shared director, made and initialised on first use: a CCDirectorDisplayLink.
    static CCDirector* sharedDirector();
    // Lets the shared director go (it lives on while others hold it); the next
    // sharedDirector() makes a fresh one. For tear-down and tests.
    static void purgeSharedDirector();

    CCDirector();  // out of line: the owned fields' classes are only declared here
    ~CCDirector() override;

    bool init() override;
    const char* className() const override { return "CCDirector"; }
    // "<CCDirector = 0x.. | Size: 480 x 320, view = ...>"
    std::string description() const override;

    // Blending, depth test, projection and clear colour for a new view.
    virtual void setGLDefaultValues();
    // One frame; the platform director draws it.
    virtual void drawScene() {}
    // The frame's delta time from the wall clock: 0 when the next delta was
    // asked to be zero, never negative, not capped.
    virtual void calculateDeltaTime();
    // On a memory warning: bitmap-font configurations, unused textures (with a
    // view) and the file lookup's caches.
    virtual void purgeCachedData();

    CCDirectorProjection projection() const { return projection_; }
    // The eye distance of the 3D projection.
    float getZEye() const;
    virtual void setViewport() {}
    virtual void setProjection(CCDirectorProjection /*kind*/) {}
    // These two need the view's GL context.
    void setAlphaBlending(bool on);
    void setDepthTest(bool on);

    // Retains the view; a view brings the GL defaults and the statistics labels.
    virtual void setView(CCGLView* view);
    CCGLView* view() const { return view_.get(); }

    // View points (origin top left) to GL points (origin bottom left) and back;
    // the base director answers (0, 0).
    virtual CGPoint convertToGL(CGPoint viewPoint) const;
    virtual CGPoint convertToUI(CGPoint glPoint) const;
    virtual CGPoint convertTouchToGL(Touch* touch) const;

    CGSize winSize() const { return winSizeInPoints_; }
    CGSize winSizeInPixels() const { return winSizeInPixels_; }
    // Both window sizes become the size; the projection is set again.
    virtual void reshapeProjection(CGSize size);

    // Scene stack. Each change only records the next scene.
    virtual void runWithScene(CCScene* scene);
    void replaceScene(CCScene* scene);
    void pushScene(CCScene* scene);
    // Popping the last scene ends the director.
    void popScene();
    void popToRootScene();
    void popToSceneStackLevel(uint64_t level);
    // Exits the running scene, empties the stack, stops the frames, drops the
    // view and purges every shared cache.
    virtual void end();
    // The switch to the next scene, made inside the frame.
    void setNextScene();

    // Paused: frames go on (four a second) but the scheduler does not tick.
    void pause();
    void resume();
    virtual void startAnimation();
    virtual void stopAnimation() {}
    virtual void setAnimationInterval(double /*seconds*/) {}

    // Statistics: counted and drawn inside the frame while displayStats is on.
    void showStats();
    void calculateMPF();
    // (Re)builds the statistics labels through the installed factory.
    virtual void createStatsLabel();
    using StatsLabelsFactory = std::function<std::unique_ptr<CCDirectorStatsLabels>()>;
    // The statistics labels are drawn by a library above the core, which
    // installs how to build them; without one, statistics are counted only.
    static void setStatsLabelsFactory(StatsLabelsFactory factory);

    double animationInterval() const { return animationInterval_; }
    CCScene* runningScene() const { return runningScene_.get(); }
    bool displayStats() const { return displayStats_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool nextDeltaTimeZero() const { return nextDeltaTimeZero_; }
    void setNextDeltaTimeZero(bool zero) { nextDeltaTimeZero_ = zero; }
    bool isPaused() const { return isPaused_; }
    bool isAnimating() const { return isAnimating_; }
    bool sendCleanupToScene() const { return sendCleanupToScene_; }
    std::thread::id runningThread() const { return runningThread_; }
    CCNode* notificationNode() const { return notificationNode_.get(); }
    void setNotificationNode(CCNode* node);
    CCDirectorDelegate* delegate() const { return delegate_; }
    void setDelegate(CCDirectorDelegate* delegate) { delegate_ = delegate; }
    uint64_t totalFrames() const { return totalFrames_; }
    double secondsPerFrame() const { return secondsPerFrame_; }
    double frameRate() const { return frameRate_; }
    ccTime deltaTime() const { return dt_; }
    CCScheduler* scheduler() const { return scheduler_.get(); }
    void setScheduler(CCScheduler* scheduler);
    CCActionManager* actionManager() const { return actionManager_.get(); }
    void setActionManager(CCActionManager* actionManager);
    // The scenes on the stack, the current one last.
    const std::vector<Ref<CCScene>>& scenesStack() const { return scenesStack_; }

    // Observers of "isPaused": called with true before and false after each change.
    using PausedObserver = std::function<void(bool beforeChange)>;
    uint64_t addPausedObserver(PausedObserver observer);
    void removePausedObserver(uint64_t token);

    // Runs a block on the director's thread; with wait, the caller blocks until
    // it ran (at once when the caller is that thread).
    void performBlock(std::function<void()> block, bool waitUntilDone);
    void performBlock(std::function<void(Object*)> block, Object* object, bool waitUntilDone);

    // Operations of the platform director; the base has no touch dispatcher
    // and keeps the content scale it has.
    virtual CCTouchDispatcher* touchDispatcher() const { return nullptr; }
    virtual void setTouchDispatcher(CCTouchDispatcher* /*dispatcher*/) {}
    float contentScaleFactor() const { return globalContentScaleFactor(); }
    virtual void setContentScaleFactor(double /*factor*/) {}
    virtual bool enableRetinaDisplay(bool /*enabled*/) { return false; }
    virtual bool shouldAutorotateToInterfaceOrientation(int orientation);

    // Older names.
    [[deprecated("use isPaused")]]
    bool getIsPaused() const { return isPaused(); }
    [[deprecated("use setDisplayStats")]]
    void setDisplayFPS(bool on) { setDisplayStats(on); }
    [[deprecated("use setView")]]
    void setOpenGLView(CCGLView* view) { setView(view); }
    [[deprecated("use view")]]
    CCGLView* openGLView() const { return view_.get(); }

protected:
    static void setGlobalContentScaleFactor(float factor);
    void setWindowSize(CGSize points, CGSize pixels);
    // Visits the running scene, then the notification node, then the statistics.
    void visitScenes();
    void countFrame() { ++totalFrames_; }

    double animationInterval_ = 1.0 / 60;
    double oldAnimationInterval_ = 1.0 / 60;
    bool isPaused_ = false;
    bool isAnimating_ = false;
    double lastUpdate_ = 0;  // wall-clock seconds of the last delta measurement
    ccTime dt_ = 0;
    bool nextDeltaTimeZero_ = false;
    CCDirectorProjection projection_ = kCCDirectorProjectionDefault;
    CCScene* nextScene_ = nullptr;  // held by the stack
    std::thread::id runningThread_;

private:
    void announcePausedChange(bool beforeChange);

    bool displayStats_ = false;
    uint64_t frames_ = 0;
    uint64_t totalFrames_ = 0;
    double secondsPerFrame_ = 0;
    double accumDt_ = 0;
    double frameRate_ = 0;
    std::unique_ptr<CCDirectorStatsLabels> statsLabels_;
    Ref<CCScene> runningScene_;
    Ref<CCNode> notificationNode_;
    bool sendCleanupToScene_ = false;
    std::vector<Ref<CCScene>> scenesStack_;
    CCDirectorDelegate* delegate_ = nullptr;
    CGSize winSizeInPoints_;
    CGSize winSizeInPixels_;
    Ref<CCScheduler> scheduler_;
    Ref<CCActionManager> actionManager_;
    Ref<CCGLView> view_;
    std::vector<std::pair<uint64_t, PausedObserver>> pausedObservers_;
    uint64_t nextObserverToken_ = 1;
};
