/*
 * Implements the scene-graph node: the child list, the enter and exit lifecycle, the cached affine
 * transform, drawing order, and forwarding of actions and timers to the action manager and
 * scheduler. nodeToParentTransform recomputes lazily, redoing only the translation while
 * transformBasisDirty_ is clear. visit pushes the matrix, applies the transform, visits negative-z
 * children, draws, visits the rest and pops. Adding a child to a running node enters it at once,
 * and removing one exits it first and may clean it up. Children are sorted lazily by z-order and
 * then by arrival number, and the array exists only once a child is added.
 */
#include "engine/core/CCNode.h"

#include <cmath>
#include <cstdio>

#include "engine/core/CCAction.h"
#include "engine/core/CCActionManager.h"
#include "engine/core/CCArray.h"
#include "engine/core/CCCamera.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCGLProgram.h"
#include "engine/core/CCGridHook.h"
#include "engine/core/CCScheduler.h"
#include "engine/core/CGPointExtension.h"
#include "engine/core/MatrixStack.h"
#include "engine/core/NodeMemory.h"
#include "platform/foundation/EngineException.h"
#include "platform/linux/ui/Touch.h"

namespace {

// This counter is shared by every node. Each add or reorder takes the next number, so among equal
// z-orders the child added or reordered last sorts last.
uint64_t nodeArrivalCounter = 1;

// π/180 in single precision.
constexpr float kDegreesToRadians = 0.017453292f;

// The cast is unchecked. Every object placed in children_ comes through insertChild as a CCNode.
CCNode* childAt(const CCArray* children, uint64_t index) {
    return static_cast<CCNode*>(children->objectAtIndex(index));
}

// Children are walked by index, re-reading the count, because the calls made
// on them may add or remove other children.
template <class Call>
void forEachChild(const CCArray* children, Call call) {
    if (!children) return;
    for (uint64_t i = 0; i < children->count(); ++i) call(childAt(children, i));
}

// Children sort by z-order, then by arrival.
int compareChildSlots(const void* first, const void* second) {
    const CCNode* a = *static_cast<CCNode* const*>(first);
    const CCNode* b = *static_cast<CCNode* const*>(second);
    // For example, zOrder -1 sorts before 0. Two children at 0 with arrivals 5 and 3 put 3 first.
    if (a->zOrder() != b->zOrder()) return a->zOrder() > b->zOrder() ? 1 : -1;
    if (a->orderOfArrival() != b->orderOfArrival()) return a->orderOfArrival() > b->orderOfArrival() ? 1 : -1;
    return 0;
}

}  // namespace

uint64_t takeNodeArrivalNumber() { return nodeArrivalCounter++; }

CCNode* CCNode::node() { return createAutoreleased<CCNode>(); }

CCNode::CCNode() = default;

// Node storage comes from the node allocator. The size and alignment given here must match those
// passed to releaseNodeMemory.
void* CCNode::operator new(std::size_t size) { return allocateNodeMemory(size, alignof(std::max_align_t)); }

void* CCNode::operator new(std::size_t size, std::align_val_t alignment) {
    return allocateNodeMemory(size, static_cast<std::size_t>(alignment));
}

void CCNode::operator delete(void* memory, std::size_t size) {
    releaseNodeMemory(memory, size, alignof(std::max_align_t));
}

void CCNode::operator delete(void* memory, std::size_t size, std::align_val_t alignment) {
    releaseNodeMemory(memory, size, static_cast<std::size_t>(alignment));
}

CCNode::~CCNode() {
    // Children outlive their parent only through other owners; they must not
    // keep pointing at it.
    forEachChild(children_.get(), [](CCNode* child) { child->parent_ = nullptr; });
}

// Every node starts bound to the director's action manager and scheduler. The action and
// scheduling methods below dereference them without a check.
bool CCNode::init() {
    if (!Object::init()) return false;
    CCDirector* director = CCDirector::sharedDirector();
    setActionManager(director->actionManager());
    setScheduler(director->scheduler());
    return true;
}

// Stops actions and timers over the whole subtree. Parent links and the child list are left as
// they are.
void CCNode::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    forEachChild(children_.get(), [](CCNode* child) { child->cleanup(); });
}

std::string CCNode::description() const {
    char fields[48];
    // 48 bytes hold "Tag = " plus any 64-bit value and the terminator.
    std::snprintf(fields, sizeof fields, "Tag = %ld", static_cast<long>(tag_));
    return describeObject(this, fields);
}

// Transform setters.

void CCNode::setRotation(float degrees) {
    // Both axes are set; they differ only after setRotationX or setRotationY.
    rotationX_ = rotationY_ = degrees;
    markTransformDirty();
}

void CCNode::setRotationX(float degrees) {
    rotationX_ = degrees;
    markTransformDirty();
}

void CCNode::setRotationY(float degrees) {
    rotationY_ = degrees;
    markTransformDirty();
}

void CCNode::setScaleX(float scale) {
    scaleX_ = scale;
    markTransformDirty();
}

void CCNode::setScaleY(float scale) {
    scaleY_ = scale;
    markTransformDirty();
}

void CCNode::setScale(float scale) {
    scaleX_ = scaleY_ = scale;
    markTransformDirty();
}

void CCNode::setSkewX(float degrees) {
    skewX_ = degrees;
    markTransformDirty();
}

void CCNode::setSkewY(float degrees) {
    skewY_ = degrees;
    markTransformDirty();
}

void CCNode::setShaderProgram(CCGLProgram* program) { shaderProgram_ = program; }

void CCNode::setIgnoreAnchorPointForPosition(bool ignore) {
    // An unchanged value skips marking the transform dirty.
    if (ignore == ignoreAnchorPointForPosition_) return;
    ignoreAnchorPointForPosition_ = ignore;
    markTransformDirty();
}

void CCNode::setAnchorPoint(CGPoint anchorPoint) {
    if (anchorPoint == anchorPoint_) return;
    anchorPoint_ = anchorPoint;
    // The anchor in points is recomputed on each anchor or size change. For example, (0.5, 0.5) on
    // 200×100 gives (100, 50).
    anchorPointInPoints_ = {contentSize_.width * anchorPoint_.x, contentSize_.height * anchorPoint_.y};
    markTransformDirty();
}

void CCNode::setContentSize(CGSize size) {
    if (size == contentSize_) return;
    contentSize_ = size;
    anchorPointInPoints_ = {contentSize_.width * anchorPoint_.x, contentSize_.height * anchorPoint_.y};
    markTransformDirty();
}

// The transform is not marked dirty: transform() reads vertexZ_ on every visit.
void CCNode::setVertexZ(float vertexZ) { vertexZ_ = vertexZ; }

void CCNode::setZOrder(int64_t zOrder) {
    _setZOrder(zOrder);
    // The parent also hands the child a new arrival number, so it moves last among its equal
    // z-order siblings.
    if (parent_) parent_->reorderChild(this, zOrder);
}

CGRect CCNode::boundingBox() {
    // The content rectangle is taken to parent space through the node's own transform.
    return CGRectApplyAffineTransform(CGRectMake(0, 0, contentSize_.width, contentSize_.height),
                                      nodeToParentTransform());
}

void CCNode::childrenAlloc() {
    // The array is created on the first addChild with room for four.
    children_ = newObject<CCArray>([](CCArray* array) { return array->initWithCapacity(4); });
}

CCCamera* CCNode::camera() {
    // The camera is created lazily. Once it exists, transform() locates it on every visit, so
    // calling this getter alone changes drawing.
    if (!camera_) camera_ = newObject<CCCamera>();
    return camera_.get();
}

void CCNode::setGrid(CCGridHook* grid) { grid_ = grid; }

bool CCNode::hasActiveGrid() const { return grid_ && grid_->active(); }

// Children.

CCNode* CCNode::getChildByTag(int64_t tag) const {
    if (!children_) return nullptr;
    for (uint64_t i = 0; i < children_->count(); ++i) {
        CCNode* child = childAt(children_.get(), i);
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

void CCNode::addChild(CCNode* child, int64_t zOrder, int64_t tag) {
    engineAssert(child != nullptr, "addChild: the child must not be null");
    // A node has one parent; moving it needs removal first.
    engineAssert(child->parent_ == nullptr, "addChild: the child already has a parent; remove it from there first");
    if (!children_) childrenAlloc();
    // insertChild only marks the order dirty; sorting waits for the next visit.
    insertChild(child, zOrder);
    child->setTag(tag);
    child->setParent(this);
    child->setOrderOfArrival(takeNodeArrivalNumber());
    // A child joining a running parent gets onEnter and onEnterTransitionDidFinish at once, so a
    // layer registers for input here.
    if (isRunning_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void CCNode::addChild(CCNode* child, int64_t zOrder) {
    engineAssert(child != nullptr, "addChild: the child must not be null");
    // The child's own tag is kept, and the one-argument overload keeps its z-order too.
    addChild(child, zOrder, child->tag_);
}

void CCNode::addChild(CCNode* child) {
    engineAssert(child != nullptr, "addChild: the child must not be null");
    addChild(child, child->zOrder_, child->tag_);
}

void CCNode::removeFromParent() { removeFromParentAndCleanup(true); }

void CCNode::removeFromParentAndCleanup(bool cleanup) {
    // Without a parent, nothing happens.
    if (parent_) parent_->removeChild(this, cleanup);
}

void CCNode::removeChild(CCNode* child) { removeChild(child, true); }

void CCNode::removeChild(CCNode* child, bool cleanup) {
    // A null child, a node without children, or a child not held by this node is ignored.
    if (!child || !children_ || !children_->containsObject(child)) return;
    detachChild(child, cleanup);
}

void CCNode::removeChildByTag(int64_t tag) { removeChildByTag(tag, true); }

void CCNode::removeChildByTag(int64_t tag, bool cleanup) {
    // Only the first child with the tag is removed.
    if (CCNode* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void CCNode::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void CCNode::removeAllChildrenWithCleanup(bool cleanup) {
    if (!children_) return;
    // The exit and cleanup calls may change the children; walk a retained copy.
    const Ref<CCArray> snapshot = Ref<CCArray>::adopt(children_->copy());
    for (CCNode* child : snapshot->objectsAs<CCNode>()) {
        if (isRunning_) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->setParent(nullptr);
    }
    // The array is cleared only after the loop, so the children see the list intact during their
    // exit calls.
    children_->removeAllObjects();
}

void CCNode::detachChild(CCNode* child, bool cleanup) {
    // Exit runs only while running, mirroring addChild. Cleanup ends actions and timers before the
    // parent link is cut and the child is removed.
    if (isRunning_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    child->setParent(nullptr);
    children_->removeObject(child);
}

void CCNode::_setZOrder(int64_t zOrder) { zOrder_ = zOrder; }

void CCNode::insertChild(CCNode* child, int64_t zOrder) {
    isReorderChildDirty_ = true;
    children_->addObject(child);
    child->_setZOrder(zOrder);
}

void CCNode::reorderChild(CCNode* child, int64_t zOrder) {
    // A null child is ignored. The child is not checked to be one of this node's children.
    if (!child) return;
    isReorderChildDirty_ = true;
    child->setOrderOfArrival(takeNodeArrivalNumber());
    child->_setZOrder(zOrder);
}

void CCNode::sortAllChildren() {
    // The insertion sort only runs after an add or reorder since the last visit.
    if (!isReorderChildDirty_) return;
    if (children_) children_->insertionSortUsingCFuncComparator(compareChildSlots);
    isReorderChildDirty_ = false;
}

// Drawing.

void CCNode::visit() {
    // An invisible node skips its subtree entirely.
    if (!visible_) return;
    matrixStackPushCurrent();
    // The grid hook runs inside the pushed matrix, before this node's own transform.
    if (hasActiveGrid()) grid_->beforeDraw();
    transform();
    if (children_) {
        sortAllChildren();
        uint64_t i = 0;
        for (; i < children_->count(); ++i) {
            CCNode* child = childAt(children_.get(), i);
            // The children are sorted, so the first non-negative z ends the group drawn behind the
            // parent.
            if (child->zOrder_ >= 0) break;
            child->visit();
        }
        draw();
        for (; i < children_->count(); ++i) childAt(children_.get(), i)->visit();
    } else {
        draw();
    }
    // Visited siblings now compare equal to one another, and a later added or reordered sibling,
    // holding a positive number, sorts after them.
    orderOfArrival_ = 0;
    if (hasActiveGrid()) grid_->afterDraw(this);
    matrixStackPopCurrent();
}

// The recursion reaches the root first, so ancestor transforms multiply from root to parent. The
// node's own transform is not applied.
void CCNode::transformAncestors() {
    if (!parent_) return;
    parent_->transformAncestors();
    parent_->transform();
}

void CCNode::transform() {
    kmMat4 transform4x4;
    affineToMat4(nodeToParentTransform(), &transform4x4);
    // mat[14] is the z translation of the column-major 4×4 matrix.
    transform4x4.mat[14] = vertexZ_;
    matrixStackMultiply(&transform4x4);

    // While a grid is active the camera is skipped, as the grid hook requires.
    if (camera_ && !hasActiveGrid()) {
        // The camera is placed about the anchor: translate to it, locate, translate back. A zero
        // anchor skips both translations.
        const bool translate = anchorPointInPoints_.x != 0 || anchorPointInPoints_.y != 0;
        const float apx = static_cast<float>(anchorPointInPoints_.x);
        const float apy = static_cast<float>(anchorPointInPoints_.y);
        if (translate) matrixStackTranslate(apx, apy, 0);
        camera_->locate();
        if (translate) matrixStackTranslate(-apx, -apy, 0);
    }
}

// Running state.

void CCNode::onEnter() {
    // Children enter first; only then does the node resume and count as running.
    forEachChild(children_.get(), [](CCNode* child) { child->onEnter(); });
    resumeSchedulerAndActions();
    isRunning_ = true;
}

void CCNode::onEnterTransitionDidFinish() {
    forEachChild(children_.get(), [](CCNode* child) { child->onEnterTransitionDidFinish(); });
}

void CCNode::onExitTransitionDidStart() {
    forEachChild(children_.get(), [](CCNode* child) { child->onExitTransitionDidStart(); });
}

void CCNode::onExit() {
    // This mirrors onEnter: the node pauses and stops counting as running before its children
    // exit.
    pauseSchedulerAndActions();
    isRunning_ = false;
    forEachChild(children_.get(), [](CCNode* child) { child->onExit(); });
}

// Actions.

void CCNode::setActionManager(CCActionManager* actionManager) {
    if (actionManager == actionManager_.get()) return;
    // Switching managers stops this node's actions in the old one; they are not carried over.
    if (actionManager_) stopAllActions();
    actionManager_ = actionManager;
}

CCAction* CCNode::runAction(CCAction* action) {
    engineAssert(action != nullptr, "runAction: the action must not be null");
    // The action is added paused while the node is not running, and onEnter's resume starts it.
    actionManager_->addAction(action, this, !isRunning_);
    return action;
}

void CCNode::stopAllActions() { actionManager_->removeAllActionsFromTarget(this); }

void CCNode::stopAction(CCAction* action) { actionManager_->removeAction(action); }

void CCNode::stopActionByTag(int64_t tag) { actionManager_->removeActionByTag(tag, this); }

CCAction* CCNode::getActionByTag(int64_t tag) { return actionManager_->getActionByTag(tag, this); }

uint64_t CCNode::numberOfRunningActions() { return actionManager_->numberOfRunningActionsInTarget(this); }

// Scheduling.

void CCNode::setScheduler(CCScheduler* scheduler) {
    if (scheduler == scheduler_.get()) return;
    // Switching schedulers unschedules everything in the old one.
    if (scheduler_) unscheduleAllSelectors();
    scheduler_ = scheduler;
}

void CCNode::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void CCNode::scheduleUpdateWithPriority(int64_t priority) {
    // As with actions, the update starts paused when the node is not running.
    scheduler_->scheduleUpdateForTarget(this, SEL(CCNode, update), priority, !isRunning_);
}

void CCNode::unscheduleUpdate() { scheduler_->unscheduleUpdateForTarget(this); }

void CCNode::schedule(Selector<ccTime> selector) { schedule(selector, 0, CCTimerRepeatForever, 0); }

void CCNode::schedule(Selector<ccTime> selector, ccTime interval) {
    schedule(selector, interval, CCTimerRepeatForever, 0);
}

void CCNode::schedule(Selector<ccTime> selector, ccTime interval, uint32_t repeat, ccTime delay) {
    scheduler_->scheduleSelector(selector, this, interval, repeat, delay, !isRunning_);
}

void CCNode::scheduleOnce(Selector<ccTime> selector, ccTime delay) { schedule(selector, 0, 0, delay); }

void CCNode::unschedule(Selector<ccTime> selector) {
    // A null selector is ignored.
    if (!selector) return;
    scheduler_->unscheduleSelector(selector, this);
}

void CCNode::unscheduleAllSelectors() { scheduler_->unscheduleAllForTarget(this); }

void CCNode::resumeSchedulerAndActions() {
    scheduler_->resumeTarget(this);
    actionManager_->resumeTarget(this);
}

void CCNode::pauseSchedulerAndActions() {
    scheduler_->pauseTarget(this);
    actionManager_->pauseTarget(this);
}

// Transforms.

CGAffineTransform CCNode::nodeToParentTransform() {
    // The cached transform is returned until something marks it dirty.
    if (!isTransformDirty_) return transform_;
    if (transformBasisDirty_) {
        computeWholeTransform();
    } else {
        // Only the position changed since the last whole computation, which
        // had no skew: the same arithmetic redoes the translation alone.
        const CGPoint translation = translationAfterMove();
        transform_.tx = translation.x;
        transform_.ty = translation.y;
    }
    isTransformDirty_ = false;
    return transform_;
}

// Out of line, so that the path of a moved node stays short.
[[gnu::noinline]] void CCNode::computeWholeTransform() {
    const CGPoint position = positionForTransform();
    float x = static_cast<float>(position.x);
    float y = static_cast<float>(position.y);

    float cx = 1, sx = 0, cy = 1, sy = 0;
    // With both rotations at 0, the trig is skipped (cos 1, sin 0). The sines use the negated
    // angle, so positive degrees turn clockwise.
    if (rotationX_ != 0 || rotationY_ != 0) {
        const float radiansX = rotationX_ * kDegreesToRadians;
        const float radiansY = rotationY_ * kDegreesToRadians;
        cx = std::cos(radiansX);
        sx = std::sin(-radiansX);
        cy = std::cos(radiansY);
        sy = std::sin(-radiansY);
    }

    const bool needsSkewMatrix = skewX_ != 0 || skewY_ != 0;
    const double apx = anchorPointInPoints_.x, apy = anchorPointInPoints_.y;
    const bool hasAnchor = apx != 0 || apy != 0;

    // Without skew, the anchor shift is folded into the translation; with skew it becomes a
    // separate translate below.
    anchorOffsetApplies_ = !needsSkewMatrix && hasAnchor;
    if (anchorOffsetApplies_) {
        // For example, with no rotation, scale 1 and anchor (50, 25), the offset is (-50, -25).
        // Position (100, 100) then puts the node's origin at (50, 75).
        anchorOffset_ = {sx * apy * scaleY_ - cy * apx * scaleX_, -sy * apx * scaleX_ - cx * apy * scaleY_};
        x = static_cast<float>(x + anchorOffset_.x);
        y = static_cast<float>(y + anchorOffset_.y);
    }

    transform_ = CGAffineTransformMake(cy * scaleX_, sy * scaleX_, -sx * scaleY_, cx * scaleY_, x, y);

    if (needsSkewMatrix) {
        const CGAffineTransform skew = CGAffineTransformMake(1, std::tan(skewY_ * kDegreesToRadians),
                                                             std::tan(skewX_ * kDegreesToRadians), 1, 0, 0);
        // The skew applies first, in node space, then rotation, scale and translation.
        transform_ = CGAffineTransformConcat(skew, transform_);
        // The anchor is removed here because the folded offset was not used.
        if (hasAnchor) transform_ = CGAffineTransformTranslate(transform_, -apx, -apy);
    }
    // A skewed transform stays basis-dirty, so any later change rebuilds the whole transform. The
    // translation-only path is reached only after a skew-free build.
    transformBasisDirty_ = needsSkewMatrix;
    transformBasisChanged_ = true;
}

CGPoint CCNode::positionIgnoringAnchorPoint() const {
    const float x = static_cast<float>(position_.x);
    const float y = static_cast<float>(position_.y);
    // For example, position (10, 10) with anchor in points (50, 25) gives (60, 35), rounded
    // through float.
    return {static_cast<float>(x + anchorPointInPoints_.x), static_cast<float>(y + anchorPointInPoints_.y)};
}

CGAffineTransform CCNode::parentToNodeTransform() {
    // The inverse stays cached until isInverseDirty_ is set again; this function never sets it.
    if (isInverseDirty_) {
        inverse_ = CGAffineTransformInvert(nodeToParentTransform());
        isInverseDirty_ = false;
    }
    return inverse_;
}

CGAffineTransform CCNode::nodeToWorldTransform() {
    CGAffineTransform result = nodeToParentTransform();
    // The node's transform comes first and each ancestor's after it, child to root, recomputed on
    // each call.
    for (CCNode* ancestor = parent_; ancestor; ancestor = ancestor->parent_)
        result = CGAffineTransformConcat(result, ancestor->nodeToParentTransform());
    return result;
}

// The inverse is computed afresh on every call, with no cache.
CGAffineTransform CCNode::worldToNodeTransform() { return CGAffineTransformInvert(nodeToWorldTransform()); }

CGPoint CCNode::convertToNodeSpace(CGPoint worldPoint) {
    return CGPointApplyAffineTransform(worldPoint, worldToNodeTransform());
}

CGPoint CCNode::convertToWorldSpace(CGPoint nodePoint) {
    return CGPointApplyAffineTransform(nodePoint, nodeToWorldTransform());
}

CGPoint CCNode::convertToNodeSpaceAR(CGPoint worldPoint) {
    const CGPoint nodePoint = convertToNodeSpace(worldPoint);
    // The AR variants measure from the anchor instead of the bottom-left corner.
    return {nodePoint.x - anchorPointInPoints_.x, nodePoint.y - anchorPointInPoints_.y};
}

CGPoint CCNode::convertToWorldSpaceAR(CGPoint nodePoint) {
    return convertToWorldSpace({nodePoint.x + anchorPointInPoints_.x, nodePoint.y + anchorPointInPoints_.y});
}

CGPoint CCNode::convertToWindowSpace(CGPoint nodePoint) {
    return CCDirector::sharedDirector()->convertToUI(convertToWorldSpace(nodePoint));
}

CGPoint CCNode::convertTouchToNodeSpace(Touch* touch) {
    // The touch location is turned from view coordinates into GL coordinates before conversion.
    return convertToNodeSpace(CCDirector::sharedDirector()->convertToGL(touch->locationInView()));
}

CGPoint CCNode::convertTouchToNodeSpaceAR(Touch* touch) {
    return convertToNodeSpaceAR(CCDirector::sharedDirector()->convertToGL(touch->locationInView()));
}
