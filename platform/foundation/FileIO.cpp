#include "platform/foundation/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/foundation/Log.h"

namespace {

namespace fs = std::filesystem;

// writeFileAtomically writes "<name>.tmp-XXXXXX" (mkstemp's six letters or
// digits) before renaming it over <name>.
constexpr char kTemporarySuffix[] = ".tmp-";
constexpr std::size_t kTemporaryUniqueLength = 6;
// The kernel's own limit on a chain of symbolic links.
constexpr int kMaxLinkHops = 40;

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

// The file a write of the path replaces: where the path's chain of symbolic
// links ends (a relative link is read from its own folder), or the path itself.
// Nothing, with the reason in `problem`, for a link that cannot be read, a
// loop, or a link another user made: in a folder others can write, such a link
// would send the write over any file of the player's.
std::optional<std::string> fileToReplace(const std::string& path, std::string& problem) {
    std::string target = path;
    for (int hops = 0;; ++hops) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return target;
        if (info.st_uid != ::geteuid()) {
            problem = "the symbolic link " + target + " belongs to another user";
            return std::nullopt;
        }
        if (hops == kMaxLinkHops) {
            problem = std::strerror(ELOOP);
            return std::nullopt;
        }
        std::error_code error;
        const fs::path next = fs::read_symlink(target, error);
        if (error) {
            problem = error.message();
            return std::nullopt;
        }
        target = (next.is_absolute() ? next : fs::path(target).parent_path() / next).string();
    }
}

bool isTemporaryFileOf(const std::string& candidate, const std::string& name) {
    const std::string prefix = name + kTemporarySuffix;
    return candidate.size() == prefix.size() + kTemporaryUniqueLength && candidate.compare(0, prefix.size(), prefix) == 0 &&
           std::all_of(candidate.begin() + static_cast<std::ptrdiff_t>(prefix.size()), candidate.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

std::string folderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path().string() : "."; }

// Opens the path for reading and fills in what fstat says of it; answers the
// descriptor only for a regular file, else -1. Nothing else is opened: opening
// a device can do something of its own. The open does not wait either: a named
// pipe put at the path after the stat would hold it until something wrote.
int openRegularFile(const std::string& path, struct stat& info) {
    auto notRegular = [&path] {
        systemLog("Not a regular file: %s", path.c_str());
        return -1;
    };
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return notRegular();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) systemLog("Cannot open %s: %s", path.c_str(), std::strerror(errno));
        return -1;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return notRegular();
    }
    return fd;
}

// Removes what writes of the file left in its folder: only plain files named
// as writeFileAtomically names its temporary files for that file.
int removeTemporaryFilesOf(const fs::path& file) {
    const std::string name = file.filename().string();
    int removed = 0;
    std::error_code error;
    for (fs::directory_iterator entry(folderOf(file), error), end; !error && entry != end; entry.increment(error)) {
        std::error_code ignored;
        if (!isTemporaryFileOf(entry->path().filename().string(), name) ||
            entry->symlink_status(ignored).type() != fs::file_type::regular)
            continue;
        if (fs::remove(entry->path(), ignored)) {
            systemLog("Removed %s, left by an interrupted save", entry->path().c_str());
            ++removed;
        }
    }
    return removed;
}

}  // namespace

int openRegularFileForReading(const std::string& path) {
    struct stat info {};
    return openRegularFile(path, info);
}

std::optional<std::vector<uint8_t>> readFileContents(const std::string& path, std::size_t maxBytes) {
    struct stat info {};
    FileDescriptor file{openRegularFile(path, info)};
    if (file.fd < 0) return std::nullopt;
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
    std::string problem;
    const std::optional<std::string> target = fileToReplace(path, problem);
    if (!target) {
        systemLog("Cannot write %s: %s", path.c_str(), problem.c_str());
        return false;
    }
    std::string temporary = *target + kTemporarySuffix + std::string(kTemporaryUniqueLength, 'X');
    FileDescriptor file{::mkstemp(temporary.data())};
    if (file.fd < 0) {
        systemLog("Cannot create a temporary file for %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = ::fchmod(file.fd, 0644) == 0 && writeAll(file.fd, bytes) && ::fsync(file.fd) == 0;
    int closed = ::close(file.fd);
    file.fd = -1;
    ok = ok && closed == 0 && std::rename(temporary.c_str(), target->c_str()) == 0;
    if (!ok) {
        systemLog("Cannot write %s: %s", path.c_str(), std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(folderOf(*target));
    return true;
}

int removeLeftoverTemporaryFiles(const std::string& path) {
    int removed = removeTemporaryFilesOf(path);
    // A write through a link makes its temporary file beside the file the link leads to.
    std::string problem;
    const std::optional<std::string> target = fileToReplace(path, problem);
    if (target && *target != path) removed += removeTemporaryFilesOf(*target);
    return removed;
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
