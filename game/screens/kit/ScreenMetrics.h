#pragma once
// What every screen lays itself out by: the window's size in points, the one
// font of the game's texts with its two sizes, and the colour of menu texts.

#include "engine/core/ccTypes.h"
#include "platform/foundation/Geometry.h"

inline constexpr const char* kScreenFontName = "Moire";
inline constexpr ccColor3B kMenuFontColor = {198, 41, 0};

// The director's window size, in points.
CGSize screenSize();
// The font sizes of headings and prices, and of small print: larger on a tablet.
int bigFontSize();
int smallFontSize();
