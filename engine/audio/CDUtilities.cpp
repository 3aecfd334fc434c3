/*
 * Resolves a sound file name to a full path inside the bundle directory, refusing names that
 * normalise to somewhere outside it and anything that isn't a regular file.
 */
#include "engine/audio/CDUtilities.h"

#include <algorithm>
#include <filesystem>

#include "platform/foundation/Folders.h"

namespace fs = std::filesystem;

namespace {

bool isInside(const fs::path& path, const fs::path& folder) {
    // Compares whole path components: /b/snd/a.wav is inside /b, but /bx/a.wav is not.
    auto [folderEnd, pathAt] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return folderEnd == folder.end();
}

}  // namespace

std::string CDUtilities::fullPathFromRelativePath(const std::string& relativePath) {
    if (relativePath.empty() || bundleDirectory().empty()) return {};
    fs::path bundle = fs::path(bundleDirectory()).lexically_normal();
    // A trailing separator leaves an empty filename, so "/b/" is cut to "/b" before the
    // comparison.
    if (!bundle.has_filename()) bundle = bundle.parent_path();
    const fs::path given(relativePath);
    const fs::path full = (given.is_absolute() ? given : bundle / given).lexically_normal();
    if (!isInside(full, bundle)) return {};
    std::error_code error;
    if (!fs::is_regular_file(full, error)) return {};
    // Absolute input comes back as given; relative input comes back as the normalised joined path.
    return given.is_absolute() ? relativePath : full.string();
}
