/*
 * Keeps a mutex-guarded list of registrations, each either an observer with a selector or a block
 * with a centre-owned token, and matches posts against their name and sender filters. A post
 * copies the matching registrations out under the lock, then calls them with the lock released,
 * checking each by id just before its call. Ids come from a rising counter, so a removed
 * registration is never mistaken for a later one.
 */
#include "platform/foundation/NSNotificationCenter.h"

#include <algorithm>

NSNotification* NSNotification::notificationWithName(const std::string& name, Object* object,
                                                     const PlistDictionary& userInfo) {
    return createAutoreleased<NSNotification>([&](NSNotification* n) {
        n->name_ = name;
        n->object_ = object;
        n->userInfo_ = userInfo;
        return true;
    });
}

NSNotificationCenter* NSNotificationCenter::defaultCenter() {
    // Built once, on the first call.
    static NSNotificationCenter center;
    return &center;
}

void NSNotificationCenter::addObserver(Object* observer, Selector<NSNotification*> selector,
                                       const std::string& name, Object* object) {
    // A null observer or empty selector is ignored without a log line.
    if (!observer || !selector) return;
    std::lock_guard<std::mutex> lock(mutex_);
    registrations_.push_back(Registration{nextId_++, observer, selector, {}, nullptr, name, object});
}

Object* NSNotificationCenter::addObserverForName(const std::string& name, Object* object, Block block) {
    // The token is the registration's observer; the Ref stored in the Registration keeps it alive
    // until it is removed.
    Ref<Object> token = newObject<Object>();
    std::lock_guard<std::mutex> lock(mutex_);
    registrations_.push_back(Registration{nextId_++, token.get(), {}, std::move(block), token, name, object});
    return token.get();
}

void NSNotificationCenter::removeObserver(const Object* observer) { removeObserver(observer, {}, nullptr); }

void NSNotificationCenter::removeObserver(const Object* observer, const std::string& name, const Object* object) {
    std::vector<Registration> removed;  // tokens are released after the lock is let go
    std::lock_guard<std::mutex> lock(mutex_);
    auto matches = [&](const Registration& r) {
        return r.observer == observer && (name.empty() || r.name == name) && (!object || r.object == object);
    };
    // stable_partition moves matches to the tail and keeps the rest in registration order, which
    // posts rely on.
    auto firstRemoved = std::stable_partition(registrations_.begin(), registrations_.end(),
                                              [&](const Registration& r) { return !matches(r); });
    std::move(firstRemoved, registrations_.end(), std::back_inserter(removed));
    registrations_.erase(firstRemoved, registrations_.end());
}

bool NSNotificationCenter::isRegistered(uint64_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::any_of(registrations_.begin(), registrations_.end(),
                       [id](const Registration& r) { return r.id == id; });
}

void NSNotificationCenter::postNotification(NSNotification* notification) {
    if (!notification) return;
    // Keeps the notification alive even if an observer drops the last other reference to it.
    Ref<NSNotification> keepAlive(notification);
    std::vector<Registration> receivers;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const Registration& r : registrations_) {
            bool nameMatches = r.name.empty() || r.name == notification->name();
            // A null registered object matches any sender.
            if (nameMatches && (!r.object || r.object == notification->object())) receivers.push_back(r);
        }
    }
    for (const Registration& r : receivers) {
        // A removal made by an earlier observer in this same post takes effect here.
        if (!isRegistered(r.id)) continue;
        if (r.block) r.block(notification);
        else r.selector(r.observer, notification);
    }
}

void NSNotificationCenter::postNotificationName(const std::string& name, Object* object,
                                                const PlistDictionary& userInfo) {
    postNotification(NSNotification::notificationWithName(name, object, userInfo));
}
