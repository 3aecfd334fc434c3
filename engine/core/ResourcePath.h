#pragma once
// Path helpers for resource names. Paths are plain '/'-separated text handled
// lexically; a resource's extension counts two parts when it ends in a
// compression extension (bg.pvr.ccz has the base bg and the extension pvr.ccz).

#include <string>

bool isAbsolutePath(const std::string& path);

// The last component ("a/b.png" -> "b.png"); trailing slashes are ignored.
std::string lastPathComponent(const std::string& path);

// Everything before the last component ("a/b.png" -> "a", "b.png" -> "", "/b" -> "/").
std::string deletingLastPathComponent(const std::string& path);

// Joins with exactly one separator; an empty side answers the other one.
std::string appendingPathComponent(const std::string& path, const std::string& component);

struct ResourceFileName {
    std::string base;
    // Without the leading dot; empty when the name has none.
    std::string extension;
};

// Splits a file name (one component) into base and extension, keeping the
// extension before "gz" or "ccz" with it.
ResourceFileName splitResourceFileName(const std::string& fileName);

// The name rebuilt from its parts.
std::string joinResourceFileName(const std::string& base, const std::string& extension);

// The path with "." and "x/.." components, doubled and trailing separators removed.
std::string standardizedPath(const std::string& path);

// Whether the path names a regular file (following links).
bool isRegularFile(const std::string& path);

// Whether a name read from a data file stays below the folder it is looked up
// in: relative, not empty, no ".." component.
bool isContainedRelativeName(const std::string& name);
