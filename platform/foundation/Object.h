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
// override. newObject / createAutoreleased below turn that into one line.
//
// Who owns what:
//   Ref<T> made = newObject<T>();      a new object, owned by the Ref (count 1)
//   T* shown = T::nodeWithThing();     a class-level constructor: autoreleased,
//                                      alive until the pool drains; keep it in a
//                                      Ref (field_ = shown) to hold it longer
//   return newObject<T>().detach();    an operation whose result the caller owns
//                                      (copy()) hands the reference on
//   T* shared = T::sharedThing();      a shared instance: its SharedInstance holder
//                                      owns it; purge it there, never release it
// A T* taken from newObject's result would dangle (or leak), so it does not
// compile; Ref.h tells the rest.

#include <atomic>
#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/foundation/Ref.h"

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

// Two-phase construction: allocate, run the given initialiser, and answer the
// object in a Ref that owns its one reference, or nothing (having freed it) on failure.
template <class T, class Init>
[[nodiscard]] Ref<T> newObject(Init&& init) {
    static_assert(std::is_base_of_v<Object, T>, "newObject builds runtime objects only");
    Ref<T> object = Ref<T>::adopt(new T());
    if (!init(object.get())) return nullptr;  // an initialiser that raises frees the object too
    return object;
}

template <class T>
[[nodiscard]] Ref<T> newObject() {
    return newObject<T>([](T* o) { return o->init(); });
}

// The class-level constructor form: as newObject, then autoreleased.
template <class T, class Init>
T* createAutoreleased(Init&& init) {
    return autoreleased(newObject<T>(std::forward<Init>(init)).detach());
}

template <class T>
T* createAutoreleased() {
    return autoreleased(newObject<T>().detach());
}

// Formats a description the way the system prints them: "<Name = 0x... | fields>".
std::string describeObject(const Object* object, const std::string& fields = {});

static_assert(std::is_nothrow_move_constructible_v<Ref<Object>>, "a Ref moves without throwing");
static_assert(!std::is_convertible_v<Ref<Object>, Object*>, "a Ref about to go gives no raw pointer");
static_assert(std::is_convertible_v<Ref<Object>&, Object*>, "a Ref that stays gives its object where one is asked");
static_assert(!std::is_convertible_v<Object*, Ref<Object>>, "taking a reference from a raw pointer is said explicitly");
