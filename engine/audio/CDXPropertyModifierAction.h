#pragma once
// An interval action that drives a property modifier once per frame through
// the director's action manager, and the ready-made fades built on it: of the
// effects volume, of one effect's gain, and of the background music's volume.

#include "engine/core/CCAction.h"
#include "platform/foundation/Ref.h"

class CDPropertyModifier;
class CDSoundSource;

class CDXPropertyModifierAction : public CCActionInterval {
public:
    static CDXPropertyModifierAction* actionWithDuration(ccTime duration, CDPropertyModifier* modifier);
    bool initWithDuration(ccTime duration, CDPropertyModifier* modifier);
    ~CDXPropertyModifierAction() override;
    const char* className() const override { return "CDXPropertyModifierAction"; }

    void startWithTarget(Object* target) override;
    // Steps the modifier; when the property changed since the last step (someone
    // else set it), the action removes itself and leaves the property alone.
    void update(ccTime t) override;
    // A new action of the same duration driving the same modifier.
    CDXPropertyModifierAction* copy() const override;

    CDPropertyModifier* modifier() const;

    // Fades from the current value to the final volume along the curve; with
    // shouldStop the target is stopped (the music channel paused) at the end.
    static void fadeSoundEffects(ccTime duration, float finalVolume, int curveType, bool shouldStop);
    static void fadeSoundEffect(ccTime duration, float finalVolume, int curveType, bool shouldStop,
                                CDSoundSource* effect);
    static void fadeBackgroundMusic(ccTime duration, float finalVolume, int curveType, bool shouldStop);

private:
    Ref<CDPropertyModifier> modifier_;
    float lastSetValue_ = 0.0f;
};
