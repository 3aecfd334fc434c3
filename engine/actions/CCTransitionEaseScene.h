#pragma once
// CCTransitionEaseScene: transitions that let subclasses wrap their main
// action in an ease before it runs.

class CCActionInterval;

class CCTransitionEaseScene {
public:
    virtual ~CCTransitionEaseScene() = default;
    // The action to run in place of the given one.
    virtual CCActionInterval* easeActionWithAction(CCActionInterval* action) = 0;
};
