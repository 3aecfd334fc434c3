#include "app/DirectorApp.h"

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/core/CCDirectorIOS.h"
#include "engine/core/CCGLView.h"
#include "engine/core/CCScene.h"
#include "platform/foundation/DeviceProfile.h"

void DirectorApp::applicationDidFinishLaunching() {
    CGSize window = deviceProfile().windowSize;
    CCGLView* view = CCGLView::viewWithFrame({CGPointZero, window});
    // Without a view launched() stays false and the launcher says why.
    if (!view) return;
    CCDirector* director = CCDirector::sharedDirector();
    prepareDirector(director);
    director->setView(view);
    director->setAnimationInterval(1.0 / 60);
    director->setProjection(kCCDirectorProjection2D);
    director->enableRetinaDisplay(true);
    director->setDelegate(this);
    setRootView(view);
    // The window shows the director's view.
    if (auto* platformDirector = dynamic_cast<CCDirectorIOS*>(director)) platformDirector->viewWillAppear();
    launched_ = true;
    didLaunch();
}

void DirectorApp::directorDidReshapeProjection(CCDirector* director) {
    if (director->runningScene()) return;
    if (CCScene* scene = firstScene(director->winSize())) director->runWithScene(scene);
}

void DirectorApp::applicationWillResignActive() { CCDirector::sharedDirector()->pause(); }

void DirectorApp::applicationDidBecomeActive() {
    CCDirector::sharedDirector()->resume();
    CCDirector::sharedDirector()->setNextDeltaTimeZero(true);
}

void DirectorApp::applicationDidEnterBackground() { CCDirector::sharedDirector()->stopAnimation(); }

void DirectorApp::applicationWillEnterForeground() { CCDirector::sharedDirector()->startAnimation(); }

void DirectorApp::applicationWillTerminate() {
    CCDirector::sharedDirector()->end();
    // The sound device closes with the program, so that what it wrote is complete.
    musicFeeder_.stop();
    SimpleAudioEngine::end();
}

void DirectorApp::applicationDidReceiveMemoryWarning() { CCDirector::sharedDirector()->purgeCachedData(); }

void DirectorApp::applicationSignificantTimeChange() { CCDirector::sharedDirector()->setNextDeltaTimeZero(true); }
