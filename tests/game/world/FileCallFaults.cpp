#include "tests/game/world/FileCallFaults.h"

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <mutex>
#include <string>

#include "platform/foundation/Folders.h"

namespace {

std::mutex renameMutex;
std::string failingRename;  // guarded by renameMutex
std::atomic<int> callsCounted{0};
std::atomic<int> killingCall{0};

template <class Function>
Function systemCall(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// Whether the path is the documents folder or lies in it, where the game saves. Other
// code's files (the GL driver's shader cache, written on a thread of its
// own whenever a program is first compiled) are not the game's and not counted.
bool inDocuments(const std::string& path) {
    const std::string folder = documentsDirectory();
    return path.compare(0, folder.size(), folder) == 0 && (path.size() == folder.size() || path[folder.size()] == '/');
}

std::string pathOfDescriptor(int fd) {
    char link[PATH_MAX];
    const std::string name = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(name.c_str(), link, sizeof link - 1);
    return length > 0 ? std::string(link, static_cast<std::size_t>(length)) : std::string();
}

// Counts one call on the documents folder, and kills the process when it is the one chosen.
void countCall(const std::string& path) {
    if (!inDocuments(path)) return;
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
    countCall(to ? to : "");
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
    countCall(pathOfDescriptor(fd));
    static auto* systemFsync = systemCall<int (*)(int)>("fsync");
    return systemFsync(fd);
}
