#pragma once
// Ties the level to the screens around it, once at start-up before a level
// can open: the level's ways out make the title, the level list and the
// garage, and the back key pauses a level that no screen covers.

void connectLevelToScreens();
