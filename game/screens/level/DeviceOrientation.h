#pragma once
// The interface orientation of the status bar: the game runs in landscape,
// 3 (home button on the right) unless set; 4 (home button on the left) turns
// the device's tilt around.

inline constexpr int kInterfaceOrientationLandscapeRight = 3;
inline constexpr int kInterfaceOrientationLandscapeLeft = 4;

int statusBarOrientation();
void setStatusBarOrientation(int orientation);
