#pragma once
// Ref<T>: an owning handle to a runtime object; it holds one reference and
// gives it up when it goes or is given another object.
//
// Where a reference comes from decides how it enters a Ref:
//   Ref<T> made = newObject<T>();          a new object: the Ref owns the only reference
//   Ref<T> shared(pointer);                someone else's object: the Ref takes a reference
//   field_ = pointer;                      (the same, in a setter)
//   Ref<T> owned = Ref<T>::adopt(plusOne); a reference the caller already owns, handed
//                                          over (the result of copy(), say)
// and how it leaves one:
//   made.get(), or made where a T* is asked  the object, still owned by the Ref
//   return made.detach();                    hands the reference on to the caller, for
//                                            operations whose result the caller owns
//
// Constructing from a raw pointer is explicit, so a reference the caller owns
// cannot be retained a second time and leak without a word. A Ref that is about
// to go (a temporary, a Ref returned by value) does not turn into a T*: that
// pointer would dangle, or leak if its object were kept.
// Assigning releases the old object after taking the new one, so assigning an
// object to itself is safe.

#include <cstddef>
#include <type_traits>
#include <utility>

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // Shares the object: takes a reference of its own.
    explicit Ref(T* object) : object_(object) {
        if (object_) object_->retain();
    }
    Ref(const Ref& other) : Ref(other.object_) {}
    Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(Ref<U>&& other) noexcept : object_(other.detach()) {}
    ~Ref() { reset(); }

    // Takes over a reference the caller owns, without retaining.
    [[nodiscard]] static Ref adopt(T* owned) {
        Ref ref;
        ref.object_ = owned;
        return ref;
    }

    Ref& operator=(const Ref& other) {
        assign(other.object_);
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) replace(std::exchange(other.object_, nullptr));
        return *this;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref& operator=(const Ref<U>& other) {
        assign(other.get());
        return *this;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref& operator=(Ref<U>&& other) noexcept {
        replace(other.detach());
        return *this;
    }
    // Shares the object, as the explicit constructor does.
    Ref& operator=(T* object) {
        assign(object);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        reset();
        return *this;
    }

    void reset() { replace(nullptr); }
    // Gives up ownership without releasing: the caller now owns the reference.
    [[nodiscard]] T* detach() { return std::exchange(object_, nullptr); }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    operator T*() const& { return object_; }
    // A Ref about to go would leave the pointer dangling (or leaking, if kept):
    // say .get() where the object is surely held elsewhere, or keep the Ref.
    operator T*() const&& = delete;

private:
    void assign(T* object) {
        if (object) object->retain();
        replace(object);
    }
    void replace(T* object) {
        if (T* old = std::exchange(object_, object)) old->release();
    }

    T* object_ = nullptr;
};
