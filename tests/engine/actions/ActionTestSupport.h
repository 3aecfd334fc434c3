#pragma once
// Helpers shared by the action tests: a node with colour, an interval action
// that records what it is sent, and a driver that steps an action by hand.

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/CCAction.h"
#include "engine/core/CCNodeRGBA.h"
#include "platform/foundation/Ref.h"

using CallLog = std::vector<std::string>;

inline Ref<CCNodeRGBA> makeNode() { return newObject<CCNodeRGBA>(); }

// An interval action that logs "name start", "name update <t>" and "name stop".
class RecordingAction : public CCActionInterval {
public:
    static RecordingAction* make(const std::string& name, ccTime duration, CallLog* log) {
        RecordingAction* action = createAutoreleased<RecordingAction>(
            [&](RecordingAction* made) { return made->initWithDuration(duration); });
        action->name = name;
        action->log = log;
        return action;
    }

    const char* className() const override { return "RecordingAction"; }
    RecordingAction* copy() const override {
        Ref<RecordingAction> copy =
            newObject<RecordingAction>([&](RecordingAction* made) { return made->initWithDuration(duration()); });
        copy->name = name + "'";
        copy->log = log;
        return copy.detach();
    }
    RecordingAction* reverse() const override { return autoreleased(copy()); }
    void startWithTarget(Object* target) override {
        record("start");
        CCActionInterval::startWithTarget(target);
    }
    void update(ccTime t) override {
        char value[32];
        std::snprintf(value, sizeof value, "update %.4g", t);
        record(value);
        updates.push_back(t);
    }
    void stop() override {
        record("stop");
        CCActionInterval::stop();
    }

    std::string name;
    CallLog* log = nullptr;
    std::vector<ccTime> updates;

private:
    void record(const std::string& what) {
        if (log) log->push_back(name + " " + what);
    }
};

// Starts the action on the target, then steps it once per delta.
inline void runSteps(CCAction* action, Object* target, std::initializer_list<ccTime> deltas) {
    action->startWithTarget(target);
    for (ccTime dt : deltas) action->step(dt);
}
