#pragma once
// CCActionTween: drives a float property of the target, named by a key (see
// CCFloatProperties.h), from one value to another.

#include <string>

#include "engine/core/CCAction.h"

class CCActionTween : public CCActionInterval {
public:
    static CCActionTween* actionWithDuration(ccTime duration, const std::string& key, float from, float to);
    bool initWithDuration(ccTime duration, const std::string& key, float from, float to);
    const char* className() const override { return "CCActionTween"; }
    CCActionTween* copy() const override;
    void startWithTarget(Object* target) override;
    // Raises NSUnknownKeyException when the target has no such property.
    void update(ccTime t) override;
    // From and to swapped.
    CCActionTween* reverse() const override;

private:
    std::string key_;
    float from_ = 0, to_ = 0, delta_ = 0;
};
