// Older frame-animation constructors that set the restore flag (and the
// delay) on a copy of the animation they are given.

#include "engine/actions/CCAnimate.h"
#include "engine/render/CCAnimation.h"

namespace {

// An autoreleased copy of the animation with the restore flag set.
CCAnimation* restoringCopy(CCAnimation* animation, bool restoreOriginalFrame) {
    if (!animation) return nullptr;
    CCAnimation* copy = autoreleased(animation->copy());
    copy->setRestoreOriginalFrame(restoreOriginalFrame);
    return copy;
}

// The same, lasting the duration: each frame a delay unit of duration / frames.
CCAnimation* restoringCopy(ccTime duration, CCAnimation* animation, bool restoreOriginalFrame) {
    CCAnimation* copy = restoringCopy(animation, restoreOriginalFrame);
    if (copy) copy->setDelayPerUnit(static_cast<float>(duration / static_cast<double>(copy->frames().size())));
    return copy;
}

}  // namespace

CCAnimate* CCAnimate::actionWithAnimation(CCAnimation* animation, bool restoreOriginalFrame) {
    return actionWithAnimation(restoringCopy(animation, restoreOriginalFrame));
}

CCAnimate* CCAnimate::actionWithDuration(ccTime duration, CCAnimation* animation, bool restoreOriginalFrame) {
    return actionWithAnimation(restoringCopy(duration, animation, restoreOriginalFrame));
}

bool CCAnimate::initWithAnimation(CCAnimation* animation, bool restoreOriginalFrame) {
    return initWithAnimation(restoringCopy(animation, restoreOriginalFrame));
}

bool CCAnimate::initWithDuration(ccTime duration, CCAnimation* animation, bool restoreOriginalFrame) {
    return initWithAnimation(restoringCopy(duration, animation, restoreOriginalFrame));
}
