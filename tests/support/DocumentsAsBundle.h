#pragma once
// Makes the test's documents folder the bundle while the object lives, so a
// test can write resource files and look them up by relative name.

#include <string>

#include "engine/core/CCFileUtils.h"
#include "platform/foundation/Folders.h"

class DocumentsAsBundle {
public:
    DocumentsAsBundle() : saved_(bundleDirectory()) { use(documentsDirectory()); }
    ~DocumentsAsBundle() { use(saved_); }
    DocumentsAsBundle(const DocumentsAsBundle&) = delete;
    DocumentsAsBundle& operator=(const DocumentsAsBundle&) = delete;

private:
    static void use(const std::string& folder) {
        setBundleDirectory(folder);
        // Lookups are cached by name: the same name must now find the new file.
        CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    }

    std::string saved_;
};
