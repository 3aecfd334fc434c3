#pragma once
// How every screen leaves: the running scene is replaced by the new one through
// a black fade of 1.2 seconds.

class CCScene;

inline constexpr double kSceneFadeSeconds = 1.2;

// Fades to the scene; nothing happens when there is no scene to show.
void fadeToScene(CCScene* scene);
