#pragma once
// Selectors: the name of an operation of a target, used by timers, menu items,
// call-back actions and notifications.
//
// A selector carries an interned name (equality is by name, so scheduling the
// same operation twice finds the same timer) and a typed member-function thunk
// that calls the operation on a target. Build them with the SEL macro:
//
//     SEL(CCNode, update)          // name "update:", calls CCNode::update(double)
//     SEL_NAMED(Menu, pick, "menuCallback:")
//
// The name gets one ':' per argument, as the system spells operation names.

#include <cstddef>
#include <string>
#include <type_traits>

#include "platform/foundation/Object.h"

// Returns the one stored copy of a name, so names compare by address.
const char* internSelectorName(const std::string& name);

template <class... Args>
class Selector {
public:
    using Method = void (Object::*)(Args...);

    Selector() = default;
    Selector(const char* internedName, Method method) : name_(internedName), method_(method) {}

    const char* name() const { return name_; }
    explicit operator bool() const { return name_ != nullptr; }

    // Calls the operation on a target; nothing happens on a null target or selector.
    void operator()(Object* target, Args... args) const {
        if (target && method_) (target->*method_)(args...);
    }

    friend bool operator==(const Selector& a, const Selector& b) { return a.name_ == b.name_; }

private:
    const char* name_ = nullptr;
    Method method_ = nullptr;
};

// Selector names carry one ':' per argument unless the given name already has them.
std::string selectorNameWithArity(const char* name, std::size_t arity);

template <class C, class... Args>
Selector<Args...> makeSelector(const char* name, void (C::*method)(Args...)) {
    static_assert(std::is_base_of_v<Object, C>, "selectors call runtime objects only");
    return Selector<Args...>(internSelectorName(selectorNameWithArity(name, sizeof...(Args))),
                             static_cast<void (Object::*)(Args...)>(method));
}

#define SEL(Class, method) makeSelector(#method, &Class::method)
#define SEL_NAMED(Class, method, name) makeSelector(name, &Class::method)
