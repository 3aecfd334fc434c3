#pragma once
// The exception a programming error raises: a name and a reason, as in
// {"NSInternalInconsistencyException", "Invalid pixel format"}.

#include <stdexcept>
#include <string>

class EngineException : public std::runtime_error {
public:
    EngineException(std::string name, const std::string& reason)
        : std::runtime_error(reason), name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    std::string reason() const { return what(); }

private:
    std::string name_;
};

// Raises the usual assertion failure of the engine when a condition does not hold.
inline void engineAssert(bool condition, const char* reason) {
    if (!condition) throw EngineException("NSInternalInconsistencyException", reason);
}
