/*
 * Implements registration, the per-event dispatch and the queue that defers registry changes made
 * during a dispatch. Each view event goes to touches. It sets locked_, offers each touch to the
 * targeted handlers, passes the unswallowed touches to the standard handlers, clears locked_ and
 * then applies the queued changes. While locked_ is set, add, remove, priority and remove-all
 * requests go into queues instead of the handler lists, so the lists being iterated never change
 * under the loops. A table maps each CCTouchType to the delegate operations and mask bit it uses.
 */
#include "engine/core/CCTouchDispatcher.h"

#include <algorithm>

#include "engine/core/CCTouchHandler.h"
#include "platform/foundation/EngineException.h"

namespace {

// What each kind of event sends: to standard delegates, to targeted delegates
// that claimed the touch (began is sent separately: it answers the claim), and
// the mask bit that says whether the delegate implements it.
struct TouchTypeOperations {
    void (CCTouchAllAtOnceDelegate::*touchesOperation)(const TouchSet&, const TouchEvent*);
    void (CCTouchOneByOneDelegate::*touchOperation)(Touch*, const TouchEvent*);
    uint32_t bit;
};

// The table is indexed by the CCTouchType value, so the rows must stay in Began, Moved, Ended,
// Cancelled order. The Began row has no targeted operation because dispatchTargeted calls
// ccTouchBegan directly.
constexpr TouchTypeOperations touchTypeOperations[] = {
    {&CCTouchAllAtOnceDelegate::ccTouchesBegan, nullptr, CCTouchOperationBegan},
    {&CCTouchAllAtOnceDelegate::ccTouchesMoved, &CCTouchOneByOneDelegate::ccTouchMoved, CCTouchOperationMoved},
    {&CCTouchAllAtOnceDelegate::ccTouchesEnded, &CCTouchOneByOneDelegate::ccTouchEnded, CCTouchOperationEnded},
    {&CCTouchAllAtOnceDelegate::ccTouchesCancelled, &CCTouchOneByOneDelegate::ccTouchCancelled,
     CCTouchOperationCancelled},
};

const TouchTypeOperations& operationsFor(CCTouchType type) {
    return touchTypeOperations[static_cast<uint32_t>(type)];
}

// What a queue entry stands for: a queued handler its delegate, a queued delegate itself.
const Object* delegateOf(const CCTouchHandler* handler) { return handler->delegate(); }
// These overloads let removeFromQueue search both the queued handlers and the queued delegates.
const Object* delegateOf(const Object* delegate) { return delegate; }

// Removes the first queue entry that stands for the delegate; answers whether there was one.
template <class Entry>
bool removeFromQueue(std::vector<Ref<Entry>>& queue, const Object* delegate) {
    auto found = std::find_if(queue.begin(), queue.end(),
                              [&](const Ref<Entry>& entry) { return delegateOf(entry.get()) == delegate; });
    if (found == queue.end()) return false;
    queue.erase(found);
    return true;
}

// Inserts in front of every handler of equal priority, so the newest is served first.
template <class Handler>
void insertByPriority(std::vector<Ref<Handler>>& list, Handler* handler) {
    // Counting the handlers of strictly lower priority gives the insertion index only because the
    // list is kept in ascending order. Example: with priorities [-1, 0, 0, 5], a new 0 counts 1,
    // so it goes in at index 1, ahead of both existing 0s.
    auto lower = std::count_if(list.begin(), list.end(),
                               [&](const Ref<Handler>& h) { return h->priority() < handler->priority(); });
    list.insert(list.begin() + lower, Ref<Handler>(handler));
}

template <class List>
auto findFirstOf(List& list, const Object* delegate) {
    return std::find_if(list.begin(), list.end(), [&](const auto& handler) { return handler->delegate() == delegate; });
}

template <class Handler>
void removeFirstOf(std::vector<Ref<Handler>>& list, const Object* delegate) {
    auto found = findFirstOf(list, delegate);
    if (found == list.end()) return;
    // Released after the list is consistent again: the delegate may die with its handler.
    Ref<Handler> removed = std::move(*found);
    list.erase(found);
}

template <class Handler>
CCTouchHandler* firstOf(const std::vector<Ref<Handler>>& list, const Object* delegate) {
    auto found = findFirstOf(list, delegate);
    return found == list.end() ? nullptr : found->get();
}

template <class Handler>
void rearrangeHandlers(std::vector<Ref<Handler>>& list) {
    // A stable sort keeps equal-priority handlers in their current order, so a re-prioritized
    // handler is not moved ahead of its new equals.
    std::stable_sort(list.begin(), list.end(),
                     [](const Ref<Handler>& a, const Ref<Handler>& b) { return a->priority() < b->priority(); });
}

}  // namespace

CCTouchDispatcher::CCTouchDispatcher() = default;
CCTouchDispatcher::~CCTouchDispatcher() = default;

void CCTouchDispatcher::addTargetedDelegate(Object* delegate, int64_t priority, bool swallowsTouches) {
    // Init answers false for a null delegate or one that is not a CCTouchOneByOneDelegate; the
    // assert covers that case.
    auto handler = newObject<CCTargetedTouchHandler>(
        [&](CCTargetedTouchHandler* h) { return h->initWithDelegate(delegate, priority, swallowsTouches); });
    engineAssert(handler != nullptr,
                 "a targeted touch delegate must be a runtime object implementing CCTouchOneByOneDelegate");
    addHandler(handler);
}

void CCTouchDispatcher::addStandardDelegate(Object* delegate, int64_t priority) {
    auto handler = newObject<CCStandardTouchHandler>(
        [&](CCStandardTouchHandler* h) { return h->initWithDelegate(delegate, priority); });
    engineAssert(handler != nullptr,
                 "a standard touch delegate must be a runtime object implementing CCTouchAllAtOnceDelegate");
    addHandler(handler);
}

void CCTouchDispatcher::addHandler(CCTouchHandler* handler) {
    if (!locked_) {
        forceAddHandler(handler);
        return;
    }
    // Re-added during the dispatch that removed it: the delegate keeps its handler.
    if (removeFromQueue(handlersToRemove_, handler->delegate())) return;
    // The queue's reference holds the handler until the dispatch ends. When a re-add cancels a
    // queued removal, the new handler is discarded, so its priority and kind are not applied.
    handlersToAdd_.emplace_back(handler);
    toAdd_ = true;
}

void CCTouchDispatcher::forceAddHandler(CCTouchHandler* handler) {
    if (auto* targeted = dynamic_cast<CCTargetedTouchHandler*>(handler))
        insertByPriority(targetedHandlers_, targeted);
    else
        insertByPriority(standardHandlers_, static_cast<CCStandardTouchHandler*>(handler));
}

void CCTouchDispatcher::removeDelegate(Object* delegate) {
    if (!delegate) return;
    if (!locked_) {
        forceRemoveDelegate(delegate);
        return;
    }
    // Added and removed within one dispatch: neither happens.
    if (removeFromQueue(handlersToAdd_, delegate)) return;
    // The queued reference keeps the delegate alive until applyQueuedChanges removes its handlers.
    handlersToRemove_.emplace_back(delegate);
    toRemove_ = true;
}

void CCTouchDispatcher::forceRemoveDelegate(Object* delegate) {
    // Both lists are tried, so a delegate registered as both kinds loses one handler of each.
    removeFirstOf(targetedHandlers_, delegate);
    removeFirstOf(standardHandlers_, delegate);
}

void CCTouchDispatcher::removeAllDelegates() {
    // A queued remove-all runs after every other queued change, so handlers added during the same
    // dispatch are dropped too.
    if (locked_)
        toQuit_ = true;
    else
        forceRemoveAllDelegates();
}

void CCTouchDispatcher::forceRemoveAllDelegates() {
    // Emptied before the handlers go: a delegate may die with its handler.
    auto targeted = std::move(targetedHandlers_);
    auto standard = std::move(standardHandlers_);
    targetedHandlers_.clear();
    standardHandlers_.clear();
}

CCTouchHandler* CCTouchDispatcher::findHandler(Object* delegate) const {
    if (CCTouchHandler* handler = firstOf(targetedHandlers_, delegate)) return handler;
    return firstOf(standardHandlers_, delegate);
}

void CCTouchDispatcher::setPriority(int64_t priority, Object* delegate) {
    // During a dispatch the lists being walked must not be re-sorted: wait for its end.
    if (locked_) {
        prioritiesToSet_.emplace_back(delegate, priority);
        toSetPriority_ = true;
        return;
    }
    forceSetPriority(priority, delegate);
}

void CCTouchDispatcher::forceSetPriority(int64_t priority, Object* delegate) {
    // Only one handler changes, the targeted one if both exist, but both lists are re-sorted
    // because either may hold it.
    CCTouchHandler* handler = findHandler(delegate);
    if (!handler) return;
    handler->setPriority(priority);
    rearrangeHandlers(targetedHandlers_);
    rearrangeHandlers(standardHandlers_);
}

void CCTouchDispatcher::touchesBegan(const TouchSet& touches, const TouchEvent* event) {
    // With dispatching off the event is dropped whole, so no claims are recorded or released for
    // it.
    if (dispatchEvents_) this->touches(touches, event, CCTouchType::Began);
}

void CCTouchDispatcher::touchesMoved(const TouchSet& touches, const TouchEvent* event) {
    if (dispatchEvents_) this->touches(touches, event, CCTouchType::Moved);
}

void CCTouchDispatcher::touchesEnded(const TouchSet& touches, const TouchEvent* event) {
    if (dispatchEvents_) this->touches(touches, event, CCTouchType::Ended);
}

void CCTouchDispatcher::touchesCancelled(const TouchSet& touches, const TouchEvent* event) {
    if (dispatchEvents_) this->touches(touches, event, CCTouchType::Cancelled);
}

void CCTouchDispatcher::touches(const TouchSet& touches, const TouchEvent* event, CCTouchType type) {
    locked_ = true;
    // Swallowed touches are taken out of a copy, made only when someone reads it.
    const bool needsCopy = !targetedHandlers_.empty() && !standardHandlers_.empty();
    TouchSet remaining;
    if (needsCopy) remaining = touches;
    if (!targetedHandlers_.empty()) dispatchTargeted(touches, event, type, needsCopy ? &remaining : nullptr);
    const TouchSet& rest = needsCopy ? remaining : touches;
    if (!standardHandlers_.empty() && !rest.empty()) dispatchStandard(rest, event, type);
    locked_ = false;
    applyQueuedChanges();
}

void CCTouchDispatcher::dispatchTargeted(const TouchSet& touches, const TouchEvent* event, CCTouchType type,
                                         TouchSet* remaining) {
    const TouchTypeOperations& operations = operationsFor(type);
    const bool touchEnds = type == CCTouchType::Ended || type == CCTouchType::Cancelled;
    for (const Ref<Touch>& touch : touches) {
        // A beginning touch is offered to each handler in priority order. A non-swallowing claim
        // lets later handlers claim it too, while a swallowing claim stops the search. Later
        // events of that touch reach only the handlers that claimed it.
        for (const Ref<CCTargetedTouchHandler>& handler : targetedHandlers_) {
            bool claimed = false;
            if (type == CCTouchType::Began) {
                claimed = handler->touchDelegate()->ccTouchBegan(touch, event);
                if (claimed) handler->claimedTouches().add(touch);
            } else if (handler->claimedTouches().contains(touch)) {
                claimed = true;
                // The touch leaves the claimed set on end or cancel even when the delegate does
                // not implement that operation, so a claim never outlives its touch.
                if (handler->enabledSelectors() & operations.bit)
                    (handler->touchDelegate()->*operations.touchOperation)(touch, event);
                if (touchEnds) handler->claimedTouches().remove(touch);
            }
            if (claimed && handler->swallowsTouches()) {
                // A touch claimed only by non-swallowing handlers stays in the set the standard
                // handlers receive.
                if (remaining) remaining->remove(touch);
                break;
            }
        }
    }
}

void CCTouchDispatcher::dispatchStandard(const TouchSet& touches, const TouchEvent* event, CCTouchType type) {
    const TouchTypeOperations& operations = operationsFor(type);
    // Every standard handler gets the same set, with no claiming, and each call is sent only when
    // its mask bit is set.
    for (const Ref<CCStandardTouchHandler>& handler : standardHandlers_)
        if (handler->enabledSelectors() & operations.bit)
            (handler->touchesDelegate()->*operations.touchesOperation)(touches, event);
}

void CCTouchDispatcher::applyQueuedChanges() {
    if (toAdd_) {
        toAdd_ = false;
        // The flags are cleared and each queue is emptied by std::exchange before its entries are
        // applied. Adds run before priority changes, so a priority set during the dispatch can
        // reach a handler added in it.
        for (const Ref<CCTouchHandler>& handler : std::exchange(handlersToAdd_, {})) forceAddHandler(handler);
    }
    if (toRemove_) {
        toRemove_ = false;
        for (const Ref<Object>& delegate : std::exchange(handlersToRemove_, {})) forceRemoveDelegate(delegate);
    }
    if (toSetPriority_) {
        toSetPriority_ = false;
        for (const auto& [delegate, priority] : std::exchange(prioritiesToSet_, {}))
            forceSetPriority(priority, delegate);
    }
    if (toQuit_) {
        toQuit_ = false;
        forceRemoveAllDelegates();
    }
}
