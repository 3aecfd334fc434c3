#pragma once
// A headless run of the game's screens as a player meets them: the device
// profile of the test, a shell without a window that drives the real director
// and touch dispatcher, a first scene (or the whole application), the scripted
// services, sounds that never reach a speaker, and a finger that taps and
// swipes at points of the screen. Music starts are recorded instead of played.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/core/CCDirectorIOS.h"
#include "engine/core/CCGLView.h"
#include "engine/core/CCScene.h"
#include "engine/core/MatrixStack.h"
#include "engine/render/CCTextureCache.h"
#include "game/save/GameState.h"
#include "game/services/GameManager.h"
#include "platform/foundation/AutoreleasePool.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/linux/gl/GLContext.h"
#include "platform/linux/gl/GLFunctions.h"
#include "platform/linux/shell/ApplicationDelegate.h"
#include "platform/linux/shell/HeadlessShell.h"
#include "platform/linux/ui/PlatformView.h"
#include "tests/game/screens/ScriptedServices.h"

// Sets up the view and the director as the game does and runs the first
// scene once the view has its size.
class ScreenApp : public ApplicationDelegate, public CCDirectorDelegate {
public:
    using SceneMaker = std::function<CCScene*()>;
    explicit ScreenApp(SceneMaker first) : first_(std::move(first)) {}

    void applicationDidFinishLaunching() override {
        CCGLView* view = CCGLView::viewWithFrame({CGPointZero, deviceProfile().windowSize});
        if (!view) return;
        CCDirector* director = CCDirector::sharedDirector();
        director->setView(view);
        director->setAnimationInterval(1.0 / 60);
        director->setProjection(kCCDirectorProjection2D);
        director->enableRetinaDisplay(true);
        director->setDelegate(this);
        setRootView(view);
        if (auto* platformDirector = dynamic_cast<CCDirectorIOS*>(director)) platformDirector->viewWillAppear();
    }
    void applicationWillTerminate() override { CCDirector::sharedDirector()->end(); }
    void directorDidReshapeProjection(CCDirector* director) override {
        if (!director->runningScene()) director->runWithScene(first_());
    }

private:
    SceneMaker first_;
};

class ScreenTest : public testing::Test {
protected:
    // The device of the test; phone unless a test says otherwise.
    virtual DeviceProfile device() const { return DeviceProfile::phone(); }

    void SetUp() override {
        savedDevice_ = deviceProfile();
        setDeviceProfile(device());
        setAudioOutputLoopback(true);
        GameState::purgeSharedInstance();
        GameManager::purgeSharedGameManager();
        services = std::make_unique<ScriptedServices>();
        GameManager::sharedGameManager()->setMusicStarter([this](const std::string& file) { music.push_back(file); });
        SimpleAudioEngine::setEffectObserver([this](const std::string& file) { effects.push_back(file); });
        CCDirector::purgeSharedDirector();
    }
    void TearDown() override {
        if (shell_) {
            shell_->terminate();
            CCTextureCache::purgeSharedTextureCache();
            shell_.reset();
        }
        app_.reset();
        AutoreleasePool::drainCurrent();
        SimpleAudioEngine::setEffectObserver(nullptr);
        SimpleAudioEngine::end();
        services.reset();
        GameManager::purgeSharedGameManager();
        GameState::purgeSharedInstance();
        setAudioOutputLoopback(false);
        setDeviceProfile(savedDevice_);
    }

    // Launches with the scene as the first one and shows its first frame.
    void start(ScreenApp::SceneMaker first) {
        launch(std::make_unique<ScreenApp>(std::move(first)));
        frames(1);
    }
    // Launches the application; its first scene comes with the first frame's layout.
    void launch(std::unique_ptr<ApplicationDelegate> app) {
        app_ = std::move(app);
        shell_ = std::make_unique<HeadlessShell>(*app_);
        shell_->launch();
        ASSERT_NE(director()->view(), nullptr) << "no headless GL";
    }
    HeadlessShell& shell() { return *shell_; }

    void frames(std::uint64_t count) { shell_->runFrames(count); }
    // Long enough for a scene fade (1.2 s) to finish.
    void settle() { frames(80); }

    CCDirector* director() const { return CCDirector::sharedDirector(); }
    CGSize window() const { return director()->winSize(); }
    template <class T>
    T* running() const {
        return dynamic_cast<T*>(director()->runningScene());
    }

    // Touches at points of the screen (GL points, origin bottom left).
    void touchDown(CGPoint at) {
        shell_->touchBegan(0, inWindow(at));
        frames(1);
    }
    void touchMove(CGPoint to) {
        shell_->touchMoved(0, inWindow(to));
        frames(1);
    }
    void touchUp(CGPoint at) {
        shell_->touchEnded(0, inWindow(at));
        frames(1);
    }
    void tapAt(CGPoint at) {
        touchDown(at);
        touchUp(at);
    }
    // Taps the middle of the node where it is drawn now.
    void tap(CCNode* node) {
        ASSERT_NE(node, nullptr);
        tapAt(centreOf(node));
    }
    void swipe(CGPoint from, CGPoint to, int steps = 4) {
        touchDown(from);
        for (int i = 1; i <= steps; ++i)
            touchMove({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
        touchUp(to);
    }
    static CGPoint centreOf(CCNode* node) {
        const CGSize size = node->contentSize();
        return node->convertToWorldSpace({size.width * 0.5, size.height * 0.5});
    }
    bool screenshot(const std::string& path) const { return shell_->screenshot(path); }
    // The running scene drawn again as it stands, nothing advanced (no tick,
    // no action step), and read back: rows from the top, RGBA.
    FrameImage drawStill() {
        CCGLView* view = director()->view();
        GLContext::setCurrentContext(view->context());
        gl().Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        matrixStackPushCurrent();
        director()->runningScene()->visit();
        matrixStackPopCurrent();
        view->swapBuffers();
        return shell_->lastFrame();
    }

    std::unique_ptr<ScriptedServices> services;
    std::vector<std::string> music;
    std::vector<std::string> effects;

private:
    CGPoint inWindow(CGPoint gl) const { return {gl.x, window().height - gl.y}; }

    DeviceProfile savedDevice_;
    std::unique_ptr<ApplicationDelegate> app_;
    std::unique_ptr<HeadlessShell> shell_;
};
