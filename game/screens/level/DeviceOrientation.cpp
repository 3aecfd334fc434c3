/*
 * Keeps the status-bar orientation in one file-level integer, landscape right until set.
 */
#include "game/screens/level/DeviceOrientation.h"

namespace {

int orientation = kInterfaceOrientationLandscapeRight;

}  // namespace

int statusBarOrientation() { return orientation; }

void setStatusBarOrientation(int value) { orientation = value; }
