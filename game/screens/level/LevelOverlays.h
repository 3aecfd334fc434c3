#pragma once
// The two screens that open over a running level, as the level's HUD knows
// them: node classes that the game's screens register by name, which the HUD
// makes (registered factories answer initialised objects) and adds over
// itself. The pause screen also takes the level layer it resumes.

class CCLayer;

inline constexpr const char* kPauseScreenClassName = "PauseLayer";
inline constexpr const char* kLevelEndScreenClassName = "PassLevelLayer";

class LevelPauseScreen {
public:
    virtual ~LevelPauseScreen() = default;
    // The level layer (not retained) the screen resumes.
    virtual void setMainlayer(CCLayer* level) = 0;
};
