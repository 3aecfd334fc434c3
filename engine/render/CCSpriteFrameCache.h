#pragma once
// CCSpriteFrameCache: the process-wide table of named sprite frames, filled
// from sprite-sheet property lists (formats 0 to 3) and emptied on request.
//
// A sheet is read whole or not at all: a sheet that cannot be read, names a
// texture file that does not exist or lies outside the resource folders, has
// an unknown format, or holds a frame with a missing or malformed value adds
// no frames and logs one line saying why.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "platform/foundation/Object.h"
#include "platform/foundation/Ref.h"

class CCSpriteFrame;
class CCTexture2D;
class PlistDictionary;

class CCSpriteFrameCache : public Object {
public:
    // What the frames of a sheet refer to: a texture file name (loaded when
    // first asked for) or a texture (null: no texture).
    using TextureReference = std::variant<std::string, CCTexture2D*>;

    static CCSpriteFrameCache* sharedSpriteFrameCache();
    static void purgeSharedSpriteFrameCache();

    const char* className() const override { return "CCSpriteFrameCache"; }
    // "<CCSpriteFrameCache = 0x.. | num of sprite frames =  n>"
    std::string description() const override;

    // Reads the sheet once (later calls with the same name do nothing); the
    // texture is the metadata's "textureFileName" beside the sheet, else the
    // sheet's name with the extension "png".
    void addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFilename);
    void addSpriteFramesWithFile(const std::string& plist, CCTexture2D* texture);
    void addSpriteFramesWithDictionary(const PlistDictionary& dictionary, const std::string& textureFilename);
    void addSpriteFramesWithDictionary(const PlistDictionary& dictionary, CCTexture2D* texture);
    // (The older textureFile: spellings of the texture-name forms are these same calls.)
    // Stores the frame under the name, replacing any.
    void addSpriteFrame(CCSpriteFrame* frame, const std::string& name);

    // The frame of that name or of the name the alias stands for; else nothing.
    CCSpriteFrame* spriteFrameByName(const std::string& name) const;

    void removeSpriteFrames();
    // Drops the frames only the cache holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFramesFromDictionary(const PlistDictionary& dictionary);
    void removeSpriteFramesFromTexture(CCTexture2D* texture);

    uint64_t frameCount() const { return spriteFrames_.size(); }

private:
    void addSpriteFramesWithFile(const std::string& plist, const TextureReference& reference);
    void addSpriteFramesWithDictionary(const PlistDictionary& dictionary, const TextureReference& reference,
                                       const std::string& source);

    std::unordered_map<std::string, Ref<CCSpriteFrame>> spriteFrames_;
    std::unordered_map<std::string, std::string> spriteFramesAliases_;
    std::unordered_set<std::string> loadedFilenames_;
};
