#pragma once
// The role of a scene that carries the change from one scene to another (the
// scene transitions, built above the core). The director sends a transition's
// outgoing and incoming scenes no enter or exit calls of its own: the
// transition delivers them itself.

class CCScene;

class CCTransitionRole {
public:
    virtual ~CCTransitionRole() = default;
};

// Whether the scene takes the transition role; false for none.
bool isTransitionScene(const CCScene* scene);
