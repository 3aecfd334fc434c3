/*
 * Reads the window size from the director and picks font sizes by whether the device is a tablet.
 */
#include "game/screens/kit/ScreenMetrics.h"

#include "engine/core/CCDirector.h"
#include "game/save/GameDevice.h"

CGSize screenSize() { return CCDirector::sharedDirector()->winSize(); }

int bigFontSize() { return isTabletDevice() ? 28 : 14; }

int smallFontSize() { return isTabletDevice() ? 12 : 8; }
