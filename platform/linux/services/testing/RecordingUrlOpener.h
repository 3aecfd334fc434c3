#pragma once
// A link opener for tests: keeps every link that passed the check, in order.

#include <string>
#include <vector>

#include "platform/linux/services/UrlOpener.h"

class RecordingUrlOpener : public UrlOpener {
public:
    std::vector<std::string> opened;

protected:
    bool open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};
