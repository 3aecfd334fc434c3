#include "engine/core/CCDirector.h"

#include "engine/core/CCActionManager.h"
#include "engine/core/CCScheduler.h"

namespace {
CCDirector* sharedDirectorInstance = nullptr;
float contentScale = 1;
}  // namespace

float globalContentScaleFactor() { return contentScale; }

CCDirector* CCDirector::sharedDirector() {
    if (!sharedDirectorInstance) sharedDirectorInstance = newObject<CCDirector>();
    return sharedDirectorInstance;
}

CCDirector::~CCDirector() {
    if (sharedDirectorInstance == this) sharedDirectorInstance = nullptr;
}

bool CCDirector::init() {
    if (!Object::init()) return false;
    scheduler_ = Ref<CCScheduler>::adopt(newObject<CCScheduler>());
    actionManager_ = Ref<CCActionManager>::adopt(newObject<CCActionManager>());
    scheduler_->scheduleUpdateForTarget(actionManager_.get(), CCSchedulerLowestPriority, false);
    winSizeInPoints_ = CGSizeZero;
    winSizeInPixels_ = CGSizeZero;
    contentScale = 1;
    return true;
}

CGPoint CCDirector::convertToGL(CGPoint) const { return CGPointZero; }

CGPoint CCDirector::convertToUI(CGPoint) const { return CGPointZero; }

void CCDirector::reshapeProjection(CGSize size) {
    winSizeInPoints_ = size;
    winSizeInPixels_ = size;
}

float CCDirector::contentScaleFactor() const { return contentScale; }

void CCDirector::setContentScaleFactor(double factor) {
    if (factor == contentScale) return;
    contentScale = static_cast<float>(factor);
    winSizeInPixels_ = {winSizeInPoints_.width * contentScale, winSizeInPoints_.height * contentScale};
}

void CCDirector::setScheduler(CCScheduler* scheduler) { scheduler_ = scheduler; }

void CCDirector::setActionManager(CCActionManager* actionManager) { actionManager_ = actionManager; }
