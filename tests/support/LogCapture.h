#pragma once
// Captures the system log for the lifetime of the object.

#include <string>
#include <vector>

#include "platform/foundation/Log.h"

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    const std::vector<std::string>& lines() const { return lines_; }
    // Whether any captured line contains the text.
    bool contains(const std::string& text) const;

private:
    std::vector<std::string> lines_;
    LogHook previous_;
};
