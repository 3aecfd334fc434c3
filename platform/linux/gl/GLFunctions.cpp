/*
 * loadGLFunctions fills a local table through the lookup and logs each missing core entry. In
 * checked builds it swaps every non-null entry for a wrapper, then copies the whole table into
 * gl() in one assignment. Each wrapper is its own template instance keyed by the member pointer,
 * holding the driver's function and the entry's name in static members. It calls the driver, then
 * failOnGLError reads the driver's GetError directly, unless a GLErrorsExpected scope is open on
 * this thread.
 */
#include "platform/linux/gl/GLFunctions.h"

#include <cstdio>
#include <cstdlib>
#include <type_traits>

#include "platform/foundation/Log.h"

namespace {

// A count rather than a flag so that GLErrorsExpected scopes can nest; being thread-local, one
// thread's scope never silences checks on another.
thread_local int errorsExpected = 0;

// The driver's own GetError, which the checked entries read after each call.
decltype(GLFunctions::GetError) driverGetError = nullptr;

const char* errorName(GLenum error) {
    switch (error) {
        case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
        case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
        case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
        default: return "unknown error";
    }
}

void failOnGLError(const char* entry) {
    // Inside such a scope GetError is not called at all, so the error stays set for the caller to
    // read.
    if (errorsExpected > 0) return;
    const GLenum error = driverGetError();
    if (error == GL_NO_ERROR) return;
    // Straight to standard error: a log hook may be capturing, and this ends the process.
    std::fprintf(stderr, "zandrel: OpenGL error 0x%04X (%s) after gl%s\n", error, errorName(error), entry);
    std::fflush(stderr);
    std::abort();
}

// A table entry that calls the driver's function and then checks for an error.
template <auto Entry, class Function = std::remove_reference_t<decltype(std::declval<GLFunctions&>().*Entry)>>
struct CheckedEntry;

// The specialisation deduces Result and Args from the member's pointer type, so call has exactly
// the driver's signature and can be stored back in the same field.
template <auto Entry, class Result, class... Args>
struct CheckedEntry<Entry, Result(GL_APIENTRY*)(Args...)> {
    static inline Result(GL_APIENTRY* driver)(Args...) = nullptr;
    static inline const char* name = nullptr;

    static Result GL_APIENTRY call(Args... args) {
        if constexpr (std::is_void_v<Result>) {
            driver(args...);
            failOnGLError(name);
        } else {
            Result result = driver(args...);
            failOnGLError(name);
            return result;
        }
    }

    static void install(GLFunctions& table, const char* entryName) {
        // Absent extension entries stay null, so a caller testing for them still finds them
        // missing.
        if (!(table.*Entry)) return;
        driver = table.*Entry;
        name = entryName;
        table.*Entry = &call;
    }
};

void checkEveryEntry(GLFunctions& table) {
    driverGetError = table.GetError;
#define KESTROVA_GL_CHECK(ret, name, args) CheckedEntry<&GLFunctions::name>::install(table, #name);
    KESTROVA_GL_CORE_FUNCTIONS(KESTROVA_GL_CHECK)
    KESTROVA_GL_EXTENSION_FUNCTIONS(KESTROVA_GL_CHECK)
#undef KESTROVA_GL_CHECK
    // Reading the error must not consume it first.
    table.GetError = driverGetError;
}

}  // namespace

GLFunctions& gl() {
    static GLFunctions table;
    return table;
}

bool loadGLFunctions(GLProcLookup lookup) {
    GLFunctions table;
    bool complete = true;
#define KESTROVA_GL_LOAD_CORE(ret, name, args)                                             \
    table.name = reinterpret_cast<ret (GL_APIENTRY*) args>(lookup("gl" #name));          \
    if (!table.name) {                                                                     \
        systemLog("zandrel: OpenGL entry point gl%s is missing", #name);                  \
        complete = false;                                                                  \
    }
#define KESTROVA_GL_LOAD_EXTENSION(ret, name, args) \
    table.name = reinterpret_cast<ret (GL_APIENTRY*) args>(lookup("gl" #name));
    KESTROVA_GL_CORE_FUNCTIONS(KESTROVA_GL_LOAD_CORE)
    KESTROVA_GL_EXTENSION_FUNCTIONS(KESTROVA_GL_LOAD_EXTENSION)
#undef KESTROVA_GL_LOAD_CORE
#undef KESTROVA_GL_LOAD_EXTENSION
    if (glCallsChecked() && table.GetError) checkEveryEntry(table);
    // Assigning the whole table replaces every entry, including any a test had overwritten.
    gl() = table;
    return complete;
}

bool glCallsChecked() {
#ifdef KESTROVA_GL_CHECKS
    return true;
#else
    return false;
#endif
}

GLErrorsExpected::GLErrorsExpected() { ++errorsExpected; }

GLErrorsExpected::~GLErrorsExpected() { --errorsExpected; }
