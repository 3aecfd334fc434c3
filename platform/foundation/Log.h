#pragma once
// The system log: one line per call, printf formatting, written to standard
// error. Tests install a capture hook to read what was logged.

#include <functional>
#include <string>

void systemLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

using LogHook = std::function<void(const std::string& line)>;
// Replaces the hook that receives every logged line (none: lines go to stderr).
// Answers the previous hook so a test can put it back.
LogHook setLogHook(LogHook hook);
