#pragma once
// The player's back key (Escape on the desktop). Each screen answers it as
// its own back, resume or pause button would.

class BackKeyScreen {
public:
    virtual ~BackKeyScreen() = default;
    // Does what the screen's way back does; false when the screen has nothing
    // to go back to.
    virtual bool actionBack() = 0;
};

// Answers the back key on the running scene: an alert that shows goes away
// unanswered; during a change of scene nothing happens; otherwise the topmost
// screen goes back, and a level without an overlay pauses. False only when
// the screen shown has nothing to go back to (the title).
bool pressBackOnRunningScene();
