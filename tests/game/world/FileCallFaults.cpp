#include "tests/game/world/FileCallFaults.h"

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>

namespace {

std::mutex renameMutex;
std::string failingRename;  // guarded by renameMutex
std::atomic<int> callsCounted{0};
std::atomic<int> killingCall{0};

template <class Function>
Function systemCall(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// Counts one call, and kills the process when it is the one chosen.
void countCall() {
    const int call = ++callsCounted;
    if (call == killingCall.load()) ::kill(::getpid(), SIGKILL);
}

}  // namespace

void failNextRenameOnto(const std::string& path) {
    std::lock_guard<std::mutex> lock(renameMutex);
    failingRename = path;
}

bool renameFailurePending() {
    std::lock_guard<std::mutex> lock(renameMutex);
    return !failingRename.empty();
}

void killBeforeFileCall(int n) {
    callsCounted = 0;
    killingCall = n;
}

int fileCallsCounted() { return callsCounted; }

extern "C" int rename(const char* from, const char* to) noexcept {
    countCall();
    {
        std::lock_guard<std::mutex> lock(renameMutex);
        if (!failingRename.empty() && failingRename == to) {
            failingRename.clear();
            errno = EIO;
            return -1;
        }
    }
    static auto* systemRename = systemCall<int (*)(const char*, const char*)>("rename");
    return systemRename(from, to);
}

extern "C" int fsync(int fd) {
    countCall();
    static auto* systemFsync = systemCall<int (*)(int)>("fsync");
    return systemFsync(fd);
}
