/*
 * Keeps a list of retained members and passes each mute or enabled change on to every one. A new
 * member is first given the group's current values.
 */
#include "engine/audio/CDAudioInterruptTargetGroup.h"

bool CDAudioInterruptTargetGroup::init() {
    members_.reserve(32);
    mute_ = false;
    enabled_ = true;
    return true;
}

void CDAudioInterruptTargetGroup::addMember(Object* object, CDAudioInterruptProtocol* target) {
    // A null object adds nothing.
    if (!object) return;
    target->setMute(mute_);
    target->setEnabled(enabled_);
    members_.push_back({Ref<Object>(object), target});
}

void CDAudioInterruptTargetGroup::removeMember(const Object* object) {
    // Every entry for the object is removed, so one that was added twice goes all at once.
    std::erase_if(members_, [object](const Member& m) { return m.object.get() == object; });
}

void CDAudioInterruptTargetGroup::setMute(bool mute) {
    // An unchanged value is not passed on to the members.
    if (mute == mute_) return;
    mute_ = mute;
    for (const Member& member : members_) member.target->setMute(mute);
}

void CDAudioInterruptTargetGroup::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    for (const Member& member : members_) member.target->setEnabled(enabled);
}
