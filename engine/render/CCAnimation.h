#pragma once
// Frame animations: CCAnimationFrame is one sprite frame shown for a number of
// delay units, optionally carrying a dictionary that is announced when the
// frame is shown; CCAnimation is the ordered list of such frames with the
// length of one delay unit in seconds, a loop count and whether the sprite's
// original frame comes back at the end. CCAnimate plays them on a sprite.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Ref.h"

class CCSpriteFrame;
class CCTexture2D;
class PlistDictionary;

class CCAnimationFrame : public Object {
public:
    // The user info is shared, never changed: a frame that wants other info
    // gets a new dictionary.
    using UserInfo = std::shared_ptr<const PlistDictionary>;

    CCAnimationFrame();  // out of line: the sprite frame's class is only declared here
    ~CCAnimationFrame() override;
    const char* className() const override { return "CCAnimationFrame"; }
    // "<CCAnimationFrame = 0x.. | SpriteFrame = 0x.., delayUnits = 1.00 >"
    std::string description() const override;

    bool initWithSpriteFrame(CCSpriteFrame* spriteFrame, float delayUnits, UserInfo userInfo);
    // A new frame (owned by the caller) with a copy of the sprite frame and of
    // the user info, and the same delay units.
    virtual CCAnimationFrame* copy() const;

    CCSpriteFrame* spriteFrame() const { return spriteFrame_.get(); }
    void setSpriteFrame(CCSpriteFrame* spriteFrame);
    float delayUnits() const { return delayUnits_; }
    void setDelayUnits(float delayUnits) { delayUnits_ = delayUnits; }
    const UserInfo& userInfo() const { return userInfo_; }
    void setUserInfo(UserInfo userInfo) { userInfo_ = std::move(userInfo); }

private:
    Ref<CCSpriteFrame> spriteFrame_;
    UserInfo userInfo_;
    float delayUnits_ = 0;
};

using CCAnimationFrameList = std::vector<Ref<CCAnimationFrame>>;
using CCSpriteFrameList = std::vector<Ref<CCSpriteFrame>>;

class CCAnimation : public Object {
public:
    static CCAnimation* animation();
    static CCAnimation* animationWithSpriteFrames(const CCSpriteFrameList& frames);
    static CCAnimation* animationWithSpriteFrames(const CCSpriteFrameList& frames, float delay);
    static CCAnimation* animationWithAnimationFrames(const CCAnimationFrameList& frames, float delayPerUnit,
                                                     uint64_t loops);

    CCAnimation();
    ~CCAnimation() override;
    const char* className() const override { return "CCAnimation"; }
    // "<CCAnimation = 0x.. | frames=3, totalDelayUnits=3.000000, delayPerUnit=0.100000, loops=1>"
    std::string description() const override;

    // No frames, no delay.
    bool init() override;
    bool initWithSpriteFrames(const CCSpriteFrameList& frames);
    // Each sprite frame lasts one delay unit of `delay` seconds; one loop.
    bool initWithSpriteFrames(const CCSpriteFrameList& frames, float delay);
    // The frame objects are shared with the caller's list, not copied.
    bool initWithAnimationFrames(const CCAnimationFrameList& frames, float delayPerUnit, uint64_t loops);
    // A new animation (owned by the caller) sharing the frame objects.
    virtual CCAnimation* copy() const;

    // Seconds of one loop: total delay units × delay per unit.
    float duration() const;

    // Each appends a frame of one delay unit.
    void addSpriteFrame(CCSpriteFrame* frame);
    // The image's whole texture; nothing (and a log line) when it does not load.
    void addSpriteFrameWithFilename(const std::string& filename);
    // The rectangle is in points.
    void addSpriteFrameWithTexture(CCTexture2D* texture, CGRect rect);

    // Older names.
    [[deprecated("use animationWithSpriteFrames")]]
    static CCAnimation* animationWithFrames(const CCSpriteFrameList& frames) {
        return animationWithSpriteFrames(frames);
    }
    [[deprecated("use animationWithSpriteFrames")]]
    static CCAnimation* animationWithFrames(const CCSpriteFrameList& frames, float delay) {
        return animationWithSpriteFrames(frames, delay);
    }
    [[deprecated("use initWithSpriteFrames")]]
    bool initWithFrames(const CCSpriteFrameList& frames) {
        return initWithSpriteFrames(frames);
    }
    [[deprecated("use initWithSpriteFrames")]]
    bool initWithFrames(const CCSpriteFrameList& frames, float delay) {
        return initWithSpriteFrames(frames, delay);
    }
    [[deprecated("use addSpriteFrame")]]
    void addFrame(CCSpriteFrame* frame) { addSpriteFrame(frame); }
    [[deprecated("use addSpriteFrameWithFilename")]]
    void addFrameWithFilename(const std::string& filename) {
        addSpriteFrameWithFilename(filename);
    }
    [[deprecated("use addSpriteFrameWithTexture")]]
    void addFrameWithTexture(CCTexture2D* texture, CGRect rect) {
        addSpriteFrameWithTexture(texture, rect);
    }

    const CCAnimationFrameList& frames() const { return frames_; }
    // Replaces the list; the total of delay units stays as it was.
    void setFrames(CCAnimationFrameList frames) { frames_ = std::move(frames); }
    float totalDelayUnits() const { return totalDelayUnits_; }
    float delayPerUnit() const { return delayPerUnit_; }
    void setDelayPerUnit(float delayPerUnit) { delayPerUnit_ = delayPerUnit; }
    bool restoreOriginalFrame() const { return restoreOriginalFrame_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    uint64_t loops() const { return loops_; }
    void setLoops(uint64_t loops) { loops_ = loops; }

private:
    uint64_t loops_ = 0;
    float delayPerUnit_ = 0;
    float totalDelayUnits_ = 0;
    CCAnimationFrameList frames_;
    bool restoreOriginalFrame_ = false;
};
