#pragma once
// A set of audio objects muted and enabled together. A member added later takes
// the group's current mute and enabled values.

#include <vector>

#include "engine/audio/CDAudioTypes.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Ref.h"

class CDAudioInterruptTargetGroup : public Object, public CDAudioInterruptProtocol {
public:
    bool init() override;
    const char* className() const override { return "CDAudioInterruptTargetGroup"; }

    // Members are runtime objects that adopt the protocol; the group retains them.
    template <class T>
    void addAudioInterruptTarget(T* target) {
        addMember(target, target);
    }
    template <class T>
    void removeAudioInterruptTarget(T* target) {
        removeMember(target);
    }

    bool mute() const override { return mute_; }
    void setMute(bool mute) override;
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabled) override;

private:
    struct Member {
        Ref<Object> object;
        CDAudioInterruptProtocol* target;
    };
    void addMember(Object* object, CDAudioInterruptProtocol* target);
    void removeMember(const Object* object);

    std::vector<Member> members_;
    bool mute_ = false;
    bool enabled_ = true;
};
