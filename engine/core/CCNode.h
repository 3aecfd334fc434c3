#pragma once
// CCNode: the base of everything that is placed and drawn.
//
// A node carries a 2D transform (position, anchor point, content size,
// rotation, scale, skew), a depth, a z-order and a tag, an ordered list of
// children, an optional grid and camera, and the shared scheduler and action
// manager through which it runs timers and actions. Its timers and actions
// advance only while it is running (in the running scene); registrations made
// while it is not running are made paused.
//
// Children are drawn in ascending z-order, siblings of equal z-order in the
// order they arrived; a visit draws the children of negative z-order, then the
// node, then the others.

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

#include "engine/core/CGAffineTransform.h"
#include "engine/core/ccTypes.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Ref.h"
#include "platform/foundation/Selector.h"

class CCAction;
class CCActionManager;
class CCArray;
class CCCamera;
class CCGLProgram;
class CCGridHook;
class CCScheduler;
class Touch;

// The tag of a node that has none.
inline constexpr int64_t CCNodeNoTag = -1;

// Hands out arrival numbers: answers the process-wide arrival counter's
// current value (1 at start) and advances it.
uint64_t takeNodeArrivalNumber();

class CCNode : public Object {
public:
    static CCNode* node();

    CCNode();  // out of line: the owned fields' classes are only declared here
    ~CCNode() override;

    // Nodes and everything derived from them live in the node heap
    // (engine/core/NodeMemory.h), on huge pages where the system has them.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, std::align_val_t alignment);
    static void operator delete(void* memory, std::size_t size);
    static void operator delete(void* memory, std::size_t size, std::align_val_t alignment);

    bool init() override;
    // Stops the node's actions and timers, then cleans up every child.
    virtual void cleanup();
    const char* className() const override { return "CCNode"; }
    // "<CCNode = 0x... | Tag = n>"
    std::string description() const override;

    // Transform setters; each marks the cached transforms dirty.
    virtual void setRotation(float degrees);
    virtual float rotation() const { return rotationX_; }
    virtual void setRotationX(float degrees);
    virtual void setRotationY(float degrees);
    virtual void setScaleX(float scale);
    virtual void setScaleY(float scale);
    virtual void setSkewX(float degrees);
    virtual void setSkewY(float degrees);
    // The rest of the transform stays: only its translation is redone.
    virtual void setPosition(CGPoint position) {
        position_ = position;
        isTransformDirty_ = isInverseDirty_ = true;
    }
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    virtual void setAnchorPoint(CGPoint anchorPoint);
    virtual void setContentSize(CGSize size);
    // The content rectangle through nodeToParentTransform, axis-aligned.
    virtual CGRect boundingBox();
    virtual void setVertexZ(float vertexZ);
    virtual float scale() const { return scaleX_; }
    virtual void setScale(float scale);
    virtual void setZOrder(int64_t zOrder);

    virtual void childrenAlloc();
    // The node's camera, made on first access.
    virtual CCCamera* camera();

    // Children.
    virtual CCNode* getChildByTag(int64_t tag) const;
    // Adding refuses (raises on) a null child or one that already has a parent.
    virtual void addChild(CCNode* child, int64_t zOrder, int64_t tag);
    virtual void addChild(CCNode* child, int64_t zOrder);
    virtual void addChild(CCNode* child);
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(CCNode* child);
    virtual void removeChild(CCNode* child, bool cleanup);
    virtual void removeChildByTag(int64_t tag);
    virtual void removeChildByTag(int64_t tag, bool cleanup);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void detachChild(CCNode* child, bool cleanup);
    // Stores the z-order only (setZOrder also reorders the node in its parent).
    virtual void _setZOrder(int64_t zOrder);
    virtual void insertChild(CCNode* child, int64_t zOrder);
    virtual void reorderChild(CCNode* child, int64_t zOrder);
    // Stable sort by z-order, then arrival, when a child was added or reordered.
    virtual void sortAllChildren();

    // Drawing.
    virtual void draw() {}
    virtual void visit();
    // Applies the transforms of every ancestor, from the root down.
    virtual void transformAncestors();
    // Multiplies the model-view matrix by the node's transform (and camera).
    virtual void transform();

    // Running state, sent by the director, transitions and the parent.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();

    // Actions, through the node's action manager.
    virtual void setActionManager(CCActionManager* actionManager);
    virtual CCActionManager* actionManager() const { return actionManager_.get(); }
    virtual CCAction* runAction(CCAction* action);
    virtual void stopAllActions();
    virtual void stopAction(CCAction* action);
    virtual void stopActionByTag(int64_t tag);
    virtual CCAction* getActionByTag(int64_t tag);
    virtual uint64_t numberOfRunningActions();

    // Timers and the per-frame update, through the node's scheduler.
    virtual void setScheduler(CCScheduler* scheduler);
    virtual CCScheduler* scheduler() const { return scheduler_.get(); }
    virtual void scheduleUpdate();
    virtual void scheduleUpdateWithPriority(int64_t priority);
    virtual void unscheduleUpdate();
    virtual void schedule(Selector<ccTime> selector);
    virtual void schedule(Selector<ccTime> selector, ccTime interval);
    virtual void schedule(Selector<ccTime> selector, ccTime interval, uint32_t repeat, ccTime delay);
    virtual void scheduleOnce(Selector<ccTime> selector, ccTime delay);
    virtual void unschedule(Selector<ccTime> selector);
    virtual void unscheduleAllSelectors();
    virtual void resumeSchedulerAndActions();
    virtual void pauseSchedulerAndActions();
    // The per-frame update; does nothing here.
    virtual void update(ccTime /*dt*/) {}

    // Transforms and space conversion (points in points).
    virtual CGAffineTransform nodeToParentTransform();
    virtual CGAffineTransform parentToNodeTransform();
    virtual CGAffineTransform nodeToWorldTransform();
    virtual CGAffineTransform worldToNodeTransform();
    virtual CGPoint convertToNodeSpace(CGPoint worldPoint);
    virtual CGPoint convertToWorldSpace(CGPoint nodePoint);
    virtual CGPoint convertToNodeSpaceAR(CGPoint worldPoint);
    virtual CGPoint convertToWorldSpaceAR(CGPoint nodePoint);
    virtual CGPoint convertToWindowSpace(CGPoint nodePoint);
    // A touch's location in its view, in the node's space (AR: relative to the anchor point).
    virtual CGPoint convertTouchToNodeSpace(Touch* touch);
    virtual CGPoint convertTouchToNodeSpaceAR(Touch* touch);

    // Accessors.
    CCArray* children() const { return children_.get(); }
    bool visible() const { return visible_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    CCNode* parent() const { return parent_; }
    virtual void setParent(CCNode* parent) { parent_ = parent; }
    CCGridHook* grid() const { return grid_.get(); }
    virtual void setGrid(CCGridHook* grid);
    int64_t zOrder() const { return zOrder_; }
    int64_t tag() const { return tag_; }
    virtual void setTag(int64_t tag) { tag_ = tag; }
    float vertexZ() const { return vertexZ_; }
    bool isRunning() const { return isRunning_; }
    void* userData() const { return userData_; }
    virtual void setUserData(void* userData) { userData_ = userData; }
    Object* userObject() const { return userObject_.get(); }
    virtual void setUserObject(Object* userObject) { userObject_ = userObject; }
    // The GL program the node draws with (retained).
    CCGLProgram* shaderProgram() const { return shaderProgram_.get(); }
    virtual void setShaderProgram(CCGLProgram* program);
    uint64_t orderOfArrival() const { return orderOfArrival_; }
    virtual void setOrderOfArrival(uint64_t order) { orderOfArrival_ = order; }
    uint32_t glServerState() const { return glServerState_; }
    virtual void setGlServerState(uint32_t state) { glServerState_ = state; }
    float rotationX() const { return rotationX_; }
    float rotationY() const { return rotationY_; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    virtual CGPoint position() const { return position_; }
    CGPoint anchorPoint() const { return anchorPoint_; }
    CGPoint anchorPointInPoints() const { return anchorPointInPoints_; }
    CGSize contentSize() const { return contentSize_; }
    bool ignoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }
    // The older, inverted form of ignoreAnchorPointForPosition.
    [[deprecated("use setIgnoreAnchorPointForPosition with the flag inverted")]]
    void setIsRelativeAnchorPoint(bool relative) {
        setIgnoreAnchorPointForPosition(!relative);
    }
    [[deprecated("use !ignoreAnchorPointForPosition()")]]
    bool isRelativeAnchorPoint() const {
        return !ignoreAnchorPointForPosition();
    }
    float skewX() const { return skewX_; }
    float skewY() const { return skewY_; }

protected:
    void markTransformDirty() {
        isTransformDirty_ = isInverseDirty_ = transformBasisDirty_ = transformBasisChanged_ = true;
    }
    bool hasActiveGrid() const;
    // The position as floats, moved by the anchor point when the node ignores
    // it for positioning.
    CGPoint positionForTransform() const {
        if (ignoreAnchorPointForPosition_) return positionIgnoringAnchorPoint();
        return {static_cast<float>(position_.x), static_cast<float>(position_.y)};
    }
    CGPoint positionIgnoringAnchorPoint() const;
    // The transform's translation while only the position changed since the
    // transform was last computed whole (and that computation had no skew).
    CGPoint translationAfterMove() const {
        CGPoint translation = positionForTransform();
        if (anchorOffsetApplies_) {
            translation.x = static_cast<float>(translation.x + anchorOffset_.x);
            translation.y = static_cast<float>(translation.y + anchorOffset_.y);
        }
        return translation;
    }
    void computeWholeTransform();

    // What moving a node and redoing its translation read comes first, on the
    // object's first cache line (after the object header), so that a frame of
    // many moving nodes touches few lines.
    float vertexZ_ = 0;
    CGPoint position_;
    // The anchor-point term the last whole computation of the transform added
    // to the position, and whether it added one.
    CGPoint anchorOffset_;
    CCNode* parent_ = nullptr;  // not retained
    bool isTransformDirty_ = true, isInverseDirty_ = true;
    // Whether more than the position changed since the transform was last
    // computed whole.
    bool transformBasisDirty_ = true;
    bool anchorOffsetApplies_ = false;
    bool visible_ = true;
    bool ignoreAnchorPointForPosition_ = false;
    // Set by whatever may change the transform's basis (a setter of it, a
    // whole computation), for a subclass that keeps values derived from the
    // basis: it clears the flag when it derives them again.
    bool transformBasisChanged_ = true;
    // The marks of a node drawn through a batch (a sprite), here so that
    // moving it and finding it unchanged touch this line alone: whether it is
    // in a batch, its own and its subtree's dirty flags, whether it has children.
    struct BatchMarks {
        bool batched : 1 = false;
        bool dirty : 1 = false;
        bool recursiveDirty : 1 = false;
        bool hasChildren : 1 = false;
    } batchMarks_;

    // What a whole computation of the transform reads and writes.
    float rotationX_ = 0, rotationY_ = 0;
    float scaleX_ = 1, scaleY_ = 1;
    float skewX_ = 0, skewY_ = 0;
    CGPoint anchorPointInPoints_;
    CGAffineTransform transform_;
    bool isRunning_ = false;
    bool isReorderChildDirty_ = false;

    CGPoint anchorPoint_;
    CGSize contentSize_;
    CGAffineTransform inverse_;
    Ref<CCCamera> camera_;
    Ref<CCGridHook> grid_;
    int64_t zOrder_ = 0;
    Ref<CCArray> children_;
    int64_t tag_ = CCNodeNoTag;
    void* userData_ = nullptr;  // not owned
    Ref<Object> userObject_;
    Ref<CCGLProgram> shaderProgram_;
    uint32_t glServerState_ = 0;
    uint64_t orderOfArrival_ = 0;
    Ref<CCScheduler> scheduler_;
    Ref<CCActionManager> actionManager_;
};
