#pragma once
// Ref<T>: a field that owns one reference to a runtime object.
//
// Assigning a raw pointer retains it (the object is shared); Ref<T>::adopt()
// takes over a reference the caller already owns (a fresh newObject result).
// The old object is released after the new one is retained, so assigning an
// object to itself is safe.

#include <cstddef>
#include <utility>

#include "platform/foundation/Object.h"

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : object_(object) {
        if (object_) object_->retain();
    }
    Ref(const Ref& other) : Ref(other.object_) {}
    Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(Ref<U>&& other) noexcept : object_(other.detach()) {}
    ~Ref() { reset(); }

    static Ref adopt(T* owned) {
        Ref ref;
        ref.object_ = owned;
        return ref;
    }

    Ref& operator=(const Ref& other) {
        assign(other.object_);
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            T* old = std::exchange(object_, std::exchange(other.object_, nullptr));
            if (old) old->release();
        }
        return *this;
    }
    Ref& operator=(T* object) {
        assign(object);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        reset();
        return *this;
    }

    void reset() {
        if (T* old = std::exchange(object_, nullptr)) old->release();
    }
    // Gives up ownership without releasing: the caller now owns the reference.
    T* detach() { return std::exchange(object_, nullptr); }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    operator T*() const { return object_; }

private:
    void assign(T* object) {
        if (object) object->retain();
        T* old = std::exchange(object_, object);
        if (old) old->release();
    }

    T* object_ = nullptr;
};

static_assert(std::is_nothrow_move_constructible_v<Ref<Object>>, "Ref must move without throwing");
