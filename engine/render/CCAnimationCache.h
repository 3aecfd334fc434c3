#pragma once
// CCAnimationCache: the process-wide table of named animations, filled by
// hand or from animation property lists in two formats:
//   1: each animation lists sprite-frame names and one "delay" per frame;
//   2: each frame names its sprite frame, its "delayUnits" and optionally a
//      "notification" dictionary; the animation gives "delayPerUnit",
//      "loops" and "restoreOriginalFrame".
// Sprite frames are looked up in the shared sprite-frame cache, so their
// sheets must be loaded first (the list's "properties"/"spritesheets" does it).
//
// Frames whose sprite frame is missing are skipped with a log line; an
// animation with a malformed number (not a number, negative or not finite)
// is refused whole with a log line.

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/foundation/Object.h"
#include "platform/foundation/Ref.h"

class CCAnimation;
class PlistDictionary;

class CCAnimationCache : public Object {
public:
    static CCAnimationCache* sharedAnimationCache();
    // The next sharedAnimationCache() makes a new, empty cache.
    static void purgeSharedAnimationCache();

    CCAnimationCache();
    ~CCAnimationCache() override;
    bool init() override;
    const char* className() const override { return "CCAnimationCache"; }
    // "<CCAnimationCache = 0x.. | num of animations =  2>"
    std::string description() const override;

    // Stores the animation under the name, replacing an earlier one.
    void addAnimation(CCAnimation* animation, const std::string& name);
    void removeAnimationByName(const std::string& name);
    // The animation of that name, or nothing.
    CCAnimation* animationByName(const std::string& name) const;

    // The "animations" dictionary of each format.
    void parseVersion1(const PlistDictionary& animations);
    void parseVersion2(const PlistDictionary& animations);
    // A whole animation list; nothing without an "animations" dictionary or
    // with a format other than 1 and 2.
    void addAnimationsWithDictionary(const PlistDictionary& dictionary);
    // Nothing (and a log line) when the file cannot be read.
    void addAnimationsWithFile(const std::string& plist);

    uint64_t animationCount() const { return animations_.size(); }

private:
    std::unordered_map<std::string, Ref<CCAnimation>> animations_;
};
