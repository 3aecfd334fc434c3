/*
 * Overrides a sprite's position, rotation and transform to read from and write to the attached
 * body, scaling metres by the ratio. Position and transform need both a body and a nonzero ratio;
 * rotation needs only a body.
 */
#include "engine/render/physics/CCPhysicsSprite.h"

#include <box2d/box2d.h>

#include <cmath>

CGPoint CCPhysicsSprite::position() const {
    if (!followsBody()) return CCSprite::position();
    const b2Vec2& at = body_->GetPosition();
    return {at.x * ptmRatio_, at.y * ptmRatio_};
}

void CCPhysicsSprite::setPosition(CGPoint position) {
    if (!followsBody()) return CCSprite::setPosition(position);
    body_->SetTransform(b2Vec2(static_cast<float>(position.x / ptmRatio_), static_cast<float>(position.y / ptmRatio_)),
                        body_->GetAngle());
}

float CCPhysicsSprite::rotation() const {
    if (!body_ || ignoreBodyRotation_) return CCSprite::rotation();
    // Box2D angles are radians; this factor turns them into degrees, and setRotation's factor
    // turns degrees back.
    return body_->GetAngle() * 57.29578f;
}

void CCPhysicsSprite::setRotation(float degrees) {
    if (!body_ || ignoreBodyRotation_) return CCSprite::setRotation(degrees);
    body_->SetTransform(body_->GetPosition(), degrees * 0.01745329f);
}

CGAffineTransform CCPhysicsSprite::nodeToParentTransform() {
    if (!followsBody()) return CCSprite::nodeToParentTransform();
    const b2Vec2& at = body_->GetPosition();
    double x = at.x * ptmRatio_;
    double y = at.y * ptmRatio_;
    if (ignoreAnchorPointForPosition()) {
        x += anchorPointInPoints_.x;
        y += anchorPointInPoints_.y;
    }
    const float angle = body_->GetAngle();
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double ax = anchorPointInPoints_.x, ay = anchorPointInPoints_.y;
    // Moves the origin so the anchor lands on the body's position: with angle 0, scale 1, anchor
    // (8,8) not ignored, and body at (1,2) with ratio 32, this gives x = 24, y = 56.
    if (ax != 0 || ay != 0) {
        x += -c * ax * scaleX_ + s * ay * scaleY_;
        y += -s * ax * scaleX_ - c * ay * scaleY_;
    }
    transform_ = {c * scaleX_, s * scaleX_, -s * scaleY_, c * scaleY_, x, y};
    // Not the node's own computation: a later one must not build on it.
    transformBasisDirty_ = true;
    return transform_;
}

bool CCPhysicsSprite::dirty() const { return true; }
