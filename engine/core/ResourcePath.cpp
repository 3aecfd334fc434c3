/*
 * Handles resource paths as text. Most helpers strip trailing slashes with
 * withoutTrailingSeparators and then cut at the last '/'. standardizedPath and
 * isContainedRelativeName use std::filesystem's lexical parsing, and only isRegularFile asks the
 * file system.
 */
#include "engine/core/ResourcePath.h"

#include <filesystem>

namespace {
std::string withoutTrailingSeparators(const std::string& path) {
    size_t end = path.find_last_not_of('/');
    // An all-slash input collapses to the single root "/"; an empty input stays empty.
    if (end == std::string::npos) return path.empty() ? path : "/";
    return path.substr(0, end + 1);
}
}  // namespace

bool isAbsolutePath(const std::string& path) { return !path.empty() && path.front() == '/'; }

std::string lastPathComponent(const std::string& path) {
    std::string trimmed = withoutTrailingSeparators(path);
    // The root has nothing after a slash, so it is its own last component.
    if (trimmed == "/") return trimmed;
    size_t slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

std::string deletingLastPathComponent(const std::string& path) {
    std::string trimmed = withoutTrailingSeparators(path);
    size_t slash = trimmed.rfind('/');
    if (slash == std::string::npos) return "";
    if (slash == 0) return "/";
    // Trimming again turns "a//b" into "a" rather than "a/".
    return withoutTrailingSeparators(trimmed.substr(0, slash));
}

std::string appendingPathComponent(const std::string& path, const std::string& component) {
    if (path.empty()) return component;
    if (component.empty()) return path;
    // Leading slashes of the component are dropped so that the join has one separator: "a/" and
    // "/b" give "a/b".
    size_t start = component.find_first_not_of('/');
    std::string tail = start == std::string::npos ? "" : component.substr(start);
    std::string head = withoutTrailingSeparators(path);
    if (head == "/") return "/" + tail;
    return tail.empty() ? head : head + "/" + tail;
}

ResourceFileName splitResourceFileName(const std::string& fileName) {
    auto split = [](const std::string& name) -> ResourceFileName {
        size_t dot = name.rfind('.');
        // A leading dot, as in ".hidden", belongs to the base and is not an extension.
        if (dot == std::string::npos || dot == 0) return {name, ""};
        return {name.substr(0, dot), name.substr(dot + 1)};
    };
    ResourceFileName name = split(fileName);
    // The extension widens only when the second split finds one: "a.plist.gz" gives "a" and
    // "plist.gz", while "bg.ccz" keeps "bg" and "ccz".
    if (name.extension == "gz" || name.extension == "ccz") {
        ResourceFileName inner = split(name.base);
        if (!inner.extension.empty()) return {inner.base, inner.extension + "." + name.extension};
    }
    return name;
}

std::string joinResourceFileName(const std::string& base, const std::string& extension) {
    return extension.empty() ? base : base + "." + extension;
}

std::string standardizedPath(const std::string& path) {
    if (path.empty()) return path;
    // lexically_normal keeps a trailing separator ("a/b/" stays "a/b/"), which the trim then
    // removes.
    std::string normal = std::filesystem::path(path).lexically_normal().string();
    return withoutTrailingSeparators(normal);
}

bool isRegularFile(const std::string& path) {
    // The error_code overload answers false on failures such as a missing path instead of
    // throwing.
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

bool isContainedRelativeName(const std::string& name) {
    if (name.empty() || isAbsolutePath(name)) return false;
    // Iterating a path yields its components, so "a/../b" is refused while "a..b" is allowed.
    for (const std::filesystem::path& part : std::filesystem::path(name))
        if (part == "..") return false;
    return true;
}
