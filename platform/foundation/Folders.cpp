/*
 * Two folder paths behind one mutex, starting as the relative paths "resources" and "documents".
 * The getters answer copies, so a later setter does not affect a path already returned.
 */
#include "platform/foundation/Folders.h"

#include <filesystem>
#include <mutex>

namespace {
std::mutex folderMutex;
std::string bundle = "resources";
std::string documents = "documents";
}  // namespace

void setBundleDirectory(const std::string& path) {
    std::lock_guard<std::mutex> lock(folderMutex);
    bundle = path;
}

std::string bundleDirectory() {
    std::lock_guard<std::mutex> lock(folderMutex);
    return bundle;
}

void setDocumentsDirectory(const std::string& path) {
    std::lock_guard<std::mutex> lock(folderMutex);
    documents = path;
}

std::string documentsDirectory() {
    std::lock_guard<std::mutex> lock(folderMutex);
    std::error_code ignored;
    // Any error is ignored: the path is answered whether or not the folder could be made, and an
    // existing folder is left as it is.
    std::filesystem::create_directories(documents, ignored);
    return documents;
}
