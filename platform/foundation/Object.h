#pragma once
// The reference-counted object runtime every engine and game object stands on.
//
// An object starts with one reference, owned by whoever made it. retain() takes
// another, release() gives one up and deletes the object at zero. autorelease()
// hands a reference to the current thread's autorelease pool, which releases it
// when the pool drains (the app shell drains once per run-loop turn).
//
// Construction is two-phase: `new T()` then a virtual init...() that answers
// false on failure, because initialisers call operations that subclasses
// override. newObject / autoreleased below turn that into one line.

#include <atomic>
#include <cstdint>
#include <string>
#include <type_traits>

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // Plain initialiser of the root class; subclasses add their own init...() forms.
    virtual bool init() { return true; }

    Object* retain() {
        refCount_.fetch_add(1, std::memory_order_relaxed);
        return this;
    }
    void release();
    Object* autorelease();
    uint32_t retainCount() const { return refCount_.load(std::memory_order_relaxed); }

    // The class name the system reports in descriptions and logs.
    virtual const char* className() const { return "NSObject"; }
    // "<ClassName = 0x...>"; subclasses append " | " and their fields.
    virtual std::string description() const;

private:
    std::atomic<uint32_t> refCount_{1};
};

// Typed forms of retain/autorelease for call sites that keep the static type.
template <class T>
T* retained(T* object) {
    if (object) object->retain();
    return object;
}

template <class T>
T* autoreleased(T* object) {
    if (object) object->autorelease();
    return object;
}

// Releases an object if there is one (messages to nothing are ignored).
inline void releaseIfAny(Object* object) {
    if (object) object->release();
}

// Two-phase construction with one owned reference: allocate, run the given
// initialiser, and answer the object, or nothing (having freed it) on failure.
template <class T, class Init>
T* newObject(Init&& init) {
    static_assert(std::is_base_of_v<Object, T>, "newObject builds runtime objects only");
    T* object = new T();
    bool initialised = false;
    try {
        initialised = init(object);
    } catch (...) {
        object->release();  // an initialiser that raises leaves nothing behind
        throw;
    }
    if (!initialised) {
        object->release();
        return nullptr;
    }
    return object;
}

template <class T>
T* newObject() {
    return newObject<T>([](T* o) { return o->init(); });
}

// The class-level constructor form: as newObject, then autoreleased.
template <class T, class Init>
T* createAutoreleased(Init&& init) {
    return autoreleased(newObject<T>(std::forward<Init>(init)));
}

template <class T>
T* createAutoreleased() {
    return autoreleased(newObject<T>());
}

// Formats a description the way the system prints them: "<Name = 0x... | fields>".
std::string describeObject(const Object* object, const std::string& fields = {});
