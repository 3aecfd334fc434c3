/*
 * Keeps a table from names to animations behind a lazily created shared instance, and fills it
 * from animation property lists. addAnimationsWithFile resolves and reads a file.
 * addAnimationsWithDictionary loads the listed sprite sheets into the sprite-frame cache, reads
 * the format number and hands the "animations" dictionary to parseVersion1 or parseVersion2, which
 * turn each entry into animation frames. Helpers in the anonymous namespace check numbers, look up
 * sprite frames by name and log every skipped frame or refused animation. Sheets must be loaded
 * before parsing, because frames are found by name in the sprite-frame cache.
 */
#include "engine/render/CCAnimationCache.h"

#include <cfloat>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

#include "engine/core/CCFileUtils.h"
#include "engine/core/CCSharedCaches.h"
#include "engine/core/ResourcePath.h"
#include "engine/render/CCAnimation.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/PlistNumbers.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/SharedInstance.h"

namespace {

// get builds the cache on first use; purge drops it, so the next get makes a fresh, empty one.
SharedInstance<CCAnimationCache> sharedCache;

// A float read from an animation; a missing value reads as 0. Nothing for a
// malformed, negative or out-of-range one.
std::optional<float> nonNegativeFloatFor(const PlistDictionary& values, const char* key) {
    const PlistValue* value = values.find(key);
    // A missing key reads as 0 rather than failing, e.g. a version-1 animation with no "delay"
    // gets delay 0.
    if (!value) return 0.0f;
    const std::optional<double> number = plistNumber(*value);
    // Negative numbers and numbers above FLT_MAX are refused rather than clamped, so the cast to
    // float cannot overflow; e.g. 1e39 is refused.
    if (!number || *number < 0 || *number > FLT_MAX) return std::nullopt;
    return static_cast<float>(*number);
}

// The loop count: 1 when missing and for a negative count, which would
// otherwise wrap round to an endless number of loops.
std::optional<uint64_t> loopsFor(const PlistDictionary& values) {
    const PlistValue* value = values.find("loops");
    if (!value) return 1;
    const std::optional<double> number = plistNumber(*value);
    constexpr double kBeyondLargestCount = 18446744073709551616.0;  // 2^64
    // 2^64 is exact as a double, so any count at or above it is refused, while smaller ones fit in
    // uint64_t. Negative counts become 1 and fractions truncate, e.g. 2.7 gives 2 loops.
    if (!number || *number >= kBeyondLargestCount) return std::nullopt;
    return *number < 0 ? 1 : static_cast<uint64_t>(*number);
}

void logMalformed(const std::string& name, const char* key) {
    systemLog("CCAnimationCache: animation \"%s\" has a malformed \"%s\"; it is not added", name.c_str(), key);
}

// The animation's description and its "frames" array, or nothing (logged).
const PlistArray* framesOf(const std::string& name, const PlistValue& description) {
    // A description that is not a dictionary gets the same "no frames" log and refusal as one
    // without a list.
    const PlistDictionary* values = description.dictValue();
    const PlistValue* frames = values ? values->find("frames") : nullptr;
    if (!frames || !frames->isArray()) {
        systemLog("CCAnimationCache: animation \"%s\" has no \"frames\" list; it is not added", name.c_str());
        return nullptr;
    }
    return frames->arrayValue();
}

CCSpriteFrame* spriteFrameNamed(const std::string& animation, const PlistValue* frameName) {
    // A missing key or a name that is not a string is logged with an empty name and skipped, like
    // an unknown name.
    const std::string* name = frameName ? frameName->stringValue() : nullptr;
    CCSpriteFrame* frame = name ? CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(*name) : nullptr;
    if (!frame) {
        systemLog("CCAnimationCache: animation \"%s\" refers to the sprite frame \"%s\", which is not in the "
                  "sprite-frame cache; the frame is skipped",
                  animation.c_str(), name ? name->c_str() : "");
    }
    return frame;
}

Ref<CCAnimationFrame> newAnimationFrame(CCSpriteFrame* spriteFrame, float delayUnits,
                                        CCAnimationFrame::UserInfo userInfo) {
    return newObject<CCAnimationFrame>([&](CCAnimationFrame* made) {
        return made->initWithSpriteFrame(spriteFrame, delayUnits, std::move(userInfo));
    });
}

}  // namespace

// The purge hook is registered inside the creation callback, so it runs each time a new shared
// cache is built.
CCAnimationCache* CCAnimationCache::sharedAnimationCache() {
    return sharedCache.get([] {
        registerSharedCachePurge(CCSharedCache::animations, purgeSharedAnimationCache);
        return newObject<CCAnimationCache>();
    });
}

void CCAnimationCache::purgeSharedAnimationCache() { sharedCache.purge(); }

CCAnimationCache::CCAnimationCache() = default;

CCAnimationCache::~CCAnimationCache() = default;

bool CCAnimationCache::init() {
    if (!Object::init()) return false;
    // Pre-sizes the table for about 20 names; it still grows past that.
    animations_.reserve(20);
    return true;
}

std::string CCAnimationCache::description() const {
    char fields[64];
    std::snprintf(fields, sizeof fields, "num of animations =  %lu", static_cast<unsigned long>(animations_.size()));
    return describeObject(this, fields);
}

void CCAnimationCache::addAnimation(CCAnimation* animation, const std::string& name) {
    // An earlier entry under the same name is replaced.
    animations_[name] = animation;
}

// Erasing an unknown name does nothing.
void CCAnimationCache::removeAnimationByName(const std::string& name) { animations_.erase(name); }

CCAnimation* CCAnimationCache::animationByName(const std::string& name) const {
    auto found = animations_.find(name);
    return found == animations_.end() ? nullptr : found->second.get();
}

// Reading animation lists.

void CCAnimationCache::parseVersion1(const PlistDictionary& animations) {
    // keys() and valueAt() share the index, so keys()[i] names valueAt(i).
    for (std::size_t i = 0; i < animations.size(); ++i) {
        const std::string& name = animations.keys()[i];
        const PlistArray* frameNames = framesOf(name, animations.valueAt(i));
        if (!frameNames) continue;
        // framesOf has already checked that this entry is a dictionary, so dictValue is not null
        // here.
        const std::optional<float> delay = nonNegativeFloatFor(*animations.valueAt(i).dictValue(), "delay");
        if (!delay) {
            logMalformed(name, "delay");
            continue;
        }
        CCAnimationFrameList frames;
        for (const PlistValue& frameName : *frameNames) {
            if (CCSpriteFrame* spriteFrame = spriteFrameNamed(name, &frameName)) {
                // Each version-1 frame lasts one unit, so "delay" is the seconds per frame; e.g. 4
                // frames with delay 0.25 give a 1 s animation.
                frames.push_back(newAnimationFrame(spriteFrame, 1, nullptr));
            }
        }
        // An animation whose names all miss the sprite-frame cache is refused. One where only some
        // are found keeps just those frames.
        if (frames.empty()) {
            systemLog("CCAnimationCache: none of the frames of animation \"%s\" exist; it is not added", name.c_str());
            continue;
        }
        // Version-1 animations always play one loop.
        addAnimation(CCAnimation::animationWithAnimationFrames(frames, *delay, 1), name);
    }
}

void CCAnimationCache::parseVersion2(const PlistDictionary& animations) {
    for (std::size_t i = 0; i < animations.size(); ++i) {
        const std::string& name = animations.keys()[i];
        const PlistArray* frameValues = framesOf(name, animations.valueAt(i));
        if (!frameValues) continue;
        // Safe to dereference, for the same reason as in version 1: framesOf accepted only a
        // dictionary.
        const PlistDictionary& values = *animations.valueAt(i).dictValue();
        const std::optional<float> delayPerUnit = nonNegativeFloatFor(values, "delayPerUnit");
        const std::optional<uint64_t> loops = loopsFor(values);
        if (!delayPerUnit || !loops) {
            // Only one key is named in the log: "delayPerUnit" when it is bad, otherwise "loops".
            logMalformed(name, delayPerUnit ? "loops" : "delayPerUnit");
            continue;
        }
        CCAnimationFrameList frames;
        bool malformed = false;
        for (const PlistValue& frameValue : *frameValues) {
            const PlistDictionary* entry = frameValue.dictValue();
            // A null entry never yields a sprite frame and hits the continue, so entry is not null
            // below. Entries without a usable "spriteframe" drop only that frame.
            CCSpriteFrame* spriteFrame = spriteFrameNamed(name, entry ? entry->find("spriteframe") : nullptr);
            if (!spriteFrame) continue;
            const std::optional<float> delayUnits = nonNegativeFloatFor(*entry, "delayUnits");
            // One bad delayUnits refuses the whole animation, unlike a missing sprite frame, which
            // drops only its own frame.
            if (!delayUnits) {
                malformed = true;
                break;
            }
            CCAnimationFrame::UserInfo userInfo;
            // Only a dictionary notification is kept, copied into new shared user info; a
            // notification of any other type is ignored.
            if (const PlistValue* notification = entry->find("notification"); notification && notification->dictValue()) {
                userInfo = std::make_shared<const PlistDictionary>(*notification->dictValue());
            }
            frames.push_back(newAnimationFrame(spriteFrame, *delayUnits, userInfo));
        }
        if (malformed) {
            logMalformed(name, "delayUnits");
            continue;
        }
        // Unlike version 1, an animation left with no frames is still added here.
        auto animation = newObject<CCAnimation>(
            [&](CCAnimation* made) { return made->initWithAnimationFrames(frames, *delayPerUnit, *loops); });
        animation->setRestoreOriginalFrame(values.boolFor("restoreOriginalFrame"));
        addAnimation(animation.get(), name);
    }
}

void CCAnimationCache::addAnimationsWithDictionary(const PlistDictionary& dictionary) {
    const PlistValue* animations = dictionary.find("animations");
    if (!animations || !animations->isDictionary()) {
        systemLog("CCAnimationCache: no \"animations\" dictionary was found; nothing added");
        return;
    }
    // Without a "properties" dictionary, the list is taken as format 1.
    int64_t format = 1;
    if (dictionary.contains("properties")) {
        const PlistDictionary& properties = dictionary.dictFor("properties");
        const PlistValue* formatValue = properties.find("format");
        const std::optional<double> number = formatValue ? plistNumber(*formatValue) : std::nullopt;
        // A missing, non-numeric, negative or huge format becomes 0, which the switch rejects.
        // Fractions truncate, e.g. 2.9 reads as format 2.
        format = number && *number >= 0 && *number < 1e9 ? static_cast<int64_t>(*number) : 0;
        for (const PlistValue& sheet : properties.arrayFor("spritesheets")) {
            const std::string* sheetName = sheet.stringValue();
            // Sheet names that are not strings, or that isContainedRelativeName rejects, are
            // logged and skipped.
            if (!sheetName || !isContainedRelativeName(*sheetName)) {
                systemLog("CCAnimationCache: the sprite sheet \"%s\" is not a name inside the resources; skipped",
                          sheetName ? sheetName->c_str() : "");
                continue;
            }
            CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(*sheetName);
        }
    }
    // Sheets are already loaded at this point, even when the format is then rejected.
    switch (format) {
        case 1: parseVersion1(*animations->dictValue()); break;
        case 2: parseVersion2(*animations->dictValue()); break;
        default:
            systemLog("CCAnimationCache: unsupported animation format %lld; nothing added",
                      static_cast<long long>(format));
            break;
    }
}

void CCAnimationCache::addAnimationsWithFile(const std::string& plist) {
    // An empty path from fullPathForFilename counts as unreadable, and no read is tried.
    const std::string path = CCFileUtils::sharedFileUtils()->fullPathForFilename(plist);
    std::optional<PlistValue> list;
    if (!path.empty()) list = readPropertyListFile(path);
    // A file whose top level is not a dictionary is refused just like one that cannot be read.
    if (!list || !list->isDictionary()) {
        systemLog("CCAnimationCache: the animation list %s could not be read; nothing added", plist.c_str());
        return;
    }
    addAnimationsWithDictionary(*list->dictValue());
}
