#pragma once
// Resolves resource names to the full path of the best file for the running
// device: each search path is tried with the device's resolutions in order,
// either by file-name suffix (bg-hd.png) or by resource folder
// (resources-iphonehd/bg.png). Relative names are looked up in the bundle and
// never leave it. Every answer is cached by the name asked. The texture loader
// thread resolves names too, so all state sits behind one mutex.
//
// Lookups answer an empty string where no file exists.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/foundation/Object.h"

enum CCResolutionType : int {
    kCCResolutionUnknown = 0,
    kCCResolutioniPhone = 1,
    kCCResolutioniPhoneRetinaDisplay = 2,
    kCCResolutioniPhone5 = 3,
    kCCResolutioniPhone5RetinaDisplay = 4,
    kCCResolutioniPad = 5,
    kCCResolutioniPadRetinaDisplay = 6,
};

// The resolution keys of the suffix and folder dictionaries and of the search order.
extern const char* const kCCFileUtilsDefault;
extern const char* const kCCFileUtilsiPhone;
extern const char* const kCCFileUtilsiPhoneHD;
extern const char* const kCCFileUtilsiPhone5;
extern const char* const kCCFileUtilsiPhone5HD;
extern const char* const kCCFileUtilsiPad;
extern const char* const kCCFileUtilsiPadHD;

enum CCFileUtilsSearchMode : int {
    kCCFileUtilsSearchSuffixMode = 0,
    kCCFileUtilsSearchDirectoryMode = 1,
};

struct CCCacheValue {
    std::string fullpath;
    CCResolutionType resolutionType = kCCResolutionUnknown;
};

using StringDictionary = std::map<std::string, std::string>;

class CCFileUtils : public Object {
public:
    static CCFileUtils* sharedFileUtils();
    // The older class-level name of the shared utilities' setiPhoneRetinaDisplaySuffix.
    // (The older class-level lookups, such as fullPathFromRelativePath, share
    // their names with the operations of the shared utilities below: call those.)
    [[deprecated("use sharedFileUtils()->setiPhoneRetinaDisplaySuffix")]]
    static void setRetinaDisplaySuffix(const std::string& suffix) {
        sharedFileUtils()->setiPhoneRetinaDisplaySuffix(suffix);
    }

    bool init() override;
    const char* className() const override { return "CCFileUtils"; }

    // The best variant of the name; its resolution type through the pointer when given.
    std::string fullPathForFilename(const std::string& filename, CCResolutionType* resolutionType = nullptr);
    // As fullPathForFilename, but answers the name itself when no file exists.
    std::string fullPathFromRelativePath(const std::string& relPath, CCResolutionType* resolutionType = nullptr);
    // The file of that very name in the search paths, without resolution variants.
    std::string fullPathForFilenameIgnoringResolutions(const std::string& filename);
    std::string fullPathFromRelativePathIgnoringResolutions(const std::string& relPath);

    // The bundle's resource "name.type" in a relative directory, or directory/name.type
    // for an absolute one, when that file exists.
    std::string pathForResource(const std::string& name, const std::string& type, const std::string& directory);
    // The path with the suffix added before its extension, when that file exists.
    std::string getPathForFilename(const std::string& path, const std::string& suffix);
    // The name inside a resource folder of the search path, when that file exists.
    std::string getPathForFilename(const std::string& name, const std::string& resourceDirectory,
                                   const std::string& searchPath);

    // The resolution type of the first key whose value in the dictionary equals the value.
    static CCResolutionType resolutionTypeForKey(const std::string& value, const StringDictionary& dictionary);

    void buildSearchResolutionsOrder();
    void setEnableiPhoneResourcesOniPad(bool enabled);
    void setEnableFallbackSuffixes(bool enabled);
    bool isEnablediPhoneResourcesOniPad() const;

    void setiPhoneRetinaDisplaySuffix(const std::string& suffix);
    void setiPadSuffix(const std::string& suffix);
    void setiPadRetinaDisplaySuffix(const std::string& suffix);

    // The standardised path, in suffix mode with its resolution suffix removed.
    std::string standarizePath(const std::string& path);
    std::string removeSuffixFromFile(const std::string& path);
    // The path without the suffix at the end of its file name's base; nothing when
    // the base does not end with it. An empty suffix answers the path unchanged.
    static std::optional<std::string> removeSuffix(const std::string& suffix, const std::string& path);

    bool fileExistsAtPath(const std::string& path, const std::string& suffix);
    bool iPhoneRetinaDisplayFileExistsAtPath(const std::string& path);
    bool iPadFileExistsAtPath(const std::string& path);
    bool iPadRetinaDisplayFileExistsAtPath(const std::string& path);

    // Loads the name -> alias table from a property list with metadata version 1.
    void loadFilenameLookupDictionaryFromFile(const std::string& filename);
    void purgeCachedEntries();

    std::vector<std::string> searchResolutionsOrder() const;
    void setSearchResolutionsOrder(const std::vector<std::string>& order);
    StringDictionary suffixesDict() const;
    void setSuffixesDict(const StringDictionary& suffixes);
    StringDictionary directoriesDict() const;
    void setDirectoriesDict(const StringDictionary& directories);
    std::vector<std::string> searchPath() const;
    void setSearchPath(const std::vector<std::string>& searchPath);
    StringDictionary filenameLookup() const;
    void setFilenameLookup(const StringDictionary& lookup);
    int searchMode() const;
    void setSearchMode(int mode);

private:
    void buildSearchResolutionsOrderLocked();
    std::string removeSuffixFromFileLocked(const std::string& path);
    const std::string& aliasLocked(const std::string& name) const;
    std::string currentSuffix(const std::string& key) const;
    std::string suffixLocked(const std::string& key) const;

    mutable std::mutex mutex_;
    std::unordered_map<std::string, CCCacheValue> fullPathCache_;
    std::unordered_map<std::string, std::string> fullPathNoResolutionsCache_;
    std::unordered_map<std::string, std::string> removeSuffixCache_;
    bool enableiPhoneResourcesOniPad_ = false;
    std::vector<std::string> searchResolutionsOrder_;
    std::vector<std::string> searchPath_;
    StringDictionary filenameLookup_;
    StringDictionary suffixesDict_;
    StringDictionary directoriesDict_;
    int searchMode_ = kCCFileUtilsSearchSuffixMode;
};
