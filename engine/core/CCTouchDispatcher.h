#pragma once
// CCTouchDispatcher: hands the view's touches to the registered delegates.
//
// Targeted handlers are served first: for each touch, in list order, until one
// claims it (at its beginning) and swallows it. Then each standard handler, in
// list order, gets the set of touches that were not swallowed. Both lists are
// in ascending priority; among equal priorities the handler added last comes
// first.
//
// Delegates may add and remove handlers (and change priorities) from inside
// their touch callbacks; such changes are queued and applied once the current
// event has been dispatched, so a delegate that removes itself stays alive
// until then.
//
// The director owns the dispatcher and makes it the view's touch delegate.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/CCGLView.h"
#include "engine/core/CCTouchDelegateProtocol.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Ref.h"

class CCTouchHandler;
class CCStandardTouchHandler;
class CCTargetedTouchHandler;

// The kinds of touch event, as touches(touches, event, type) takes them.
enum class CCTouchType : uint32_t { Began = 0, Moved = 1, Ended = 2, Cancelled = 3 };

class CCTouchDispatcher : public Object, public CCTouchDelegate {
public:
    CCTouchDispatcher();
    ~CCTouchDispatcher() override;
    const char* className() const override { return "CCTouchDispatcher"; }

    // Registers a CCTouchOneByOneDelegate (a runtime object).
    void addTargetedDelegate(Object* delegate, int64_t priority, bool swallowsTouches);
    // Registers a CCTouchAllAtOnceDelegate (a runtime object).
    void addStandardDelegate(Object* delegate, int64_t priority);
    // Removes the first targeted and the first standard handler of the
    // delegate; null is ignored.
    void removeDelegate(Object* delegate);
    void removeAllDelegates();
    // Changes the priority of findHandler's handler and re-sorts both lists.
    void setPriority(int64_t priority, Object* delegate);
    // The first targeted handler of the delegate, else its first standard
    // handler, else null.
    CCTouchHandler* findHandler(Object* delegate) const;

    // False makes the dispatcher drop every event; true after construction.
    bool dispatchEvents() const { return dispatchEvents_; }
    void setDispatchEvents(bool dispatch) { dispatchEvents_ = dispatch; }

    // The view's touch events; each is one dispatch when dispatching is on.
    void touchesBegan(const TouchSet& touches, const TouchEvent* event) override;
    void touchesMoved(const TouchSet& touches, const TouchEvent* event) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent* event) override;
    void touchesCancelled(const TouchSet& touches, const TouchEvent* event) override;
    // One dispatch of one event.
    void touches(const TouchSet& touches, const TouchEvent* event, CCTouchType type);

    const std::vector<Ref<CCTargetedTouchHandler>>& targetedHandlers() const { return targetedHandlers_; }
    const std::vector<Ref<CCStandardTouchHandler>>& standardHandlers() const { return standardHandlers_; }

    // The older name of the director's touch dispatcher.
    [[deprecated("use CCDirector::sharedDirector()->touchDispatcher()")]]
    static CCTouchDispatcher* sharedDispatcher();

private:
    void addHandler(CCTouchHandler* handler);
    void forceAddHandler(CCTouchHandler* handler);
    void forceRemoveDelegate(Object* delegate);
    void forceRemoveAllDelegates();
    void forceSetPriority(int64_t priority, Object* delegate);
    void dispatchTargeted(const TouchSet& touches, const TouchEvent* event, CCTouchType type,
                          TouchSet* remaining);
    void dispatchStandard(const TouchSet& touches, const TouchEvent* event, CCTouchType type);
    void applyQueuedChanges();

    std::vector<Ref<CCTargetedTouchHandler>> targetedHandlers_;
    std::vector<Ref<CCStandardTouchHandler>> standardHandlers_;
    std::vector<Ref<CCTouchHandler>> handlersToAdd_;
    std::vector<Ref<Object>> handlersToRemove_;
    std::vector<std::pair<Ref<Object>, int64_t>> prioritiesToSet_;
    bool toRemove_ = false;
    bool toAdd_ = false;
    bool toQuit_ = false;
    bool toSetPriority_ = false;
    bool locked_ = false;
    bool dispatchEvents_ = true;
};
