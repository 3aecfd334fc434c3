#pragma once
// The platform director: the frame itself, the viewport and the projections,
// the content scale, the coordinate conversions, the touch dispatcher and the
// view-controller hooks that start and stop the frames.
//
// Without a view (headless tests of the frame) it makes no GL call: the
// scheduler ticks, scenes switch and are visited, and the projection matrices
// are loaded all the same.

#include "engine/core/CCDirector.h"

class CCDirectorIOS : public CCDirector {
public:
    CCDirectorIOS();  // out of line: the dispatcher's class is only declared here
    ~CCDirectorIOS() override;

    bool init() override;
    const char* className() const override { return "CCDirectorIOS"; }

    // One frame: delta time, tick, clear, scene switch, visit, present.
    void drawScene() override;
    void setViewport() override;
    void setProjection(CCDirectorProjection kind) override;
    // Pushes the scene and draws one frame at once, so that the scene runs
    // when the call returns; the frame timer is not started here.
    void runWithScene(CCScene* scene) override;

    CCTouchDispatcher* touchDispatcher() const override;
    void setTouchDispatcher(CCTouchDispatcher* dispatcher) override;

    // A new factor recomputes the pixel size and the projection.
    void setContentScaleFactor(double factor) override;
    // Gives the view the current content scale.
    void updateContentScaleFactor();
    // Switches between scale 2 and 1; false, changing nothing, when there is no
    // view or the screen's scale is 1.
    bool enableRetinaDisplay(bool enabled) override;

    // The window size becomes the view's size in points (the given size when
    // there is no view); then the projection and the delegate's reshape call.
    void reshapeProjection(CGSize size) override;

    CGPoint convertToGL(CGPoint viewPoint) const override;
    CGPoint convertTouchToGL(Touch* touch) const override;
    CGPoint convertToUI(CGPoint glPoint) const override;

    void end() override;
    void setView(CCGLView* view) override;

    // The hosting view controller's events.
    void viewWillAppear();
    void viewDidDisappear();
    void didReceiveMemoryWarning();

protected:
    bool isContentScaleSupported_ = false;

private:
    Ref<CCTouchDispatcher> touchDispatcher_;
};
