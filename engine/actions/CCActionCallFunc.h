#pragma once
// Call-back actions: at the moment they run they call an operation of a
// call-back target (CCCallFunc and its kin) or a callable object (the block
// forms). execute() performs the call at once, without the action running.
// Reverses and copies call the same thing again.
//
// The call-back target and the objects handed over are retained for the
// action's lifetime; the block forms own their callable object. A null
// call-back target makes the call do nothing.

#include <functional>
#include <string>

#include "engine/actions/CCActionInstant.h"
#include "platform/foundation/Ref.h"
#include "platform/foundation/Selector.h"

class CCNode;

// Calls an operation without arguments.
class CCCallFunc : public CCActionInstant {
public:
    static CCCallFunc* actionWithTarget(Object* target, Selector<> selector);
    bool initWithTarget(Object* target, Selector<> selector);
    const char* className() const override { return "CCCallFunc"; }
    // "<CCCallFunc = 0x... | Tag = n | selector = name>"
    std::string description() const override;
    CCCallFunc* copy() const override;
    void update(ccTime t) override;
    virtual void execute();

    Object* targetCallback() const { return targetCallback_.get(); }
    void setTargetCallback(Object* target) { targetCallback_ = target; }

protected:
    // The part every call-function form shares: the target and the name.
    bool initWithTargetNamed(Object* target, const char* selectorName);

    Ref<Object> targetCallback_;
    const char* selectorName_ = nullptr;

private:
    Selector<> selector_;
};

// Calls an operation with the node that runs the action.
class CCCallFuncN : public CCCallFunc {
public:
    static CCCallFuncN* actionWithTarget(Object* target, Selector<CCNode*> selector);
    bool initWithTarget(Object* target, Selector<CCNode*> selector);
    const char* className() const override { return "CCCallFuncN"; }
    CCCallFuncN* copy() const override;
    void execute() override;

private:
    Selector<CCNode*> selector_;
};

// Calls an operation with the node that runs the action and a data pointer,
// which it keeps without owning. The operation is resolved once, at init.
class CCCallFuncND : public CCCallFuncN {
public:
    using Method = Selector<CCNode*, void*>;

    static CCCallFuncND* actionWithTarget(Object* target, Method selector, void* data);
    bool initWithTarget(Object* target, Method selector, void* data);
    const char* className() const override { return "CCCallFuncND"; }
    CCCallFuncND* copy() const override;
    void execute() override;

    const Method& callbackMethod() const { return callbackMethod_; }
    void setCallbackMethod(Method method) { callbackMethod_ = method; }

private:
    void* data_ = nullptr;
    Method callbackMethod_;
};

// Calls an operation with a stored object.
class CCCallFuncO : public CCCallFunc {
public:
    static CCCallFuncO* actionWithTarget(Object* target, Selector<Object*> selector, Object* object);
    bool initWithTarget(Object* target, Selector<Object*> selector, Object* object);
    const char* className() const override { return "CCCallFuncO"; }
    CCCallFuncO* copy() const override;
    void execute() override;

    Object* object() const { return object_.get(); }
    void setObject(Object* object) { object_ = object; }

private:
    Selector<Object*> selector_;
    Ref<Object> object_;
};

// Calls a callable object without arguments.
class CCCallBlock : public CCActionInstant {
public:
    using Block = std::function<void()>;

    static CCCallBlock* actionWithBlock(Block block);
    bool initWithBlock(Block block);
    const char* className() const override { return "CCCallBlock"; }
    CCCallBlock* copy() const override;
    void update(ccTime t) override;
    void execute();

private:
    Block block_;
};

// Calls a callable object with the node that runs the action.
class CCCallBlockN : public CCActionInstant {
public:
    using Block = std::function<void(CCNode*)>;

    static CCCallBlockN* actionWithBlock(Block block);
    bool initWithBlock(Block block);
    const char* className() const override { return "CCCallBlockN"; }
    CCCallBlockN* copy() const override;
    void update(ccTime t) override;
    void execute();

private:
    Block block_;
};

// Calls a callable object with a stored object.
class CCCallBlockO : public CCActionInstant {
public:
    using Block = std::function<void(Object*)>;

    static CCCallBlockO* actionWithBlock(Block block, Object* object);
    bool initWithBlock(Block block, Object* object);
    const char* className() const override { return "CCCallBlockO"; }
    CCCallBlockO* copy() const override;
    void update(ccTime t) override;
    void execute();

    Object* object() const { return object_.get(); }
    void setObject(Object* object) { object_ = object; }

private:
    Block block_;
    Ref<Object> object_;
};
