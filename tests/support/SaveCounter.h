#pragma once
// Counts the saves of one archive of the documents folder while it lives: an
// atomic save ends by moving its finished file onto the name, once per save.

#include <sys/inotify.h>
#include <unistd.h>

#include <string>

#include "platform/foundation/Folders.h"

class SaveCounter {
public:
    explicit SaveCounter(std::string name)
        : name_(std::move(name)), fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0) inotify_add_watch(fd_, documentsDirectory().c_str(), IN_MOVED_TO);
    }
    ~SaveCounter() {
        if (fd_ >= 0) close(fd_);
    }
    SaveCounter(const SaveCounter&) = delete;
    SaveCounter& operator=(const SaveCounter&) = delete;

    bool watching() const { return fd_ >= 0; }
    // The saves since the last call.
    int saves() {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t length; (length = read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0 && name_ == event->name) ++count;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return count;
    }

private:
    std::string name_;
    int fd_;
};
