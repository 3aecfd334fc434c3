/*
 * Runs a test scene. On launch it makes a GL view the size of the device profile's window, sets up
 * the shared director and becomes its delegate. The scene is built only when the director reports
 * a reshaped projection, so it can use the director's size. The remaining lifecycle callbacks map
 * onto director pause and resume, animation stop and start, end and cache purging.
 */
#include "platform/linux/launcher/TestSceneApp.h"

#include "engine/core/CCDirectorIOS.h"
#include "engine/core/CCGLView.h"
#include "engine/core/CCLayerColor.h"
#include "engine/core/CCLayerGradient.h"
#include "engine/core/CCScene.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/Log.h"

namespace {

// A gradient from the palette's dusk blue to sand, with a square in the middle.
CCScene* testScene(CGSize window) {
    CCScene* scene = CCScene::node();
    scene->addChild(CCLayerGradient::layerWithColor({38, 52, 84, 255}, {222, 184, 120, 255}));
    // The square's side is a third of the window height, and the position centres it. For example,
    // a 1024 × 768 window gives a side of 256 at position (384, 256).
    float side = static_cast<float>(window.height / 3);
    CCLayerColor* square = CCLayerColor::layerWithColor({200, 72, 48, 255}, side, side);
    square->setPosition({(window.width - side) / 2, (window.height - side) / 2});
    scene->addChild(square);
    return scene;
}

}  // namespace

void TestSceneApp::applicationDidFinishLaunching() {
    CGSize window = deviceProfile().windowSize;
    CCGLView* view = CCGLView::viewWithFrame({CGPointZero, window});
    // Without a view the director is left untouched and `launched_` stays false.
    if (!view) {
        systemLog("kestrova: no OpenGL ES 2.0 view could be made");
        return;
    }
    CCDirector* director = CCDirector::sharedDirector();
    director->setView(view);
    director->setAnimationInterval(1.0 / 60);
    director->setProjection(kCCDirectorProjection2D);
    director->enableRetinaDisplay(true);
    // Makes this app the delegate, so that directorDidReshapeProjection below can start the scene.
    director->setDelegate(this);
    setRootView(view);
    // The window shows the director's view.
    if (auto* platformDirector = dynamic_cast<CCDirectorIOS*>(director)) platformDirector->viewWillAppear();
    launched_ = true;
}

void TestSceneApp::directorDidReshapeProjection(CCDirector* director) {
    // Only the first reshape starts a scene; later ones leave the running scene alone.
    if (!director->runningScene()) director->runWithScene(testScene(director->winSize()));
}

void TestSceneApp::applicationWillResignActive() { CCDirector::sharedDirector()->pause(); }

void TestSceneApp::applicationDidBecomeActive() {
    CCDirector::sharedDirector()->resume();
    // The next frame's time step is zero, so the time spent inactive does not count as one long
    // step.
    CCDirector::sharedDirector()->setNextDeltaTimeZero(true);
}

void TestSceneApp::applicationDidEnterBackground() { CCDirector::sharedDirector()->stopAnimation(); }

void TestSceneApp::applicationWillEnterForeground() { CCDirector::sharedDirector()->startAnimation(); }

void TestSceneApp::applicationWillTerminate() { CCDirector::sharedDirector()->end(); }

void TestSceneApp::applicationDidReceiveMemoryWarning() { CCDirector::sharedDirector()->purgeCachedData(); }

// A time change gets the same zero step, so the jump in clock time is not counted as elapsed time.
void TestSceneApp::applicationSignificantTimeChange() { CCDirector::sharedDirector()->setNextDeltaTimeZero(true); }
