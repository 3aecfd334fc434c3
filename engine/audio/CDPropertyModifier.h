#pragma once
// Changing one float property of an audio object along a curve, from a start
// value to an end value: the interpolator computes the curve, a modifier applies
// it to one property of one target (a subclass per kind of property).

#include "platform/foundation/Object.h"
#include "platform/foundation/Ref.h"

enum InterpolationType : int { kIT_Linear = 0, kIT_SCurve = 1, kIT_Exponential = 2 };

class CDFloatInterpolator : public Object {
public:
    bool init(int type, float startVal, float endVal);
    const char* className() const override { return "CDFloatInterpolator"; }

    // The curve's value at t; the end value from t = 1 on (and for a t that is
    // not a number); 0.0 below 1 for an unknown type.
    float interpolate(float t) const;

    int interpolationType() const { return interpolationType_; }
    void setInterpolationType(int type) { interpolationType_ = type; }
    float start() const { return start_; }
    void setStart(float start) { start_ = start; }
    float end() const { return end_; }
    void setEnd(float end) { end_ = end; }

private:
    int interpolationType_ = kIT_Linear;
    float start_ = 0.0f;
    float end_ = 0.0f;
};

class CDPropertyModifier : public Object {
public:
    bool init(Object* target, int interpolationType, float startVal, float endVal);
    const char* className() const override { return "CDPropertyModifier"; }

    // Below 1 sets the property to the curve's value; from 1 on sets the end
    // value and, when asked for, stops the target.
    void modify(float t);

    float startValue() const { return startValue_; }
    void setStartValue(float value);
    float endValue() const { return endValue_; }
    void setEndValue(float value);
    int interpolationType() const;
    void setInterpolationType(int type);
    bool stopTargetWhenComplete() const { return stopTargetWhenComplete_; }
    void setStopTargetWhenComplete(bool stop) { stopTargetWhenComplete_ = stop; }
    Object* target() const { return target_.get(); }

    virtual void _setTargetProperty(float) {}
    virtual float _getTargetProperty() { return 0.0f; }
    virtual void _stopTarget() {}
    // The class name of the target the modifier is meant for.
    virtual const char* _allowableType() const { return "NSObject"; }

private:
    Ref<CDFloatInterpolator> interpolator_;
    Ref<Object> target_;
    float startValue_ = 0.0f;
    float endValue_ = 0.0f;
    bool stopTargetWhenComplete_ = false;
};

// Modifiers of one property of one kind of target. The target must be of the
// kind _allowableType names.
#define CD_PROPERTY_MODIFIER(Name)                                          \
    class Name : public CDPropertyModifier {                               \
    public:                                                                \
        const char* className() const override { return #Name; }           \
        void _setTargetProperty(float value) override;                     \
        float _getTargetProperty() override;                               \
        void _stopTarget() override;                                       \
        const char* _allowableType() const override;                       \
    };

CD_PROPERTY_MODIFIER(CDSoundEngineFader)        // CDSoundEngine: master gain; stops all sounds
CD_PROPERTY_MODIFIER(CDSoundSourceFader)        // CDSoundSource: gain; stops the source
CD_PROPERTY_MODIFIER(CDSoundSourcePanner)       // CDSoundSource: pan; stops the source
CD_PROPERTY_MODIFIER(CDSoundSourcePitchBender)  // CDSoundSource: pitch; stops the source
CD_PROPERTY_MODIFIER(CDLongAudioSourceFader)    // CDLongAudioSource: volume; pauses the channel

#undef CD_PROPERTY_MODIFIER
