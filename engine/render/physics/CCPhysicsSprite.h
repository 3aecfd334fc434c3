#pragma once
// A sprite whose position and rotation are those of a physics body, in points
// = metres x the points-per-metre ratio. Without a body, or with a ratio of 0,
// it behaves as a plain sprite.

#include "engine/render/CCSprite.h"

class b2Body;

class CCPhysicsSprite : public CCSprite {
public:
    CCPhysicsSprite() { transformFromNode_ = false; }
    const char* className() const override { return "CCPhysicsSprite"; }

    CGPoint position() const override;
    void setPosition(CGPoint position) override;
    float rotation() const override;
    void setRotation(float degrees) override;
    CGAffineTransform nodeToParentTransform() override;
    // A batched physics sprite rewrites its quad every frame.
    bool dirty() const override;

    bool ignoreBodyRotation() const { return ignoreBodyRotation_; }
    void setIgnoreBodyRotation(bool ignore) { ignoreBodyRotation_ = ignore; }
    ::b2Body* b2Body() const { return body_; }
    void setB2Body(::b2Body* body) { body_ = body; }
    float PTMRatio() const { return ptmRatio_; }
    void setPTMRatio(float ratio) { ptmRatio_ = ratio; }

private:
    bool followsBody() const { return body_ && ptmRatio_ != 0; }

    bool ignoreBodyRotation_ = false;
    ::b2Body* body_ = nullptr;  // not owned
    float ptmRatio_ = 0;
};
