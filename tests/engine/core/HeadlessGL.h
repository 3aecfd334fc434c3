#pragma once
// Shared by the GL program and state cache tests: a headless GL context per
// test suite (the tests skip when the machine has none) and a counter that
// wraps one entry of the GL function table for its lifetime.

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/CCShaderCache.h"
#include "engine/core/ccGLStateCache.h"
#include "platform/linux/gl/EGLContext.h"
#include "platform/linux/gl/GLFunctions.h"

class HeadlessGLTest : public testing::Test {
protected:
    static void SetUpTestSuite() { context() = EGLHeadlessContext::create(); }
    static void TearDownTestSuite() {
        if (!context()) return;
        context()->makeCurrent();
        // Programs belong to this context: nothing may outlive it in the caches.
        CCShaderCache::purgeSharedShaderCache();
        stateCacheInvalidate();
        stateCacheBindVAO(0);
        context().reset();
    }

    void SetUp() override {
        if (!context()) GTEST_SKIP() << "no headless GL context on this machine";
        context()->makeCurrent();
        stateCacheInvalidate();
    }

private:
    static std::unique_ptr<EGLHeadlessContext>& context() {
        static std::unique_ptr<EGLHeadlessContext> made;
        return made;
    }
};

// Counts the calls of one GL table entry and passes them on:
// GLCallCounter<&GLFunctions::UseProgram> useProgram; ... useProgram.calls().
// One counter per entry at a time.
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
