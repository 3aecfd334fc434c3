/*
 * Places menus and buttons by fractions of the director's window. plateButton fits its font to the
 * plate image. menuOf gathers the non-null items into one menu centred on a point; the column, row
 * and single-button menus differ only in how they align those items. cornerPoint turns per-axis
 * insets into an item centre, measured from the right edge for BottomRight.
 */
#include "game/screens/kit/ScreenLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CCArray.h"
#include "engine/nodes/CCMenu.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "game/screens/kit/ScreenMetrics.h"
#include "game/screens/kit/ZoomButton.h"

namespace {

// A label's letters, capitals and descenders, take about one em of its size;
// the plate's rim and the air above and below them take the rest.
constexpr double kTextOfPlateHeight = 0.66;

// Takes the plate texture's height times 0.66, floored and capped at the big font size: a 40-point
// plate gives 26, so a tablet's 28 drops to 26 while a phone's 14 stays. A texture that fails to
// load keeps the big size.
int plateFontSize(const std::string& plate) {
    const CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(plate);
    if (!texture) return bigFontSize();
    return std::min(bigFontSize(), static_cast<int>(std::floor(texture->contentSize().height * kTextOfPlateHeight)));
}

CCMenu* menuOf(const std::vector<CCMenuItem*>& items, CGPoint centre) {
    CCArray* present = CCArray::array();
    for (CCMenuItem* item : items)
        if (item) present->addObject(item);
    // A list with only null items yields no menu rather than an empty one.
    if (present->count() == 0) return nullptr;
    CCMenu* menu = CCMenu::menuWithArray(present);
    if (menu) menu->setPosition(centre);
    return menu;
}

// How far the item's centre stands from the edge the inset is measured from.
double centreFromEdge(CornerInset inset, double screen, double item) {
    // With toSide the inset reaches the item's near edge, so half the item is added: 0.05 of a
    // 480-point width with a 60-point item puts the centre at 24 + 30 = 54.
    return inset.toCentre ? inset.ofScreen * screen : inset.ofScreen * screen + item / 2;
}

}  // namespace

CGPoint screenPoint(double ofWidth, double ofHeight) {
    const CGSize screen = screenSize();
    return {ofWidth * screen.width, ofHeight * screen.height};
}

ZoomButton* plateButton(const std::string& plate, const std::string& text, Object* target,
                        Selector<Object*> selector) {
    return ZoomButton::itemFromNormalImage(plate, text, plateFontSize(plate), target, selector);
}

CCMenu* columnMenu(const std::vector<CCMenuItem*>& items, double gap, CGPoint centre) {
    CCMenu* menu = menuOf(items, centre);
    if (menu) menu->alignItemsVerticallyWithPadding(static_cast<float>(gap));
    return menu;
}

CCMenu* rowMenu(const std::vector<CCMenuItem*>& items, double gap, CGPoint centre) {
    CCMenu* menu = menuOf(items, centre);
    if (menu) menu->alignItemsHorizontallyWithPadding(static_cast<float>(gap));
    return menu;
}

CCMenu* buttonMenu(CCMenuItem* button, CGPoint centre) { return menuOf({button}, centre); }

CGPoint cornerPoint(ScreenCorner corner, CGSize item, CornerInset across, CornerInset up) {
    const CGSize screen = screenSize();
    double x = centreFromEdge(across, screen.width, item.width);
    if (corner == ScreenCorner::BottomRight)
        x = across.toCentre ? screen.width - across.ofScreen * screen.width
                            : screen.width - across.ofScreen * screen.width - item.width / 2;
    return {x, centreFromEdge(up, screen.height, item.height)};
}

CCMenu* cornerMenu(CCMenuItem* button, ScreenCorner corner, CornerInset across, CornerInset up) {
    if (!button) return nullptr;
    return buttonMenu(button, cornerPoint(corner, button->contentSize(), across, up));
}
