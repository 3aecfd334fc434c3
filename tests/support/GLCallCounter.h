#pragma once
// Counts the calls of one GL table entry and passes them on for its lifetime:
// GLCallCounter<&GLFunctions::UseProgram> useProgram; ... useProgram.calls().
// One counter per entry at a time.

#include <type_traits>
#include <utility>

#include "platform/linux/gl/GLFunctions.h"

template <auto Entry, class Function = std::remove_reference_t<decltype(std::declval<GLFunctions&>().*Entry)>>
class GLCallCounter;

template <auto Entry, class Result, class... Args>
class GLCallCounter<Entry, Result(GL_APIENTRY*)(Args...)> {
public:
    GLCallCounter() {
        original_ = gl().*Entry;
        calls_ = 0;
        gl().*Entry = &counted;
    }
    ~GLCallCounter() { gl().*Entry = original_; }
    GLCallCounter(const GLCallCounter&) = delete;
    GLCallCounter& operator=(const GLCallCounter&) = delete;

    int calls() const { return calls_; }
    // The count so far, starting again from 0.
    int take() { return std::exchange(calls_, 0); }

private:
    static Result GL_APIENTRY counted(Args... args) {
        ++calls_;
        return original_(args...);
    }
    static inline Result(GL_APIENTRY* original_)(Args...) = nullptr;
    static inline int calls_ = 0;
};
