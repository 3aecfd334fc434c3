#pragma once
// CCTransitionScene: a scene that the director runs between the outgoing scene
// and the incoming one. It draws both, animates them (or an overlay) for its
// duration, and then hands the incoming scene to the director. It delivers
// the two scenes' enter and exit calls itself (the director sends them none
// while a transition is involved) and keeps touches from being dispatched
// while it runs.
//
// Subclasses animate in onEnter and call finish() when they are done.

#include "engine/core/CCScene.h"
#include "engine/core/CCTransitionRole.h"
#include "platform/foundation/Ref.h"

class CCTransitionScene : public CCScene, public CCTransitionRole {
public:
    static CCTransitionScene* transitionWithDuration(ccTime duration, CCScene* scene);

    // The outgoing scene is the director's running scene at this moment.
    virtual bool initWithDuration(ccTime duration, CCScene* scene);
    const char* className() const override { return "CCTransitionScene"; }

    // Whether the incoming scene draws over the outgoing one (it does here).
    virtual void sceneOrder();
    // Draws both scenes; the transition's own children (overlays) follow.
    void draw() override;
    // Resets both scenes and schedules the hand-over for a later tick.
    void finish();
    // The hand-over: the director replaces this transition with the incoming scene.
    void setNewScene(ccTime dt);
    // The incoming scene visible, the outgoing one hidden.
    void hideOutShowIn();
    void onEnter() override;
    void onExit() override;
    // Cleans up the outgoing scene too when the director asked for it at the hand-over.
    void cleanup() override;

    CCScene* inScene() const { return inScene_.get(); }
    CCScene* outScene() const { return outScene_.get(); }
    ccTime duration() const { return duration_; }

protected:
    Ref<CCScene> inScene_;
    Ref<CCScene> outScene_;
    ccTime duration_ = 0;
    bool inSceneOnTop_ = false;
    bool sendCleanupToScene_ = false;
};
