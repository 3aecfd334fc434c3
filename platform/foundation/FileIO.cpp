#include "platform/foundation/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/foundation/Log.h"

namespace {

// Closes a descriptor when it goes out of scope.
struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

bool writeAll(int fd, const std::vector<uint8_t>& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself durable.
void syncFolder(const std::string& folder) {
    FileDescriptor dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd >= 0) ::fsync(dir.fd);
}

}  // namespace

std::optional<std::vector<uint8_t>> readFileContents(const std::string& path, std::size_t maxBytes) {
    FileDescriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) {
        if (errno != ENOENT) systemLog("Cannot open %s: %s", path.c_str(), std::strerror(errno));
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        systemLog("Not a regular file: %s", path.c_str());
        return std::nullopt;
    }
    if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        systemLog("File too large (%lld bytes, at most %zu): %s", static_cast<long long>(info.st_size), maxBytes,
                  path.c_str());
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        ssize_t n = ::read(file.fd, bytes.data() + filled, bytes.size() - filled);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            systemLog("Cannot read %s: %s", path.c_str(), std::strerror(errno));
            return std::nullopt;
        }
        if (n == 0) break;  // the file shrank while being read
        filled += static_cast<std::size_t>(n);
    }
    bytes.resize(filled);
    return bytes;
}

bool writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::path target(path);
    std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
    std::string temporary = path + ".tmp-XXXXXX";
    FileDescriptor file{::mkstemp(temporary.data())};
    if (file.fd < 0) {
        systemLog("Cannot create a temporary file for %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = ::fchmod(file.fd, 0644) == 0 && writeAll(file.fd, bytes) && ::fsync(file.fd) == 0;
    int closed = ::close(file.fd);
    file.fd = -1;
    ok = ok && closed == 0 && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        systemLog("Cannot write %s: %s", path.c_str(), std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(folder);
    return true;
}

std::string moveFileAside(const std::string& path) {
    std::string aside = path + ".unreadable";
    std::error_code error;
    for (int n = 2; std::filesystem::exists(aside, error); ++n) aside = path + ".unreadable-" + std::to_string(n);
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        systemLog("Cannot move unreadable %s aside: %s", path.c_str(), std::strerror(errno));
        return {};
    }
    systemLog("Moved unreadable %s to %s", path.c_str(), aside.c_str());
    return aside;
}
