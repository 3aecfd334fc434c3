/*
 * Keeps the shared table of named frames and builds it from sprite-sheet property lists. loadSheet
 * reads the file, readSheet turns every frame entry into a SheetFrame with the reader for the
 * sheet's format, and only after the whole sheet has been read are frames created and stored by
 * name. Each frame refers either to a texture file name or to a texture. spriteFramesAliases_ maps
 * format-3 aliases to frame names. loadedFilenames_ remembers which sheets were added so repeated
 * adds do nothing, and the removal calls clear or trim that set so a sheet can be added again.
 */
#include "engine/render/CCSpriteFrameCache.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/core/CCFileUtils.h"
#include "engine/core/CCSharedCaches.h"
#include "engine/render/CCSpriteFrame.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/GeometryStrings.h"
#include "engine/render/PlistNumbers.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/SharedInstance.h"

namespace {

// The single cache; sharedSpriteFrameCache creates it on demand and purgeSharedSpriteFrameCache
// drops it.
SharedInstance<CCSpriteFrameCache> sharedCache;

// One frame as a sheet describes it, every value in pixels.
struct SheetFrame {
    std::string name;
    CGRect rect;
    bool rotated = false;
    CGPoint offset;
    CGSize originalSize;
    // Filled only by format 3; the other formats leave it empty.
    std::vector<std::string> aliases;
};

// An absent key gives nothing, and so does a value plistNumber does not accept as a number.
std::optional<double> numberFor(const PlistDictionary& frame, const char* key) {
    const PlistValue* value = frame.find(key);
    return value ? plistNumber(*value) : std::nullopt;
}

// Format 0 reads its positions as single-precision floats.
std::optional<double> floatFor(const PlistDictionary& frame, const char* key) {
    const std::optional<double> number = numberFor(frame, key);
    // The range check keeps the narrowing cast within float's range. Returning the float widened
    // back to double gives format-0 positions float precision; 0.1 becomes about 0.10000000149.
    if (!number || std::fabs(*number) > 3.4e38) return std::nullopt;
    return static_cast<float>(*number);
}

// Format 0 reads the original size as integers and takes their absolute value.
std::optional<double> absoluteIntegerFor(const PlistDictionary& frame, const char* key) {
    const std::optional<double> number = numberFor(frame, key);
    // The bound stays below the largest int64, so the integer read by asInt fits. A value of -64
    // gives 64.
    if (!number || std::fabs(*number) > 9.0e18) return std::nullopt;
    return std::fabs(static_cast<double>(frame.find(key)->asInt()));
}

template <class Value>
std::optional<Value> textFor(const PlistDictionary& frame, const char* key,
                             std::optional<Value> (*parse)(std::string_view)) {
    const PlistValue* value = frame.find(key);
    if (!value || !value->isString()) return std::nullopt;
    return parse(*value->stringValue());
}

// All eight numbers are required; rotated stays false and no aliases are read.
bool readFormat0(const PlistDictionary& d, SheetFrame& out) {
    const auto x = floatFor(d, "x"), y = floatFor(d, "y"), w = floatFor(d, "width"), h = floatFor(d, "height");
    const auto ox = floatFor(d, "offsetX"), oy = floatFor(d, "offsetY");
    const auto ow = absoluteIntegerFor(d, "originalWidth"), oh = absoluteIntegerFor(d, "originalHeight");
    if (!x || !y || !w || !h || !ox || !oy || !ow || !oh) return false;
    out.rect = CGRectMake(*x, *y, *w, *h);
    out.offset = CGPointMake(*ox, *oy);
    out.originalSize = CGSizeMake(*ow, *oh);
    return true;
}

// Formats 1 and 2; only format 2 stores frames turned.
bool readFormat1Or2(const PlistDictionary& d, bool rotatable, SheetFrame& out) {
    const auto rect = textFor(d, "frame", CGRectFromString);
    const auto offset = textFor(d, "offset", CGPointFromString);
    const auto sourceSize = textFor(d, "sourceSize", CGSizeFromString);
    if (!rect || !offset || !sourceSize) return false;
    out.rect = *rect;
    out.offset = *offset;
    out.originalSize = *sourceSize;
    // Format 1 ignores a "rotated" entry even when it is present.
    out.rotated = rotatable && d.boolFor("rotated");
    return true;
}

bool readFormat3(const PlistDictionary& d, SheetFrame& out) {
    const auto spriteSize = textFor(d, "spriteSize", CGSizeFromString);
    const auto spriteOffset = textFor(d, "spriteOffset", CGPointFromString);
    const auto sourceSize = textFor(d, "spriteSourceSize", CGSizeFromString);
    const auto textureRect = textFor(d, "textureRect", CGRectFromString);
    if (!spriteSize || !spriteOffset || !sourceSize || !textureRect) return false;
    // The position comes from textureRect but the size comes from spriteSize.
    out.rect = CGRect{textureRect->origin, *spriteSize};
    out.offset = *spriteOffset;
    out.originalSize = *sourceSize;
    out.rotated = d.boolFor("textureRotated");
    // Entries that are not strings are skipped without failing the frame.
    for (const PlistValue& alias : d.arrayFor("aliases")) {
        if (alias.isString()) out.aliases.push_back(*alias.stringValue());
    }
    return true;
}

// Every frame of the sheet, or nothing (with the reason logged).
std::optional<std::vector<SheetFrame>> readSheet(const PlistDictionary& sheet, const std::string& source) {
    const PlistValue* framesValue = sheet.find("frames");
    // Without a "frames" dictionary the sheet is refused before its format is looked at.
    if (!framesValue || !framesValue->isDictionary()) {
        systemLog("CCSpriteFrameCache: %s has no \"frames\" dictionary; no frames added", source.c_str());
        return std::nullopt;
    }
    const PlistDictionary& frames = *framesValue->dictValue();
    // When there is no format value, intFor's default of 0 selects format 0.
    const int64_t format = sheet.dictFor("metadata").intFor("format", 0);
    if (format < 0 || format > 3) {
        systemLog("CCSpriteFrameCache: %s has the unknown format %lld; no frames added", source.c_str(),
                  static_cast<long long>(format));
        return std::nullopt;
    }
    std::vector<SheetFrame> read;
    read.reserve(frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SheetFrame frame;
        frame.name = frames.keys()[i];
        // An entry that is not a dictionary gives a null pointer and counts as a malformed frame.
        const PlistDictionary* values = frames.valueAt(i).dictValue();
        bool ok = values != nullptr;
        if (ok) {
            switch (format) {
            case 0: ok = readFormat0(*values, frame); break;
            case 1: ok = readFormat1Or2(*values, false, frame); break;
            case 2: ok = readFormat1Or2(*values, true, frame); break;
            default: ok = readFormat3(*values, frame); break;
            }
        }
        // One bad frame drops the whole sheet; because nothing has been stored yet, the cache
        // stays unchanged.
        if (!ok) {
            systemLog("CCSpriteFrameCache: %s: frame \"%s\" has a missing or malformed value; no frames added",
                      source.c_str(), frame.name.c_str());
            return std::nullopt;
        }
        read.push_back(std::move(frame));
    }
    return read;
}

std::string folderOf(const std::string& path) {
    // "ui/sheet.plist" gives "ui/", keeping the slash so a file name can be appended; a name with
    // no slash gives "".
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& path) {
    // A dot counts as an extension only after the last slash: "ui/sheet.plist" gives
    // "ui/sheet.png", while "ui.v2/sheet" gives "ui.v2/sheet.png".
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? path.substr(0, dot) : path) + ".png";
}

// A name taken from a sheet must stay among the resources: no absolute path
// and no step up out of the sheet's folder.
bool staysInsideResources(const std::string& name) {
    // Checks each path component, so "a/../b" is refused while "..b" passes.
    if (name.empty() || name.front() == '/') return false;
    for (const auto& part : std::filesystem::path(name)) {
        if (part == "..") return false;
    }
    return true;
}

bool fileExists(const std::string& name) {
    const std::string path = CCFileUtils::sharedFileUtils()->fullPathForFilename(name);
    // The error_code overload of is_regular_file reports failure as false instead of throwing.
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// The sheet's dictionary, or nothing (with the reason logged).
std::optional<PlistValue> loadSheet(const std::string& plist) {
    const std::string path = CCFileUtils::sharedFileUtils()->fullPathForFilename(plist);
    std::optional<PlistValue> sheet;
    // An empty full path means the file was not found, and reading it is skipped.
    if (!path.empty()) sheet = readPropertyListFile(path);
    if (!sheet || !sheet->isDictionary()) {
        systemLog("CCSpriteFrameCache: the sprite sheet %s could not be read; no frames added", plist.c_str());
        return std::nullopt;
    }
    return sheet;
}

}  // namespace

CCSpriteFrameCache* CCSpriteFrameCache::sharedSpriteFrameCache() {
    // The lambda builds the instance when get needs one and registers the purge for the
    // sprite-frame cache category.
    return sharedCache.get([] {
        registerSharedCachePurge(CCSharedCache::spriteFrames, purgeSharedSpriteFrameCache);
        return newObject<CCSpriteFrameCache>();
    });
}

void CCSpriteFrameCache::purgeSharedSpriteFrameCache() { sharedCache.purge(); }

std::string CCSpriteFrameCache::description() const {
    char fields[64];
    std::snprintf(fields, sizeof fields, "num of sprite frames =  %lu", static_cast<unsigned long>(spriteFrames_.size()));
    return describeObject(this, fields);
}

// Adding.

void CCSpriteFrameCache::addSpriteFramesWithDictionary(const PlistDictionary& dictionary,
                                                       const TextureReference& reference, const std::string& source) {
    // Reading comes first, so a refused sheet adds neither frames nor aliases.
    const std::optional<std::vector<SheetFrame>> frames = readSheet(dictionary, source);
    if (!frames) return;
    for (const SheetFrame& read : *frames) {
        // Each alias points to the sheet's frame name; a later sheet using the same alias text
        // redirects it.
        for (const std::string& alias : read.aliases) spriteFramesAliases_[alias] = read.name;
        Ref<CCSpriteFrame> frame;
        // A string reference gives frames that load the texture lazily by file name; otherwise the
        // frames hold the given texture pointer, which may be null.
        if (const std::string* filename = std::get_if<std::string>(&reference)) {
            frame = newObject<CCSpriteFrame>([&](CCSpriteFrame* f) {
                return f->initWithTextureFilename(*filename, read.rect, read.rotated, read.offset, read.originalSize);
            });
        } else {
            frame = newObject<CCSpriteFrame>([&](CCSpriteFrame* f) {
                return f->initWithTexture(std::get<CCTexture2D*>(reference), read.rect, read.rotated, read.offset,
                                          read.originalSize);
            });
        }
        // A frame name already present is replaced, including a frame from another sheet.
        spriteFrames_[read.name] = std::move(frame);
    }
}

void CCSpriteFrameCache::addSpriteFramesWithDictionary(const PlistDictionary& dictionary,
                                                       const std::string& textureFilename) {
    // The label only identifies the source in log lines.
    addSpriteFramesWithDictionary(dictionary, TextureReference(textureFilename), "a sprite-sheet dictionary");
}

void CCSpriteFrameCache::addSpriteFramesWithDictionary(const PlistDictionary& dictionary, CCTexture2D* texture) {
    addSpriteFramesWithDictionary(dictionary, TextureReference(texture), "a sprite-sheet dictionary");
}

void CCSpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const TextureReference& reference) {
    // The name is recorded after the attempt, whether or not the sheet was read, so a failing
    // sheet is not retried until a removal clears the set.
    if (loadedFilenames_.count(plist)) return;
    if (std::optional<PlistValue> sheet = loadSheet(plist)) {
        addSpriteFramesWithDictionary(*sheet->dictValue(), reference, plist);
    }
    loadedFilenames_.insert(plist);
}

void CCSpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFilename) {
    addSpriteFramesWithFile(plist, TextureReference(textureFilename));
}

void CCSpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, CCTexture2D* texture) {
    addSpriteFramesWithFile(plist, TextureReference(texture));
}

void CCSpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    if (loadedFilenames_.count(plist)) return;
    // Here the name is recorded before loading, so every early return below still leaves the sheet
    // marked as loaded.
    loadedFilenames_.insert(plist);
    const std::optional<PlistValue> sheet = loadSheet(plist);
    if (!sheet) return;
    const PlistDictionary& dictionary = *sheet->dictValue();

    // Default texture: the sheet's own path with the extension replaced by png.
    std::string texturePath = withPngExtension(plist);
    const PlistValue* named = dictionary.dictFor("metadata").find("textureFileName");
    if (named && named->isString()) {
        // The named texture is checked before it is joined to the sheet's folder, so absolute
        // names and ".." steps are refused.
        if (!staysInsideResources(*named->stringValue())) {
            systemLog("CCSpriteFrameCache: %s names the texture %s outside its folder; no frames added",
                      plist.c_str(), named->stringValue()->c_str());
            return;
        }
        // "ui/sheet.plist" naming "atlas.png" gives "ui/atlas.png".
        texturePath = folderOf(plist) + *named->stringValue();
    }
    // Checked before any frame is created, so a missing texture adds nothing.
    if (!fileExists(texturePath)) {
        systemLog("CCSpriteFrameCache: the texture %s of %s does not exist; no frames added", texturePath.c_str(),
                  plist.c_str());
        return;
    }
    addSpriteFramesWithDictionary(dictionary, TextureReference(texturePath), plist);
}

void CCSpriteFrameCache::addSpriteFrame(CCSpriteFrame* frame, const std::string& name) {
    spriteFrames_[name] = frame;
}

// Look-up.

CCSpriteFrame* CCSpriteFrameCache::spriteFrameByName(const std::string& name) const {
    // A direct name wins over an alias; an alias whose frame has been removed gives nothing.
    auto found = spriteFrames_.find(name);
    if (found == spriteFrames_.end()) {
        auto alias = spriteFramesAliases_.find(name);
        if (alias == spriteFramesAliases_.end()) return nullptr;
        found = spriteFrames_.find(alias->second);
        if (found == spriteFrames_.end()) return nullptr;
    }
    return found->second.get();
}

// Removal.

void CCSpriteFrameCache::removeSpriteFrames() {
    spriteFrames_.clear();
    spriteFramesAliases_.clear();
    loadedFilenames_.clear();
}

// A retain count of 1 is taken to be this map's own reference. Aliases of erased frames are kept
// and then resolve to nothing.
void CCSpriteFrameCache::removeUnusedSpriteFrames() {
    bool removed = false;
    for (auto it = spriteFrames_.begin(); it != spriteFrames_.end();) {
        if (it->second->retainCount() == 1) {
            it = spriteFrames_.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    // Forgetting the loaded sheets lets a later add restore the dropped frames.
    if (removed) loadedFilenames_.clear();
}

void CCSpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    if (name.empty()) return;
    // An alias removes the frame it stands for and the alias itself; a plain name removes only the
    // frame, and any aliases pointing to it remain.
    auto alias = spriteFramesAliases_.find(name);
    if (alias != spriteFramesAliases_.end()) {
        spriteFrames_.erase(alias->second);
        spriteFramesAliases_.erase(alias);
    } else {
        spriteFrames_.erase(name);
    }
    // Cleared after every call, even when nothing matched.
    loadedFilenames_.clear();
}

void CCSpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    // The sheet is read again only to learn its frame names; aliases stay, and the name is
    // forgotten even when reading fails.
    if (const std::optional<PlistValue> sheet = loadSheet(plist)) removeSpriteFramesFromDictionary(*sheet->dictValue());
    loadedFilenames_.erase(plist);
}

void CCSpriteFrameCache::removeSpriteFramesFromDictionary(const PlistDictionary& dictionary) {
    // Removes by key only, whatever texture the frames use.
    for (const std::string& name : dictionary.dictFor("frames").keys()) spriteFrames_.erase(name);
}

void CCSpriteFrameCache::removeSpriteFramesFromTexture(CCTexture2D* texture) {
    for (auto it = spriteFrames_.begin(); it != spriteFrames_.end();) {
        // For frames holding only a file name, texture() goes through the texture cache's addImage
        // before the comparison.
        if (it->second->texture() == texture) {
            it = spriteFrames_.erase(it);
        } else {
            ++it;
        }
    }
}
