#pragma once
// A font file read whole into memory we own. A face opened from these bytes
// never reads the file again: FreeType reads a face opened from a path lazily
// (through a mapping of the file), so a file replaced or cut short while the
// face is kept crashed it.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What tells one state of a file from another without reading it.
struct FontFileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modified = 0;  // nanoseconds
    int64_t changed = 0;   // nanoseconds
    bool operator==(const FontFileIdentity& other) const;
    bool operator!=(const FontFileIdentity& other) const { return !(*this == other); }
};

struct FontFileData {
    std::vector<uint8_t> bytes;
    FontFileIdentity identity;
};

// Font files above this size are refused (the largest system fonts are some 20 MiB).
constexpr size_t kLargestFontFile = size_t{64} << 20;

// Nothing when the file is missing, no regular file, unreadable, empty or too large.
std::shared_ptr<const FontFileData> readFontFile(const std::string& path);

// The identity the file at the path has now; nothing when it cannot be looked at.
std::optional<FontFileIdentity> fontFileIdentity(const std::string& path);
