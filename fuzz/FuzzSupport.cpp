/*
 * Gives each fuzzing run a private temporary folder holding a bundle and a documents folder. It
 * points the engine's folders at them and marks the calling thread as the main one. Harnesses
 * write input files with writeBundleFile or writeDocumentsFile, then call finishInput, which
 * empties documents but leaves bundle files to be overwritten.
 */
#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/foundation/AutoreleasePool.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainQueue.h"

namespace {

std::filesystem::path& root() {
    static std::filesystem::path folder;
    return folder;
}

std::filesystem::path documents() { return root() / "documents"; }

void removeRoot() {
    std::error_code ignored;
    std::filesystem::remove_all(root(), ignored);
}

std::string writeFile(const std::filesystem::path& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Returns the path whether or not the write succeeded.
    return path.string();
}

}  // namespace

void startFuzzing() {
    // A set root means the run has started, so later calls do nothing.
    if (!root().empty()) return;
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrova-fuzz-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in the string itself, which then names the created
    // folder.
    if (!mkdtemp(pattern.data())) fuzzFailure("no temporary folder");
    root() = pattern;
    // The whole folder is removed at normal exit.
    std::atexit(removeRoot);
    std::filesystem::create_directories(root() / "bundle");
    std::filesystem::create_directories(documents());
    setBundleDirectory((root() / "bundle").string());
    setDocumentsDirectory(documents().string());
    markCurrentThreadAsMainThread();
    const char* showLog = std::getenv("KESTROVA_FUZZ_LOG");
    // Engine logging is silenced unless the variable is exactly "1".
    if (!showLog || std::string(showLog) != "1") setLogHook([](const std::string&) {});
}

std::string writeBundleFile(const std::string& name, const uint8_t* data, size_t size) {
    return writeFile(root() / "bundle" / name, data, size);
}

std::string writeBundleFile(const std::string& name, const std::string& text) {
    return writeBundleFile(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

std::string writeBundleFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    return writeBundleFile(name, bytes.data(), bytes.size());
}

std::string writeDocumentsFile(const std::string& name, const uint8_t* data, size_t size) {
    return writeFile(documents() / name, data, size);
}

void finishInput() {
    drainMainQueue();
    AutoreleasePool::drainCurrent();
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(documents(), ignored)) {
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

void fuzzFailure(const char* what) {
    std::fprintf(stderr, "==kestrova-fuzz== %s\n", what);
    std::abort();
}
