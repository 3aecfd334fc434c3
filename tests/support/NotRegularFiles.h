#pragma once
// The things a folder can hold under a file's name that are not regular files,
// each with a way to make it at a path (answering whether it was made). Opened
// the ordinary way, a named pipe waits for a writer and a device reads without
// end.

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

struct NotRegularFile {
    const char* kind;
    bool (*make)(const std::string& path);
};

// A unix socket bound at the path; the socket file stays when it is closed.
inline bool makeSocketFile(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return bound;
}

inline const std::vector<NotRegularFile>& notRegularFiles() {
    static const std::vector<NotRegularFile> kinds = {
        {"a named pipe", [](const std::string& path) { return mkfifo(path.c_str(), 0644) == 0; }},
        {"a link to /dev/zero", [](const std::string& path) { return symlink("/dev/zero", path.c_str()) == 0; }},
        {"a link to /dev/urandom", [](const std::string& path) { return symlink("/dev/urandom", path.c_str()) == 0; }},
        {"a folder", [](const std::string& path) { return mkdir(path.c_str(), 0755) == 0; }},
        {"a unix socket", makeSocketFile},
    };
    return kinds;
}
