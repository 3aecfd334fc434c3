#pragma once
// Registers the screens that the level's HUD finds by name: the pause screen
// "PauseLayer" and the level-end screen "PassLevelLayer". The application
// calls it once at start-up, before a level can open.

void registerScreenClasses();
