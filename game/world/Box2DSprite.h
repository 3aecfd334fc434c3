#pragma once
// A sprite tied to one rigid body of the physics world. The body carries the
// sprite as its user data (see spriteOf), so the level can move each sprite to
// its body every frame and read its tag in the collision rules.
//
// The body is not owned: the world owns its bodies, and a sprite never touches
// its body when it is released. para1, para2 and para3 are spare values
// nothing reads: the goods' lost marks live in the level's goods record.

#include <cstdint>
#include <string>

#include "engine/render/CCSprite.h"

class b2Body;

class Box2DSprite : public CCSprite {
public:
    // An autoreleased physics sprite of the whole image, or nothing when the
    // image cannot be loaded.
    static Box2DSprite* spriteWithFile(const std::string& file);

    const char* className() const override { return "Box2DSprite"; }

    b2Body* body() const { return body_; }
    void setBody(b2Body* body) { body_ = body; }
    int64_t para1() const { return para1_; }
    void setPara1(int64_t value) { para1_ = value; }
    int64_t para2() const { return para2_; }
    void setPara2(int64_t value) { para2_ = value; }
    int64_t para3() const { return para3_; }
    void setPara3(int64_t value) { para3_ = value; }

private:
    b2Body* body_ = nullptr;  // owned by the world
    int64_t para1_ = 0;
    int64_t para2_ = 0;
    int64_t para3_ = 0;
};
