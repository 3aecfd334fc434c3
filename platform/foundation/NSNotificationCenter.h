#pragma once
// Notifications: a name, the object that posted it and a dictionary of extra
// information, delivered synchronously to every observer registered for that
// name (or for all names) and that object (or any object), in registration
// order. Observers are not retained: remove them before they go away.
//
// A post walks a copy of the observer list, so observers may add or remove
// registrations while it runs; a registration removed during a post is not
// called afterwards (removal is checked just before each call).

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/PlistValue.h"
#include "platform/foundation/Ref.h"
#include "platform/foundation/Selector.h"

class NSNotification : public Object {
public:
    static NSNotification* notificationWithName(const std::string& name, Object* object,
                                                const PlistDictionary& userInfo = {});
    const char* className() const override { return "NSNotification"; }

    const std::string& name() const { return name_; }
    Object* object() const { return object_.get(); }
    const PlistDictionary& userInfo() const { return userInfo_; }

private:
    std::string name_;
    Ref<Object> object_;
    PlistDictionary userInfo_;
};

class NSNotificationCenter {
public:
    using Block = std::function<void(NSNotification*)>;

    static NSNotificationCenter* defaultCenter();

    // An empty name observes every name; a null object observes every sender.
    void addObserver(Object* observer, Selector<NSNotification*> selector, const std::string& name, Object* object);
    // Answers the registration's token (kept by the centre until removed); pass
    // it to removeObserver to end the registration.
    Object* addObserverForName(const std::string& name, Object* object, Block block);

    // Every registration of the observer (or token).
    void removeObserver(const Object* observer);
    // The observer's registrations for a name (empty: all) and sender (null: all).
    void removeObserver(const Object* observer, const std::string& name, const Object* object = nullptr);

    void postNotification(NSNotification* notification);
    void postNotificationName(const std::string& name, Object* object = nullptr,
                              const PlistDictionary& userInfo = {});

private:
    struct Registration {
        uint64_t id;
        Object* observer;
        Selector<NSNotification*> selector;
        Block block;
        Ref<Object> token;  // for block registrations, the object the caller removes
        std::string name;
        Object* object;
    };

    bool isRegistered(uint64_t id);

    std::mutex mutex_;
    std::vector<Registration> registrations_;
    uint64_t nextId_ = 1;
};
