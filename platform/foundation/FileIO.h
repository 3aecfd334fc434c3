#pragma once
// Reads of regular files only, whole with a size bound or through a descriptor,
// and atomic whole-file writes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The largest file readFileContents accepts unless told otherwise.
constexpr std::size_t kDefaultMaxFileSize = 64u << 20;

// Opens a regular file for reading and answers its descriptor, which the caller
// closes (or hands to fdopen, sf_open_fd, gzdopen), or -1. Nothing at the path
// that is not a regular file (a named pipe, a socket, a device, a folder) is
// opened or waited for: it logs "Not a regular file". A missing file answers
// -1 quietly; any other failure logs a line.
int openRegularFileForReading(const std::string& path);

// The bytes of a regular file, or nothing, opened as openRegularFileForReading
// opens it. A missing file answers nothing quietly; a file that is not regular,
// too large or unreadable also logs a line.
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
// process died before their rename: plain files named "<name>.tmp-" and six
// letters or digits, as writeFileAtomically names them, in the path's own
// folder and, when the path is a symbolic link, in the folder of the file its
// chain of links leads to, named after that file (a link another user made is
// not followed). Each removal logs a line; answers how many went.
int removeLeftoverTemporaryFiles(const std::string& path);

// Renames an unreadable file to "<path>.unreadable" (or "<path>.unreadable-N"
// when that exists) so that nothing overwrites it, and logs where it went.
// Answers the new path, or an empty string when the move failed.
std::string moveFileAside(const std::string& path);
