/*
 * Finds the file of the best resolution for the running device for a resource name, and caches the
 * answer. init fills the suffix and folder tables from seven built-in resolutions and builds the
 * resolution order for the device kind. fullPathForFilename then maps the name through the alias
 * table and walks each search path and, within it, each resolution key until a file exists, trying
 * a suffixed file name or a resource folder depending on the search mode. The file checks go
 * through resourcePath, which keeps relative names inside the bundle. Public methods take the one
 * mutex; methods named Locked expect it already held, since a std::mutex cannot be taken twice by
 * one thread.
 */
#include "engine/core/CCFileUtils.h"

#include <array>
#include <utility>

#include "engine/core/CCDeviceKind.h"
#include "engine/core/ResourcePath.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/SharedInstance.h"

const char* const kCCFileUtilsDefault = "default";
const char* const kCCFileUtilsiPhone = "iphone";
const char* const kCCFileUtilsiPhoneHD = "iphonehd";
const char* const kCCFileUtilsiPhone5 = "iphone5";
const char* const kCCFileUtilsiPhone5HD = "iphone5hd";
const char* const kCCFileUtilsiPad = "ipad";
const char* const kCCFileUtilsiPadHD = "ipadhd";

namespace {

struct ResolutionDefaults {
    const char* key;
    CCResolutionType type;
    const char* suffix;
    const char* folder;
};

// One row per resolution key: the type it reports, its default file-name suffix and its default
// resource folder. resolutionTypeForKey also uses these rows to turn a key back into a type.
constexpr std::array<ResolutionDefaults, 7> kResolutions{{
    {kCCFileUtilsDefault, kCCResolutionUnknown, "", ""},
    {kCCFileUtilsiPhone, kCCResolutioniPhone, "", "resources-iphone"},
    {kCCFileUtilsiPhoneHD, kCCResolutioniPhoneRetinaDisplay, "-hd", "resources-iphonehd"},
    {kCCFileUtilsiPhone5, kCCResolutioniPhone5, "-iphone5", "resources-iphone5"},
    {kCCFileUtilsiPhone5HD, kCCResolutioniPhone5RetinaDisplay, "-iphone5hd", "resources-iphone5hd"},
    {kCCFileUtilsiPad, kCCResolutioniPad, "-ipad", "resources-ipad"},
    {kCCFileUtilsiPadHD, kCCResolutioniPadRetinaDisplay, "-ipadhd", "resources-ipadhd"},
}};

// A tail longer than the text never matches.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The bundle's resource look-up: the name in the directory below the bundle,
// then in the folders of the preferred languages. An absolute directory is
// checked as it is. A relative directory never leads out of the bundle.
std::string resourcePath(const std::string& name, const std::string& directory) {
    // Example: directory "/data/res" with name "a.png" answers "/data/res/a.png" only when that is
    // a regular file.
    if (isAbsolutePath(directory)) {
        std::string path = appendingPathComponent(directory, name);
        return isRegularFile(path) ? path : std::string();
    }
    std::string relative = appendingPathComponent(directory, name);
    // Rejected before any file is checked, so a relative name cannot reach outside the bundle
    // directory.
    if (!isContainedRelativeName(relative)) return {};
    std::string bundle = bundleDirectory();
    std::string path = appendingPathComponent(bundle, standardizedPath(relative));
    if (isRegularFile(path)) return path;
    // Languages are tried in the profile's order, and the first existing localized copy wins.
    for (const std::string& language : deviceProfile().languages) {
        std::string localized = appendingPathComponent(
            appendingPathComponent(appendingPathComponent(bundle, directory), language + ".lproj"), name);
        if (isRegularFile(localized)) return standardizedPath(localized);
    }
    return {};
}

// A path to check as it is when absolute, else through the bundle.
std::string existingPath(const std::string& path) {
    if (isAbsolutePath(path)) return isRegularFile(path) ? path : std::string();
    // Splits the path into its directory and last component so that resourcePath can check
    // containment.
    return resourcePath(lastPathComponent(path), deletingLastPathComponent(path));
}

// The alias table of a property-list file, or nothing when the file does not
// carry metadata version 1. Aliases that would leave the bundle are dropped.
std::optional<StringDictionary> readAliasTable(const std::string& fullPath) {
    std::optional<PlistValue> root = readPropertyListFile(fullPath);
    const PlistDictionary* file = root ? root->dictValue() : nullptr;
    if (!file) return std::nullopt;
    const PlistValue* version = file->dictFor("metadata").find("version");
    // The version must be an integer equal to 1; a missing, non-integer or other version rejects
    // the whole file.
    if (!version || !version->isInteger() || version->asInt() != 1) return std::nullopt;
    const PlistDictionary& filenames = file->dictFor("filenames");
    StringDictionary table;
    for (size_t i = 0; i < filenames.size(); ++i) {
        const std::string& name = filenames.keys()[i];
        const std::string* alias = filenames.valueAt(i).stringValue();
        // A value that is not a string, or an alias that would leave the bundle, is logged and
        // skipped; the other entries are still kept.
        if (alias && isContainedRelativeName(*alias)) {
            table[name] = *alias;
        } else {
            systemLog("zandrel: CCFileUtils: ignoring the alias of '%s' in %s: not a name inside the bundle",
                      name.c_str(), fullPath.c_str());
        }
    }
    return table;
}

}  // namespace

CCFileUtils* CCFileUtils::sharedFileUtils() {
    // The function-local static is built once, on the first call.
    static SharedInstance<CCFileUtils> shared;
    return shared.get();
}

bool CCFileUtils::init() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Each built-in key gets its default suffix and folder, overwriting any earlier entries for
    // those keys.
    for (const ResolutionDefaults& resolution : kResolutions) {
        suffixesDict_[resolution.key] = resolution.suffix;
        directoriesDict_[resolution.key] = resolution.folder;
    }
    searchPath_ = {""};
    // The Locked variant is used because the mutex is already held here.
    buildSearchResolutionsOrderLocked();
    return true;
}

std::string CCFileUtils::fullPathForFilename(const std::string& filename, CCResolutionType* resolutionType) {
    CCResolutionType found = kCCResolutionUnknown;
    std::string path;
    // An absolute name is returned unchecked and uncached, with resolution type unknown.
    if (isAbsolutePath(filename)) {
        path = filename;
    } else {
        std::lock_guard<std::mutex> lock(mutex_);
        auto cached = fullPathCache_.find(filename);
        if (cached != fullPathCache_.end()) {
            path = cached->second.fullpath;
            found = cached->second.resolutionType;
        } else {
            // The alias, when there is one, is searched instead of the name, but the cache is
            // keyed by the name asked.
            const std::string& name = aliasLocked(filename);
            // Search paths form the outer loop, so every resolution in the first search path is
            // tried before any in the second. Example: keys {K1, K2} and paths {A, B} try A-K1,
            // A-K2, B-K1, B-K2.
            for (const std::string& searchPath : searchPath_) {
                for (const std::string& key : searchResolutionsOrder_) {
                    if (searchMode_ == kCCFileUtilsSearchSuffixMode) {
                        std::string suffix = suffixLocked(key);
                        path = getPathForFilename(appendingPathComponent(searchPath, name), suffix);
                        // The type comes from looking the suffix up among the values of the suffix
                        // table, not from the key itself.
                        found = resolutionTypeForKey(suffix, suffixesDict_);
                    } else {
                        auto folder = directoriesDict_.find(key);
                        std::string directory = folder == directoriesDict_.end() ? std::string() : folder->second;
                        path = getPathForFilename(name, directory, searchPath);
                        // As in suffix mode, the type comes from matching the folder among the
                        // values of the folder table.
                        found = resolutionTypeForKey(directory, directoriesDict_);
                    }
                    if (!path.empty()) break;
                }
                if (!path.empty()) break;
            }
            // Only hits are cached, so a miss is searched again on every call.
            if (path.empty()) found = kCCResolutionUnknown;
            else fullPathCache_[filename] = {path, found};
        }
    }
    if (resolutionType) *resolutionType = found;
    return path;
}

std::string CCFileUtils::fullPathFromRelativePath(const std::string& relPath, CCResolutionType* resolutionType) {
    std::string path = fullPathForFilename(relPath, resolutionType);
    // Falls back to the name asked, so an empty answer never comes back for a non-empty name.
    return path.empty() ? relPath : path;
}

std::string CCFileUtils::fullPathForFilenameIgnoringResolutions(const std::string& filename) {
    // Absolute names are returned unchecked.
    if (isAbsolutePath(filename)) return filename;
    std::lock_guard<std::mutex> lock(mutex_);
    auto cached = fullPathNoResolutionsCache_.find(filename);
    if (cached != fullPathNoResolutionsCache_.end()) return cached->second;
    const std::string& name = aliasLocked(filename);
    for (const std::string& searchPath : searchPath_) {
        // The first search path holding a file of that exact name wins; no suffix or resource
        // folder is tried.
        std::string path = existingPath(appendingPathComponent(searchPath, name));
        if (!path.empty()) {
            fullPathNoResolutionsCache_[filename] = path;
            return path;
        }
    }
    return {};
}

std::string CCFileUtils::fullPathFromRelativePathIgnoringResolutions(const std::string& relPath) {
    std::string path = fullPathForFilenameIgnoringResolutions(relPath);
    return path.empty() ? relPath : path;
}

std::string CCFileUtils::pathForResource(const std::string& name, const std::string& type,
                                         const std::string& directory) {
    return resourcePath(joinResourceFileName(name, type), directory);
}

std::string CCFileUtils::getPathForFilename(const std::string& path, const std::string& suffix) {
    std::string candidate = path;
    if (!suffix.empty()) {
        ResourceFileName file = splitResourceFileName(lastPathComponent(path));
        // A base that already ends with the suffix is not suffixed again: with "-hd", "bg-hd.png"
        // stays as it is, while "bg.png" becomes "bg-hd.png".
        if (!endsWith(file.base, suffix))
            candidate = appendingPathComponent(deletingLastPathComponent(path),
                                               joinResourceFileName(file.base + suffix, file.extension));
    }
    return existingPath(candidate);
}

std::string CCFileUtils::getPathForFilename(const std::string& name, const std::string& resourceDirectory,
                                            const std::string& searchPath) {
    // An absolute name (an alias set by code) is looked for beside itself: the
    // search path would only be repeated in front of it.
    std::string ownDirectory = deletingLastPathComponent(name);
    // Example: name "ui/bg.png", search path "assets" and folder "resources-ipad" look for
    // "bg.png" in "assets/ui/resources-ipad".
    std::string base = isAbsolutePath(name) ? ownDirectory : appendingPathComponent(searchPath, ownDirectory);
    return resourcePath(lastPathComponent(name), appendingPathComponent(base, resourceDirectory));
}

CCResolutionType CCFileUtils::resolutionTypeForKey(const std::string& value, const StringDictionary& dictionary) {
    // Entries are visited in key order, and only the first entry whose value matches counts. If
    // its key is not one of the seven built-in keys the answer is unknown, even when a later
    // built-in key has the same value.
    for (const auto& [key, entry] : dictionary) {
        if (entry != value) continue;
        for (const ResolutionDefaults& resolution : kResolutions)
            if (key == resolution.key) return resolution.type;
        return kCCResolutionUnknown;
    }
    return kCCResolutionUnknown;
}

void CCFileUtils::buildSearchResolutionsOrder() {
    std::lock_guard<std::mutex> lock(mutex_);
    buildSearchResolutionsOrderLocked();
}

void CCFileUtils::buildSearchResolutionsOrderLocked() {
    std::vector<std::string>& order = searchResolutionsOrder_;
    order.clear();
    // Example: kCCDeviceiPadRetinaDisplay with the flag set gives ipadhd, ipad, iphone5hd,
    // iphonehd, default; without the flag it gives ipadhd, ipad, default.
    switch (runningDeviceKind()) {
        case kCCDeviceiPadRetinaDisplay:
            order.push_back(kCCFileUtilsiPadHD);
            // Falls through so that the retina case also gets everything the plain case adds.
            [[fallthrough]];
        case kCCDeviceiPad:
            order.push_back(kCCFileUtilsiPad);
            if (enableiPhoneResourcesOniPad_) {
                order.push_back(kCCFileUtilsiPhone5HD);
                order.push_back(kCCFileUtilsiPhoneHD);
            }
            break;
        case kCCDeviceiPhone5RetinaDisplay:
            order = {kCCFileUtilsiPhone5HD, kCCFileUtilsiPhoneHD, kCCFileUtilsiPhone5, kCCFileUtilsiPhone};
            break;
        case kCCDeviceiPhone5:
            order = {kCCFileUtilsiPhone5, kCCFileUtilsiPhone};
            break;
        case kCCDeviceiPhoneRetinaDisplay:
            order = {kCCFileUtilsiPhoneHD, kCCFileUtilsiPhone};
            break;
        case kCCDeviceiPhone:
            order = {kCCFileUtilsiPhone};
            break;
        case kCCDeviceUnknown:
            break;
    }
    // The default key always closes the order, whatever the device kind.
    order.push_back(kCCFileUtilsDefault);
}

void CCFileUtils::setEnableiPhoneResourcesOniPad(bool enabled) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The order is rebuilt only when the flag changes. An order set through
    // setSearchResolutionsOrder survives a call with the same value, and any change replaces it.
    if (enableiPhoneResourcesOniPad_ == enabled) return;
    enableiPhoneResourcesOniPad_ = enabled;
    buildSearchResolutionsOrderLocked();
}

// Sets the same flag under another name.
void CCFileUtils::setEnableFallbackSuffixes(bool enabled) { setEnableiPhoneResourcesOniPad(enabled); }

bool CCFileUtils::isEnablediPhoneResourcesOniPad() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return enableiPhoneResourcesOniPad_;
}

void CCFileUtils::setiPhoneRetinaDisplaySuffix(const std::string& suffix) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the table changes; paths cached before keep the answers found with the old suffix until
    // purgeCachedEntries.
    suffixesDict_[kCCFileUtilsiPhoneHD] = suffix;
}

void CCFileUtils::setiPadSuffix(const std::string& suffix) {
    std::lock_guard<std::mutex> lock(mutex_);
    suffixesDict_[kCCFileUtilsiPad] = suffix;
}

void CCFileUtils::setiPadRetinaDisplaySuffix(const std::string& suffix) {
    std::lock_guard<std::mutex> lock(mutex_);
    suffixesDict_[kCCFileUtilsiPadHD] = suffix;
}

std::string CCFileUtils::standarizePath(const std::string& path) {
    std::string standard = standardizedPath(path);
    // standardizedPath runs before locking; only the mode check and the suffix removal need the
    // mutex.
    std::lock_guard<std::mutex> lock(mutex_);
    if (searchMode_ != kCCFileUtilsSearchSuffixMode) return standard;
    return removeSuffixFromFileLocked(standard);
}

std::string CCFileUtils::removeSuffixFromFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    return removeSuffixFromFileLocked(path);
}

std::string CCFileUtils::removeSuffixFromFileLocked(const std::string& path) {
    // Cached by the exact path given, including answers that leave the path unchanged.
    auto cached = removeSuffixCache_.find(path);
    if (cached != removeSuffixCache_.end()) return cached->second;
    std::string answer = path;
    // Keys are tried in search order, and the first whose suffix ends the base wins. A key with an
    // empty suffix answers the path unchanged and ends the loop, so the keys after it are never
    // tried.
    for (const std::string& key : searchResolutionsOrder_) {
        if (std::optional<std::string> stripped = removeSuffix(suffixLocked(key), path)) {
            answer = std::move(*stripped);
            break;
        }
    }
    removeSuffixCache_[path] = answer;
    return answer;
}

std::optional<std::string> CCFileUtils::removeSuffix(const std::string& suffix, const std::string& path) {
    if (suffix.empty()) return path;
    ResourceFileName file = splitResourceFileName(lastPathComponent(path));
    if (!endsWith(file.base, suffix)) return std::nullopt;
    // Example: suffix "-hd" on "img/bg-hd.png" leaves base "bg" and gives "img/bg.png".
    std::string base = file.base.substr(0, file.base.size() - suffix.size());
    return appendingPathComponent(deletingLastPathComponent(path), joinResourceFileName(base, file.extension));
}

bool CCFileUtils::fileExistsAtPath(const std::string& path, const std::string& suffix) {
    std::string full = path;
    if (!isAbsolutePath(path)) {
        // A relative path is first resolved in the bundle without the suffix. When that fails, it
        // is used as it is, and getPathForFilename resolves it through the bundle again.
        std::string plain = resourcePath(lastPathComponent(path), deletingLastPathComponent(path));
        if (!plain.empty()) full = plain;
    }
    return !getPathForFilename(full, suffix).empty();
}

bool CCFileUtils::iPhoneRetinaDisplayFileExistsAtPath(const std::string& path) {
    // The suffix is read under the lock, and the lock is released before the file checks, which
    // take none.
    return fileExistsAtPath(path, currentSuffix(kCCFileUtilsiPhoneHD));
}

bool CCFileUtils::iPadFileExistsAtPath(const std::string& path) {
    return fileExistsAtPath(path, currentSuffix(kCCFileUtilsiPad));
}

bool CCFileUtils::iPadRetinaDisplayFileExistsAtPath(const std::string& path) {
    return fileExistsAtPath(path, currentSuffix(kCCFileUtilsiPadHD));
}

void CCFileUtils::loadFilenameLookupDictionaryFromFile(const std::string& filename) {
    // Resolved before locking, since that lookup takes the mutex itself.
    std::string fullPath = fullPathForFilenameIgnoringResolutions(filename);
    if (fullPath.empty()) return;
    std::optional<StringDictionary> table = readAliasTable(fullPath);
    if (!table) return;
    std::lock_guard<std::mutex> lock(mutex_);
    // The whole table is replaced, so names aliased earlier but absent from the new file lose
    // their alias; the caches are not cleared here.
    filenameLookup_ = std::move(*table);
}

void CCFileUtils::purgeCachedEntries() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the caches are cleared; the tables, search path and order stay.
    fullPathCache_.clear();
    fullPathNoResolutionsCache_.clear();
    removeSuffixCache_.clear();
}

// The reference points into filenameLookup_ or at the argument, so the caller must hold the lock
// and keep the argument alive while using it.
const std::string& CCFileUtils::aliasLocked(const std::string& name) const {
    auto alias = filenameLookup_.find(name);
    return alias == filenameLookup_.end() ? name : alias->second;
}

std::string CCFileUtils::currentSuffix(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return suffixLocked(key);
}

std::string CCFileUtils::suffixLocked(const std::string& key) const {
    auto suffix = suffixesDict_.find(key);
    // A key absent from the table gives no suffix.
    return suffix == suffixesDict_.end() ? std::string() : suffix->second;
}

// Getters return copies taken under the lock, so a caller never sees a table midway through a
// change.
std::vector<std::string> CCFileUtils::searchResolutionsOrder() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return searchResolutionsOrder_;
}

void CCFileUtils::setSearchResolutionsOrder(const std::vector<std::string>& order) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Replaced as given; a later change through setEnableiPhoneResourcesOniPad, or a call to
    // buildSearchResolutionsOrder, rebuilds it from the device kind.
    searchResolutionsOrder_ = order;
}

StringDictionary CCFileUtils::suffixesDict() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return suffixesDict_;
}

void CCFileUtils::setSuffixesDict(const StringDictionary& suffixes) {
    std::lock_guard<std::mutex> lock(mutex_);
    suffixesDict_ = suffixes;
}

StringDictionary CCFileUtils::directoriesDict() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return directoriesDict_;
}

void CCFileUtils::setDirectoriesDict(const StringDictionary& directories) {
    std::lock_guard<std::mutex> lock(mutex_);
    directoriesDict_ = directories;
}

std::vector<std::string> CCFileUtils::searchPath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return searchPath_;
}

void CCFileUtils::setSearchPath(const std::vector<std::string>& searchPath) {
    std::lock_guard<std::mutex> lock(mutex_);
    searchPath_ = searchPath;
}

StringDictionary CCFileUtils::filenameLookup() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return filenameLookup_;
}

void CCFileUtils::setFilenameLookup(const StringDictionary& lookup) {
    std::lock_guard<std::mutex> lock(mutex_);
    filenameLookup_ = lookup;
}

int CCFileUtils::searchMode() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return searchMode_;
}

void CCFileUtils::setSearchMode(int mode) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Any value other than kCCFileUtilsSearchSuffixMode makes lookups use the folder table.
    searchMode_ = mode;
}
