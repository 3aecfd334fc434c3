/*
 * Collects every logged line through a hook while the object lives, then reinstates whichever hook
 * was set before.
 */
#include "tests/support/LogCapture.h"

LogCapture::LogCapture() {
    previous_ = setLogHook([this](const std::string& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() { setLogHook(std::move(previous_)); }

bool LogCapture::contains(const std::string& text) const {
    for (const std::string& line : lines_)
        if (line.find(text) != std::string::npos) return true;
    return false;
}
