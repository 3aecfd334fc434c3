#pragma once
// How the screens place what they show: points as fractions of the screen,
// columns and rows of buttons in one menu, text buttons on a plate image, and
// buttons held in a corner. A screen lists its buttons and says where the
// group stands; the spacing of the items comes from here.

#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Selector.h"

class CCMenu;
class CCMenuItem;
class Object;
class ZoomButton;

// The gap between the plates of a column on the pause and level-end screens,
// as a fraction of the screen's height.
inline constexpr double kPlateGapOfHeight = 0.03;

// The point at these fractions of the screen's width and height.
CGPoint screenPoint(double ofWidth, double ofHeight);

// A text button: the plate image with the text centred in the big font size,
// or in less on a plate too slim for it (the column buttons on a phone), so
// that the letters stay on the plate.
ZoomButton* plateButton(const std::string& plate, const std::string& text, Object* target,
                        Selector<Object*> selector);

// A menu of the items stacked top to bottom (a column) or left to right (a
// row), `gap` points apart, the group centred on `centre`. Items that could
// not be made (null) are left out; with none left there is no menu.
CCMenu* columnMenu(const std::vector<CCMenuItem*>& items, double gap, CGPoint centre);
CCMenu* rowMenu(const std::vector<CCMenuItem*>& items, double gap, CGPoint centre);
// A menu of the one button centred on the point (null when there is no button).
CCMenu* buttonMenu(CCMenuItem* button, CGPoint centre);

enum class ScreenCorner { BottomLeft, BottomRight };

// How far a corner button stands from its corner, along each axis: as a
// fraction of the screen, either to the button's near side or to its centre.
struct CornerInset {
    double ofScreen = 0;
    bool toCentre = false;
};
inline CornerInset toSide(double ofScreen) { return {ofScreen, false}; }
inline CornerInset toCentre(double ofScreen) { return {ofScreen, true}; }

// The centre of an item of the size set in the corner with the insets.
CGPoint cornerPoint(ScreenCorner corner, CGSize item, CornerInset across, CornerInset up);
// A menu of the one button, standing in the corner with the insets (null
// when there is no button).
CCMenu* cornerMenu(CCMenuItem* button, ScreenCorner corner, CornerInset across, CornerInset up);
