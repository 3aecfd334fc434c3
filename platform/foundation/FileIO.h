#pragma once
// Whole-file reads with a size bound, and atomic whole-file writes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The largest file readFileContents accepts unless told otherwise.
constexpr std::size_t kDefaultMaxFileSize = 64u << 20;

// The bytes of a regular file, or nothing. A missing file answers nothing
// quietly; a file that is not regular, too large or unreadable also logs a line.
std::optional<std::vector<uint8_t>> readFileContents(const std::string& path,
                                                     std::size_t maxBytes = kDefaultMaxFileSize);

// Writes the bytes to a temporary file in the same folder, flushes it to disk
// and renames it over the path, so the path holds either the old or the new
// contents, never a part. A path that is a symbolic link keeps its link: the
// write goes to the file it leads to, atomically in that file's folder; a link
// that another user made is refused. Answers whether it succeeded (a failure
// logs a line).
bool writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);

// Removes the temporary files that writes of the path left behind when the
// process died before their rename: plain files of the path's own folder named
// "<name>.tmp-" and six letters or digits, as writeFileAtomically names them.
// Each removal logs a line; answers how many went.
int removeLeftoverTemporaryFiles(const std::string& path);

// Renames an unreadable file to "<path>.unreadable" (or "<path>.unreadable-N"
// when that exists) so that nothing overwrites it, and logs where it went.
// Answers the new path, or an empty string when the move failed.
std::string moveFileAside(const std::string& path);
