#pragma once
// A clipboard for tests: keeps every text copied, in order.

#include <string>
#include <vector>

#include "platform/linux/services/Clipboard.h"

class RecordingClipboard : public Clipboard {
public:
    bool copyText(const std::string& text) override {
        copied.push_back(text);
        return true;
    }
    std::vector<std::string> copied;
};
