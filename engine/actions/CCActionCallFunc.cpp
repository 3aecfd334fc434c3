/*
 * Builds and runs the call-back actions. Each factory passes an init lambda to createAutoreleased.
 * Each init stores its operation or callable and then runs the shared CCCallFunc or
 * CCActionInstant init. Each copy repeats that same init on a new object with the stored values.
 * When the action runs, update ignores the time and calls the virtual execute, so the CCCallFunc
 * subclasses that override only execute still fire through CCCallFunc::update. The node forms look
 * up the running node through nodeOf at call time, which gives null when the target is not a
 * CCNode.
 */
#include "engine/actions/CCActionCallFunc.h"

#include "engine/actions/ActionCalls.h"

CCCallFunc* CCCallFunc::actionWithTarget(Object* target, Selector<> selector) {
    return createAutoreleased<CCCallFunc>([&](CCCallFunc* action) { return action->initWithTarget(target, selector); });
}

// This is the shared tail of every call-function init. The base init must succeed before the
// target is retained and the name is kept. Only the name pointer is stored, not the characters, so
// the name must outlive the action for description to read it.
bool CCCallFunc::initWithTargetNamed(Object* target, const char* selectorName) {
    if (!CCActionInstant::init()) return false;
    setTargetCallback(target);
    selectorName_ = selectorName;
    return true;
}

// The selector is stored before the shared init so that the name comes from it. Subclasses keep
// their own selector_ and call the shared init directly, so this class's selector_ stays
// default-constructed in them.
bool CCCallFunc::initWithTarget(Object* target, Selector<> selector) {
    selector_ = selector;
    return initWithTargetNamed(target, selector.name());
}

// A null name prints as "(null)" rather than being dereferenced.
std::string CCCallFunc::description() const {
    return describeObject(this, "Tag = " + std::to_string(tag_) + " | selector = " +
                                    (selectorName_ ? selectorName_ : "(null)"));
}

// The copy calls the same target with the same selector. It is detached from its Ref, so the
// caller takes over the reference that the Ref held.
CCCallFunc* CCCallFunc::copy() const {
    Ref<CCCallFunc> made =
        newObject<CCCallFunc>([&](CCCallFunc* copy) { return copy->initWithTarget(targetCallback_.get(), selector_); });
    return made.detach();
}

// The time is ignored: the whole effect of an instant action is this one call.
void CCCallFunc::update(ccTime) { execute(); }

void CCCallFunc::execute() { selector_(targetCallback_.get()); }

CCCallFuncN* CCCallFuncN::actionWithTarget(Object* target, Selector<CCNode*> selector) {
    return createAutoreleased<CCCallFuncN>(
        [&](CCCallFuncN* action) { return action->initWithTarget(target, selector); });
}

bool CCCallFuncN::initWithTarget(Object* target, Selector<CCNode*> selector) {
    selector_ = selector;
    return initWithTargetNamed(target, selector.name());
}

CCCallFuncN* CCCallFuncN::copy() const {
    Ref<CCCallFuncN> made = newObject<CCCallFuncN>(
        [&](CCCallFuncN* copy) { return copy->initWithTarget(targetCallback_.get(), selector_); });
    return made.detach();
}

// If the action runs on an object that is not a CCNode, nodeOf gives null and the operation
// receives a null node.
void CCCallFuncN::execute() { selector_(targetCallback_.get(), nodeOf(target_)); }

CCCallFuncND* CCCallFuncND::actionWithTarget(Object* target, Method selector, void* data) {
    return createAutoreleased<CCCallFuncND>(
        [&](CCCallFuncND* action) { return action->initWithTarget(target, selector, data); });
}

// data_ is stored as given and is never freed here. Copies carry the very same pointer.
bool CCCallFuncND::initWithTarget(Object* target, Method selector, void* data) {
    data_ = data;
    callbackMethod_ = selector;
    return initWithTargetNamed(target, selector.name());
}

CCCallFuncND* CCCallFuncND::copy() const {
    Ref<CCCallFuncND> made = newObject<CCCallFuncND>(
        [&](CCCallFuncND* copy) { return copy->initWithTarget(targetCallback_.get(), callbackMethod_, data_); });
    return made.detach();
}

void CCCallFuncND::execute() { callbackMethod_(targetCallback_.get(), nodeOf(target_), data_); }

CCCallFuncO* CCCallFuncO::actionWithTarget(Object* target, Selector<Object*> selector, Object* object) {
    return createAutoreleased<CCCallFuncO>(
        [&](CCCallFuncO* action) { return action->initWithTarget(target, selector, object); });
}

// The object is retained through setObject and passed unchanged to every call. Copies retain the
// same object, not a duplicate of it.
bool CCCallFuncO::initWithTarget(Object* target, Selector<Object*> selector, Object* object) {
    selector_ = selector;
    setObject(object);
    return initWithTargetNamed(target, selector.name());
}

CCCallFuncO* CCCallFuncO::copy() const {
    Ref<CCCallFuncO> made = newObject<CCCallFuncO>(
        [&](CCCallFuncO* copy) { return copy->initWithTarget(targetCallback_.get(), selector_, object_.get()); });
    return made.detach();
}

void CCCallFuncO::execute() { selector_(targetCallback_.get(), object_.get()); }

CCCallBlock* CCCallBlock::actionWithBlock(Block block) {
    return createAutoreleased<CCCallBlock>([&](CCCallBlock* action) { return action->initWithBlock(block); });
}

// block arrives by value from the factory's argument, so moving it into block_ leaves the caller's
// callable untouched.
bool CCCallBlock::initWithBlock(Block block) {
    if (!CCActionInstant::init()) return false;
    block_ = std::move(block);
    return true;
}

CCCallBlock* CCCallBlock::copy() const {
    // Copying the std::function duplicates whatever its callable captured by value. State captured
    // by reference stays shared between original and copy.
    return newObject<CCCallBlock>([&](CCCallBlock* copy) { return copy->initWithBlock(block_); }).detach();
}

void CCCallBlock::update(ccTime) { execute(); }

// An empty callable, such as a default-constructed Block, makes the call do nothing.
void CCCallBlock::execute() {
    if (block_) block_();
}

CCCallBlockN* CCCallBlockN::actionWithBlock(Block block) {
    return createAutoreleased<CCCallBlockN>([&](CCCallBlockN* action) { return action->initWithBlock(block); });
}

bool CCCallBlockN::initWithBlock(Block block) {
    if (!CCActionInstant::init()) return false;
    block_ = std::move(block);
    return true;
}

CCCallBlockN* CCCallBlockN::copy() const {
    return newObject<CCCallBlockN>([&](CCCallBlockN* copy) { return copy->initWithBlock(block_); }).detach();
}

void CCCallBlockN::update(ccTime) { execute(); }

// As in CCCallFuncN, a target that is not a CCNode reaches the block as null.
void CCCallBlockN::execute() {
    if (block_) block_(nodeOf(target_));
}

CCCallBlockO* CCCallBlockO::actionWithBlock(Block block, Object* object) {
    return createAutoreleased<CCCallBlockO>(
        [&](CCCallBlockO* action) { return action->initWithBlock(block, object); });
}

bool CCCallBlockO::initWithBlock(Block block, Object* object) {
    if (!CCActionInstant::init()) return false;
    block_ = std::move(block);
    setObject(object);
    return true;
}

CCCallBlockO* CCCallBlockO::copy() const {
    Ref<CCCallBlockO> made =
        newObject<CCCallBlockO>([&](CCCallBlockO* copy) { return copy->initWithBlock(block_, object_.get()); });
    return made.detach();
}

void CCCallBlockO::update(ccTime) { execute(); }

// The stored object is passed even when it is null; only an empty block is skipped.
void CCCallBlockO::execute() {
    if (block_) block_(object_.get());
}
