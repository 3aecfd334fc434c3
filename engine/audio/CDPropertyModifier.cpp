/*
 * Moves one float property of a target from a start value to an end value as a progress value t
 * runs from 0 to 1. CDFloatInterpolator turns t into a value on a linear, S-shaped or exponential
 * curve. CDPropertyModifier owns an interpolator made from the same type and values in init, and
 * its start and end setters write to both copies so they stay in step. On each modify call it
 * passes the result to the subclass's _setTargetProperty. Each subclass casts the target to its
 * own audio class and sets that class's gain, pan, pitch or volume.
 */
#include "engine/audio/CDPropertyModifier.h"

#include <cmath>

#include "engine/audio/CDLongAudioSource.h"
#include "engine/audio/CDSoundEngine.h"
#include "engine/audio/CDSoundSource.h"

bool CDFloatInterpolator::init(int type, float startVal, float endVal) {
    interpolationType_ = type;
    start_ = startVal;
    end_ = endVal;
    return true;
}

// The t >= 1 test comes before the switch, so every curve, including an unknown type, lands
// exactly on end_ once t reaches 1.
float CDFloatInterpolator::interpolate(float t) const {
    if (t >= 1.0f || std::isnan(t)) return end_;
    switch (interpolationType_) {
        case kIT_Linear:
            return start_ + (end_ - start_) * t;
        case kIT_SCurve: {
            const float squared = t * t;
            // The factor is t² · (3 − 2t), worked in double. At t = 0.5 it is 0.25 · 2 = 0.5, the
            // midpoint, and the curve is flat at both ends.
            const float v = static_cast<float>(static_cast<double>(squared) * (3.0 - 2.0 * static_cast<double>(t)));
            return start_ + v * (end_ - start_);
        }
        case kIT_Exponential:
            if (end_ > start_) {
                // Without this early return, t = 0 would give 2^-10 − 0.001 ≈ −0.00002 and fall
                // slightly off start_.
                if (t == 0.0f) return start_;
                // For t = 0.5: 2^-5 − 0.001 = 0.03025, so a rise from 0 to 1 is still near its
                // start halfway through.
                const float v = std::pow(2.0f, 10.0f * (t - 1.0f)) - 0.001f;
                return start_ + v * (end_ - start_);
            } else {
                // A falling curve moves fast first. For t = 0.5: 1 − 2^-5 = 0.96875, so a fall
                // from 1 to 0 is almost done halfway through.
                const float v = 1.0f - std::pow(2.0f, -10.0f * t);
                return start_ + (end_ - start_) * v;
            }
        // An unknown type gives 0.0 for any t below 1, whatever start and end are.
        default:
            return 0.0f;
    }
}

bool CDPropertyModifier::init(Object* target, int interpolationType, float startVal, float endVal) {
    target_ = target;
    startValue_ = startVal;
    endValue_ = endVal;
    // The interpolator gets the same type and values, so it must be rebuilt or updated through the
    // setters below whenever they change.
    interpolator_ = newObject<CDFloatInterpolator>(
        [&](CDFloatInterpolator* i) { return i->init(interpolationType, startVal, endVal); });
    stopTargetWhenComplete_ = false;
    return true;
}

void CDPropertyModifier::modify(float t) {
    // A NaN t fails this test and takes the end branch, so it sets the end value and may stop the
    // target.
    if (t < 1.0f) {
        _setTargetProperty(interpolator_->interpolate(t));
        return;
    }
    _setTargetProperty(endValue_);
    // The target is stopped only on a call with t of 1 or more, and only when
    // stopTargetWhenComplete is set; init clears that flag.
    if (stopTargetWhenComplete_) _stopTarget();
}

void CDPropertyModifier::setStartValue(float value) {
    startValue_ = value;
    interpolator_->setStart(value);
}

void CDPropertyModifier::setEndValue(float value) {
    endValue_ = value;
    interpolator_->setEnd(value);
}

int CDPropertyModifier::interpolationType() const { return interpolator_->interpolationType(); }

void CDPropertyModifier::setInterpolationType(int type) { interpolator_->setInterpolationType(type); }

// The modifiers: each reaches its target through the target's own class and
// leaves a target of another kind alone.

#define CD_TARGET(Type) auto* object = dynamic_cast<Type*>(target())

// CD_TARGET leaves object null when the target is of another class, so the setter does nothing and
// the getter answers 0.0.
void CDSoundEngineFader::_setTargetProperty(float value) {
    if (CD_TARGET(CDSoundEngine)) object->setMasterGain(value);
}
float CDSoundEngineFader::_getTargetProperty() {
    CD_TARGET(CDSoundEngine);
    return object ? object->masterGain() : 0.0f;
}
void CDSoundEngineFader::_stopTarget() {
    if (CD_TARGET(CDSoundEngine)) object->stopAllSounds();
}
const char* CDSoundEngineFader::_allowableType() const { return "CDSoundEngine"; }

void CDSoundSourceFader::_setTargetProperty(float value) {
    if (CD_TARGET(CDSoundSource)) object->setGain(value);
}
float CDSoundSourceFader::_getTargetProperty() {
    CD_TARGET(CDSoundSource);
    return object ? object->gain() : 0.0f;
}
void CDSoundSourceFader::_stopTarget() {
    if (CD_TARGET(CDSoundSource)) object->stop();
}
const char* CDSoundSourceFader::_allowableType() const { return "CDSoundSource"; }

void CDSoundSourcePanner::_setTargetProperty(float value) {
    if (CD_TARGET(CDSoundSource)) object->setPan(value);
}
float CDSoundSourcePanner::_getTargetProperty() {
    CD_TARGET(CDSoundSource);
    return object ? object->pan() : 0.0f;
}
void CDSoundSourcePanner::_stopTarget() {
    if (CD_TARGET(CDSoundSource)) object->stop();
}
const char* CDSoundSourcePanner::_allowableType() const { return "CDSoundSource"; }

void CDSoundSourcePitchBender::_setTargetProperty(float value) {
    if (CD_TARGET(CDSoundSource)) object->setPitch(value);
}
float CDSoundSourcePitchBender::_getTargetProperty() {
    CD_TARGET(CDSoundSource);
    return object ? object->pitch() : 0.0f;
}
void CDSoundSourcePitchBender::_stopTarget() {
    if (CD_TARGET(CDSoundSource)) object->stop();
}
const char* CDSoundSourcePitchBender::_allowableType() const { return "CDSoundSource"; }

void CDLongAudioSourceFader::_setTargetProperty(float value) {
    if (CD_TARGET(CDLongAudioSource)) object->setVolume(value);
}
float CDLongAudioSourceFader::_getTargetProperty() {
    CD_TARGET(CDLongAudioSource);
    return object ? object->volume() : 0.0f;
}
void CDLongAudioSourceFader::_stopTarget() {
    // The channel is paused rather than stopped, so a faded-out long audio source can be resumed
    // where it was.
    if (CD_TARGET(CDLongAudioSource)) object->pause();
}
const char* CDLongAudioSourceFader::_allowableType() const { return "CDLongAudioSource"; }

#undef CD_TARGET
