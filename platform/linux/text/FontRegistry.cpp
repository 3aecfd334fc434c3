/*
 * Resolves a family name to a font file and face index. Bundled fonts are checked first by
 * lower-cased family, then files registered at run time, then a fontconfig match. One
 * mutex-guarded registry holds the registered families, the paths already registered, and every
 * fontconfig answer including misses. After a family has been looked up, it is answered from
 * memory. registerFontFile reads a file's family names through FreeType and adds them along with
 * the file's stem.
 */
#include "platform/linux/text/FontRegistry.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "platform/foundation/Folders.h"
#include "platform/linux/text/FreeTypeLibrary.h"

namespace {

// Families shipped in the bundle, by path inside it.
struct BundledFont {
    const char* family;
    const char* file;
};
constexpr BundledFont kBundledFonts[] = {{"moire", "fonts/Moire.ttf"}};

// System names that the code asks for and that no Linux system carries.
constexpr const char* kSansAliases[] = {"helvetica", "marker felt"};

std::string lowercased(std::string text) {
    // The cast to unsigned char keeps tolower defined for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

struct Registry {
    std::mutex mutex;
    std::map<std::string, FontFile> families;  // lower-case family -> registered file
    // What fontconfig answered, found or not: a label asks again at each render.
    std::map<std::string, std::optional<FontFile>> systemFamilies;
    std::set<std::string> registeredFiles;
};

Registry& registry() {
    // A function-local static, built on first use with initialisation that is safe across threads.
    static Registry shared;
    return shared;
}

std::optional<FontFile> bundledFont(const std::string& family) {
    for (const BundledFont& font : kBundledFonts) {
        // The comparison is with the lower-cased key, so kBundledFonts entries must spell their
        // families in lower case.
        if (family != font.family) continue;
        std::string path = bundleDirectory() + "/" + font.file;
        std::error_code error;
        // Checked on every lookup. If the bundle's file is missing, the lookup falls through to
        // registered and system fonts, and the error_code overload keeps a filesystem error from
        // throwing.
        if (std::filesystem::is_regular_file(path, error)) return FontFile{path, 0};
    }
    return std::nullopt;
}

bool isSansAlias(const std::string& family) {
    return std::any_of(std::begin(kSansAliases), std::end(kSansAliases),
                       [&](const char* alias) { return family == alias; });
}

bool patternHasFamily(FcPattern* pattern, const std::string& family) {
    FcChar8* name = nullptr;
    // A pattern may carry several family names, and a match on any of them counts.
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (lowercased(reinterpret_cast<const char*>(name)) == family) return true;
    }
    return false;
}

// The system's font configuration, loaded once and freed at exit.
FcConfig* fontconfig() {
    struct Configuration {
        // A failed load leaves the handle null, and systemFont then answers nothing for every
        // family.
        FcConfig* handle = FcInitLoadConfigAndFonts();
        ~Configuration() {
            if (handle) FcConfigDestroy(handle);
        }
    };
    static Configuration shared;
    return shared.handle;
}

std::optional<FontFile> systemFont(const std::string& family) {
    FcConfig* config = fontconfig();
    if (!config) return std::nullopt;
    const std::string wanted = isSansAlias(family) ? "sans-serif" : family;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(wanted.c_str()));
    // Configuration and default substitution are applied before FcFontMatch, as fontconfig's
    // matching expects.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return std::nullopt;
    std::optional<FontFile> found;
    FcChar8* file = nullptr;
    int index = 0;
    // FcFontMatch always substitutes something, so a match counts only if it declares the family
    // asked for. The sans-serif request for an alias is the one exception.
    bool genuine = wanted == "sans-serif" || patternHasFamily(match, family);
    if (genuine && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        // index stays 0 when the match carries no FC_INDEX.
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // The path is copied into a std::string before FcPatternDestroy frees the match that owns
        // it.
        found = FontFile{reinterpret_cast<const char*>(file), index};
    }
    FcPatternDestroy(match);
    return found;
}

}  // namespace

std::optional<FontFile> fontFileForFamily(const std::string& family) {
    const std::string key = lowercased(family);
    // The bundle check needs no shared state, so it runs before the lock.
    if (auto bundled = bundledFont(key)) return bundled;
    Registry& shared = registry();
    {
        std::lock_guard lock(shared.mutex);
        auto registered = shared.families.find(key);
        // Registered families are checked before the fontconfig cache, so registering a file also
        // overrides a miss cached earlier.
        if (registered != shared.families.end()) return registered->second;
        auto known = shared.systemFamilies.find(key);
        if (known != shared.systemFamilies.end()) return known->second;
    }
    // The fontconfig query runs outside the lock. Two threads may both ask, and emplace keeps the
    // first answer.
    std::optional<FontFile> found = systemFont(key);
    std::lock_guard lock(shared.mutex);
    shared.systemFamilies.emplace(key, found);
    return found;
}

bool registerFontFile(const std::string& path) {
    std::vector<std::string> families = fontFamiliesInFile(path);
    if (families.empty()) return false;
    Registry& shared = registry();
    std::lock_guard lock(shared.mutex);
    // A path already registered is refused. A family name already present keeps its first file,
    // because emplace does not overwrite.
    if (!shared.registeredFiles.insert(path).second) return false;
    // A path ending in Fancy-Bold.ttf also answers to "fancy-bold". Every name maps to face 0 of
    // the file.
    families.push_back(std::filesystem::path(path).stem().string());
    for (const std::string& family : families) shared.families.emplace(lowercased(family), FontFile{path, 0});
    return true;
}
