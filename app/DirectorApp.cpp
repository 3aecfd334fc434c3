/*
 * Drives the engine's director for every application the launcher runs.
 * applicationDidFinishLaunching calls the subclass hooks in the order willLaunch, prepareDirector,
 * didLaunch, around making the view and setting up the director and file suffixes. It makes itself
 * the director's delegate so that the first reshape can run firstScene. The life-cycle handlers
 * pause, resume, stop or end the shared director and post the matching application notifications;
 * the music feeder is owned here and stopped at termination.
 */
#include "app/DirectorApp.h"

#include "engine/audio/CDAudioManager.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/core/CCDirectorIOS.h"
#include "engine/core/CCFileUtils.h"
#include "engine/core/CCGLView.h"
#include "engine/core/CCScene.h"
#include "engine/render/CCTexture2D.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/linux/gl/GLDrawable.h"

namespace {

void post(const char* notification) { NSNotificationCenter::defaultCenter()->postNotificationName(notification); }

}  // namespace

void DirectorApp::applicationDidFinishLaunching() {
    willLaunch();
    CGSize window = deviceProfile().windowSize;
    CCGLView* view = CCGLView::viewWithFrame({CGPointZero, window}, kEAGLColorFormatRGB565, 0);
    // Without a view launched() stays false and the launcher says why.
    if (!view) return;
    CCDirector* director = CCDirector::sharedDirector();
    // Runs before setView, so a subclass can install its statistics display while the director has
    // no view yet.
    prepareDirector(director);
    director->setAnimationInterval(1.0 / 60);
    director->setView(view);
    director->setProjection(kCCDirectorProjection2D);
    director->enableRetinaDisplay(true);

    CCTexture2D::setDefaultAlphaPixelFormat(kCCTexture2DPixelFormat_RGBA8888);
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    // A tablet looks for its own images only.
    files->setEnableFallbackSuffixes(false);
    files->setiPhoneRetinaDisplaySuffix("-hd");
    files->setiPadSuffix("-ipad");
    files->setiPadRetinaDisplaySuffix("-ipadhd");
    CCTexture2D::PVRImagesHavePremultipliedAlpha(true);

    // Without this delegate directorDidReshapeProjection never runs, and no first scene would
    // start.
    director->setDelegate(this);
    setRootView(view);
    // The window shows the director's view.
    if (auto* platformDirector = dynamic_cast<CCDirectorIOS*>(director)) platformDirector->viewWillAppear();
    launched_ = true;
    didLaunch();
}

void DirectorApp::directorDidReshapeProjection(CCDirector* director) {
    // A later reshape, such as a resize, leaves the running scene alone; if firstScene gave
    // nothing, the next reshape asks again.
    if (director->runningScene()) return;
    if (CCScene* scene = firstScene(director->winSize())) director->runWithScene(scene);
}

void DirectorApp::applicationWillResignActive() {
    CCDirector::sharedDirector()->pause();
    post(UIApplicationWillResignActiveNotification);
}

void DirectorApp::applicationDidBecomeActive() {
    CCDirector* director = CCDirector::sharedDirector();
    // The time spent inactive is not handed to the next frame as one long step.
    director->setNextDeltaTimeZero(true);
    director->resume();
    post(UIApplicationDidBecomeActiveNotification);
}

void DirectorApp::applicationDidEnterBackground() { CCDirector::sharedDirector()->stopAnimation(); }

void DirectorApp::applicationWillEnterForeground() { CCDirector::sharedDirector()->startAnimation(); }

void DirectorApp::applicationWillTerminate() {
    CCDirector::sharedDirector()->end();
    post(UIApplicationWillTerminateNotification);
    // The sound device closes with the program, so that what it wrote is complete.
    musicFeeder_.stop();
    SimpleAudioEngine::end();
}

void DirectorApp::applicationDidReceiveMemoryWarning() { CCDirector::sharedDirector()->purgeCachedData(); }

void DirectorApp::applicationSignificantTimeChange() { CCDirector::sharedDirector()->setNextDeltaTimeZero(true); }
