#pragma once
// The player's back key (Escape on the desktop). Each screen answers it as
// its own back, resume or pause button would.

#include <functional>

class CCScene;

class BackKeyScreen {
public:
    virtual ~BackKeyScreen() = default;
    // Does what the screen's way back does; false when the screen has nothing
    // to go back to.
    virtual bool actionBack() = 0;
};

// Answers the back key on the running scene: an alert that shows goes away
// unanswered; during a change of scene nothing happens; otherwise the topmost
// screen goes back, and where no screen answers the fallback does (a level
// without an overlay pauses). False only when nothing answers (the title).
bool pressBackOnRunningScene();

// What answers the back key in a scene where no screen does; it returns
// false when the scene holds nothing it answers for. Set once at start-up.
void setBackKeyFallback(std::function<bool(CCScene* scene)> fallback);
