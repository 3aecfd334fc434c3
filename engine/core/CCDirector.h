#pragma once
// The director: the one object that runs the engine. It creates the scheduler
// and the action manager that every node uses, and knows the window size and
// the content scale factor.

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Ref.h"

class CCActionManager;
class CCScheduler;

// Pixels per point (1 or 2), process-wide; changed only through the director.
float globalContentScaleFactor();

class CCDirector : public Object {
public:
    // The shared director, made and initialised on first use.
    static CCDirector* sharedDirector();

    ~CCDirector() override;

    bool init() override;
    const char* className() const override { return "CCDirector"; }

    // View points (origin top left) to GL points (origin bottom left) and back;
    // the base director has no view and answers (0, 0).
    virtual CGPoint convertToGL(CGPoint viewPoint) const;
    virtual CGPoint convertToUI(CGPoint glPoint) const;

    CGSize winSize() const { return winSizeInPoints_; }
    CGSize winSizeInPixels() const { return winSizeInPixels_; }
    // Both window sizes become the given size.
    virtual void reshapeProjection(CGSize size);

    float contentScaleFactor() const;
    // A new factor recomputes the window size in pixels.
    void setContentScaleFactor(double factor);

    CCScheduler* scheduler() const { return scheduler_.get(); }
    void setScheduler(CCScheduler* scheduler);
    CCActionManager* actionManager() const { return actionManager_.get(); }
    void setActionManager(CCActionManager* actionManager);

private:
    CGSize winSizeInPoints_;
    CGSize winSizeInPixels_;
    Ref<CCScheduler> scheduler_;
    Ref<CCActionManager> actionManager_;
};
