/*
 * Runs the frame and keeps the projection, the window size and the content scale consistent.
 * drawScene is the frame; a subclass's timer or runWithScene calls it. setProjection loads
 * matrices onto the matrix stack, and convertToGL and convertToUI read those matrices back to map
 * points. setContentScaleFactor, enableRetinaDisplay and setView all recompute the pixel size as
 * points times scale. The touch dispatcher is created in init, attached to each new view and
 * emptied of delegates in end.
 */
#include "engine/core/CCDirectorIOS.h"

#include <algorithm>

#include "engine/core/CCFileUtils.h"
#include "engine/core/CCGLView.h"
#include "engine/core/CCScheduler.h"
#include "engine/core/CCTouchDispatcher.h"
#include "engine/core/MatrixStack.h"
#include "engine/core/ccGLStateCache.h"
#include "engine/core/kmMat4.h"
#include "engine/core/kmVec3.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/linux/gl/GLContext.h"
#include "platform/linux/gl/GLFunctions.h"
#include "platform/linux/ui/Touch.h"

namespace {

// The current projection times the current model-view matrix.
kmMat4 projectionTimesModelView() {
    kmMat4 projection, modelView, transform;
    matrixStackGet(KM_GL_PROJECTION, &projection);
    matrixStackGet(KM_GL_MODELVIEW, &modelView);
    mat4Multiply(&transform, &projection, &modelView);
    return transform;
}

// The 2D projection of a window of the given pixels: its points, origin at the
// bottom left.
kmMat4 orthographic2D(CGSize pixels) {
    const float scale = globalContentScaleFactor();
    kmMat4 ortho;
    // For example, 960×640 pixels at scale 2 give x from 0 to 480 and y from 0 to 320, with depth
    // from -1024 to 1024.
    mat4Ortho(&ortho, static_cast<float>(0), static_cast<float>(pixels.width / scale), 0,
              static_cast<float>(pixels.height / scale), -1024, 1024);
    return ortho;
}

// The 16 floats must match exactly; any difference sends convertToGL down the general inverse
// path.
bool sameMatrix(const kmMat4& a, const kmMat4& b) { return std::equal(a.mat, a.mat + 16, b.mat); }

}  // namespace

CCDirectorIOS::CCDirectorIOS() = default;

CCDirectorIOS::~CCDirectorIOS() = default;

bool CCDirectorIOS::init() {
    if (!CCDirector::init()) return false;
    // init starts at scale 1 and marks content scale unsupported until updateContentScaleFactor
    // runs.
    setGlobalContentScaleFactor(1);
    isContentScaleSupported_ = false;
    touchDispatcher_ = newObject<CCTouchDispatcher>();
    runningThread_ = std::this_thread::get_id();
    return true;
}

// The frame.

void CCDirectorIOS::drawScene() {
    // The delta is computed first, so the tick below uses this frame's time.
    calculateDeltaTime();
    // The view is read at each use: the tick may end the director, which lets
    // the view go.
    if (view()) {
        GLContext::setCurrentContext(view()->context());
        view()->bindFrameFramebuffer();
    }
    // A paused director still clears, visits and presents, but its scheduler does not advance.
    if (!isPaused_) scheduler()->update(dt_);
    if (view()) gl().Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The switch comes after the tick and before the visit, so a new scene is drawn in the same
    // frame it becomes current.
    if (nextScene_) setNextScene();
    // The push and pop around the visit keep the scenes' matrix changes from leaking into the next
    // frame.
    matrixStackPushCurrent();
    visitScenes();
    matrixStackPopCurrent();
    countFrame();
    if (view()) view()->swapBuffers();
    if (displayStats()) calculateMPF();
}

void CCDirectorIOS::runWithScene(CCScene* scene) {
    pushScene(scene);
    performBlock([this] { drawScene(); }, true);
}

// Viewport and projections.

void CCDirectorIOS::setViewport() {
    if (!view()) return;
    CGSize pixels = winSizeInPixels();
    // The viewport is in pixels, while the projections below work in points.
    gl().Viewport(0, 0, static_cast<GLsizei>(pixels.width), static_cast<GLsizei>(pixels.height));
}

void CCDirectorIOS::setProjection(CCDirectorProjection kind) {
    const CGSize pixels = winSizeInPixels();
    const CGSize points = winSize();
    // The viewport is set for every kind of projection, custom included, before any matrix is
    // loaded.
    setViewport();
    switch (kind) {
        case kCCDirectorProjection2D: {
            const kmMat4 ortho = orthographic2D(pixels);
            matrixStackSelectMode(KM_GL_PROJECTION);
            matrixStackLoadIdentity();
            matrixStackMultiply(&ortho);
            matrixStackSelectMode(KM_GL_MODELVIEW);
            matrixStackLoadIdentity();
            break;
        }
        case kCCDirectorProjection3D: {
            const float zEye = getZEye();
            kmMat4 perspective, lookAt;
            matrixStackSelectMode(KM_GL_PROJECTION);
            matrixStackLoadIdentity();
            // The field of view is 60 degrees, the aspect ratio comes from pixels, and the far
            // plane at twice the eye distance places the z = 0 plane inside the depth range.
            mat4Perspective(&perspective, 60, static_cast<float>(static_cast<float>(pixels.width) / pixels.height),
                            0.1f, zEye * 2);
            matrixStackMultiply(&perspective);
            matrixStackSelectMode(KM_GL_MODELVIEW);
            matrixStackLoadIdentity();
            kmVec3 eye, centre, up;
            // The eye sits above the window's centre at zEye and looks straight down at z = 0, so
            // that plane shows the window one to one.
            vec3Fill(&eye, static_cast<float>(points.width / 2), static_cast<float>(points.height / 2), zEye);
            vec3Fill(&centre, static_cast<float>(points.width / 2), static_cast<float>(points.height / 2), 0);
            vec3Fill(&up, 0, 1, 0);
            mat4LookAt(&lookAt, &eye, &centre, &up);
            matrixStackMultiply(&lookAt);
            break;
        }
        case kCCDirectorProjectionCustom:
            if (delegate()) delegate()->updateProjection();
            break;
        // An unknown kind loads no matrix, but it is still stored as projection_ below.
        default:
            break;
    }
    projection_ = kind;
    stateCacheProjectionChanged();
}

void CCDirectorIOS::reshapeProjection(CGSize size) {
    // The size argument is used only when there is no view.
    CGSize points = view() ? view()->bounds().size : size;
    const float scale = globalContentScaleFactor();
    setWindowSize(points, {points.width * scale, points.height * scale});
    setProjection(projection_);
    if (delegate()) delegate()->directorDidReshapeProjection(this);
}

// Content scale.

void CCDirectorIOS::setContentScaleFactor(double factor) {
    // The comparison is exact, so passing the current factor changes nothing.
    if (factor == globalContentScaleFactor()) return;
    setGlobalContentScaleFactor(static_cast<float>(factor));
    const float scale = globalContentScaleFactor();
    CGSize points = winSize();
    setWindowSize(points, {points.width * scale, points.height * scale});
    if (view()) updateContentScaleFactor();
    setProjection(projection_);
}

void CCDirectorIOS::updateContentScaleFactor() {
    view()->setContentScaleFactor(globalContentScaleFactor());
    isContentScaleSupported_ = true;
}

bool CCDirectorIOS::enableRetinaDisplay(bool enabled) {
    const float scale = globalContentScaleFactor();
    // A request for the current scale returns true at once, even without a view.
    if (enabled && scale == 2) return true;
    if (!enabled && scale == 1) return true;
    if (!view()) return false;
    if (deviceProfile().scale == 1.0) return false;
    setContentScaleFactor(enabled ? 2.0 : 1.0);
    // After the scale changes, the file search order and the stats label are rebuilt for the new
    // scale.
    CCFileUtils::sharedFileUtils()->buildSearchResolutionsOrder();
    createStatsLabel();
    return true;
}

// Coordinate conversion.

CGPoint CCDirectorIOS::convertToGL(CGPoint viewPoint) const {
    kmMat4 transform = projectionTimesModelView();
    const CGSize size = winSize();
    // Under the plain 2D projection a view point only flips upside down: done
    // directly, a touch keeps its exact value, where the single-precision
    // inverse below would move the middle of a phone's screen, 240, just under
    // it.
    if (sameMatrix(transform, orthographic2D(winSizeInPixels())))
        return CGPointMake(viewPoint.x, size.height - viewPoint.y);
    kmMat4 inverse;
    mat4Inverse(&inverse, &transform);
    // This is the clip-space depth of the origin under the transform, m14/m15, so the unprojected
    // point lands at the origin's depth.
    const float zClip = transform.mat[14] / transform.mat[15];
    kmVec3 clip, glPoint;
    // For example, in a 480×320 window the view point (0,0) becomes clip (-1, 1), the top left; y
    // is negated because view y grows downward.
    vec3Fill(&clip, static_cast<float>(2.0 * viewPoint.x / size.width - 1.0),
             static_cast<float>(1.0 - 2.0 * viewPoint.y / size.height), zClip);
    vec3TransformCoord(&glPoint, &clip, &inverse);
    return CGPointMake(glPoint.x, glPoint.y);
}

CGPoint CCDirectorIOS::convertTouchToGL(Touch* touch) const { return convertToGL(touch->locationInView()); }

CGPoint CCDirectorIOS::convertToUI(CGPoint glPoint) const {
    kmMat4 transform = projectionTimesModelView();
    kmVec3 point, clip;
    vec3Fill(&point, static_cast<float>(glPoint.x), static_cast<float>(glPoint.y), 0);
    vec3TransformCoord(&clip, &point, &transform);
    const CGSize size = winSize();
    // This reverses the mapping above: clip (-1, 1) gives (0, 0), and clip x 0 gives half the
    // width.
    return CGPointMake(size.width * (clip.x * 0.5 + 0.5), size.height * (0.5 - clip.y * 0.5));
}

// Life.

void CCDirectorIOS::end() {
    // Touch delegates are removed before the base class ends the director.
    touchDispatcher_->removeAllDelegates();
    CCDirector::end();
}

void CCDirectorIOS::setView(CCGLView* view) {
    // Setting the same view again does nothing, so the window size and the dispatcher are not
    // redone.
    if (view == this->view()) return;
    CCDirector::setView(view);
    // Clearing the view stops here; the old view is not detached from the dispatcher.
    if (!view) return;
    const float scale = globalContentScaleFactor();
    CGSize points = winSize();
    setWindowSize(points, {points.width * scale, points.height * scale});
    // At scale 1 the view keeps its own factor, and isContentScaleSupported_ stays unchanged.
    if (scale != 1) updateContentScaleFactor();
    view->setTouchDelegate(touchDispatcher_.get());
    touchDispatcher_->setDispatchEvents(true);
}

CCTouchDispatcher* CCDirectorIOS::touchDispatcher() const { return touchDispatcher_.get(); }

void CCDirectorIOS::setTouchDispatcher(CCTouchDispatcher* dispatcher) { touchDispatcher_ = dispatcher; }

void CCDirectorIOS::viewWillAppear() { startAnimation(); }

void CCDirectorIOS::viewDidDisappear() { stopAnimation(); }

void CCDirectorIOS::didReceiveMemoryWarning() { purgeCachedData(); }
