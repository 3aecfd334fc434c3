/*
 * Runs a property modifier as an interval action. Each update steps the modifier to the action's
 * progress, and the action removes itself when something else has changed the property since its
 * last step. The fade helpers build a fader on the sound engine, on one sound source or on the
 * left music channel, starting from its current value. They then schedule the fader on that target
 * through the director's action manager.
 */
#include "engine/audio/CDXPropertyModifierAction.h"

#include "engine/audio/CDAudioManager.h"
#include "engine/audio/CDLongAudioSource.h"
#include "engine/audio/CDPropertyModifier.h"
#include "engine/audio/CDSoundEngine.h"
#include "engine/audio/CDSoundSource.h"
#include "engine/core/CCActionManager.h"
#include "engine/core/CCDirector.h"

namespace {

template <class Modifier>
void startFade(Object* target, float startValue, ccTime duration, float finalVolume, int curveType, bool shouldStop) {
    // A null target schedules nothing.
    if (!target) return;
    Ref<Modifier> modifier =
        newObject<Modifier>([&](Modifier* m) { return m->init(target, curveType, startValue, finalVolume); });
    modifier->setStopTargetWhenComplete(shouldStop);
    CDXPropertyModifierAction* action = CDXPropertyModifierAction::actionWithDuration(duration, modifier);
    CCDirector::sharedDirector()->actionManager()->addAction(action, target, false);
}

}  // namespace

CDXPropertyModifierAction* CDXPropertyModifierAction::actionWithDuration(ccTime duration, CDPropertyModifier* modifier) {
    return createAutoreleased<CDXPropertyModifierAction>(
        [&](CDXPropertyModifierAction* a) { return a->initWithDuration(duration, modifier); });
}

bool CDXPropertyModifierAction::initWithDuration(ccTime duration, CDPropertyModifier* modifier) {
    if (!CCActionInterval::initWithDuration(duration)) return false;
    modifier_ = modifier;
    return true;
}

CDXPropertyModifierAction::~CDXPropertyModifierAction() = default;

CDPropertyModifier* CDXPropertyModifierAction::modifier() const { return modifier_.get(); }

void CDXPropertyModifierAction::startWithTarget(Object* target) {
    CCActionInterval::startWithTarget(target);
    // The value at start is the baseline for update's check; without it the first update would
    // compare against 0 and cancel every fade whose property isn't exactly 0.
    lastSetValue_ = modifier_->_getTargetProperty();
}

void CDXPropertyModifierAction::update(ccTime t) {
    // Exact comparison works because lastSetValue_ is read back from the property after each step;
    // if other code sets the volume to 0.3 mid-fade, the next frame sees the mismatch and the fade
    // ends.
    if (modifier_->_getTargetProperty() != lastSetValue_) {
        CCDirector::sharedDirector()->actionManager()->removeAction(this);
        return;
    }
    // t is the progress the action manager passes in, running from 0 to 1 over the duration.
    modifier_->modify(static_cast<float>(t));
    lastSetValue_ = modifier_->_getTargetProperty();
}

CDXPropertyModifierAction* CDXPropertyModifierAction::copy() const {
    Ref<CDXPropertyModifierAction> made = newObject<CDXPropertyModifierAction>(
        [&](CDXPropertyModifierAction* a) { return a->initWithDuration(duration(), modifier_.get()); });
    return made.detach();
}

void CDXPropertyModifierAction::fadeSoundEffects(ccTime duration, float finalVolume, int curveType, bool shouldStop) {
    CDSoundEngine* engine = CDAudioManager::sharedManager()->soundEngine();
    // The fade starts from the engine's current master gain.
    startFade<CDSoundEngineFader>(engine, engine->masterGain(), duration, finalVolume, curveType, shouldStop);
}

void CDXPropertyModifierAction::fadeSoundEffect(ccTime duration, float finalVolume, int curveType, bool shouldStop,
                                                CDSoundSource* effect) {
    if (!effect) return;
    startFade<CDSoundSourceFader>(effect, effect->gain(), duration, finalVolume, curveType, shouldStop);
}

void CDXPropertyModifierAction::fadeBackgroundMusic(ccTime duration, float finalVolume, int curveType, bool shouldStop) {
    CDLongAudioSource* music = CDAudioManager::sharedManager()->audioSourceForChannel(kASC_Left);
    startFade<CDLongAudioSourceFader>(music, music->volume(), duration, finalVolume, curveType, shouldStop);
}
