#pragma once
// The cross-promotion panel of the title screen: six buttons in a column at one
// edge of the screen, five of the maker's other apps drawn at random and "more
// games", each on a plate. Every 10 s it folds its buttons onto one another and
// slides 15 % of the window width past its edge, or slides back and unfolds.

#include <array>

#include "engine/core/CCLayer.h"
#include "game/services/CrossPromotion.h"

class CCMenu;
class CCSprite;
class ZoomButton;

class adLayer : public CCLayer {
public:
    static adLayer* node();
    ~adLayer() override;
    const char* className() const override { return "adLayer"; }
    bool init() override;

    // Builds the panel at the left (true) or right edge and starts its clock.
    void start(bool left);
    void showAD();
    void clockIt(ccTime dt);
    // Unfolds the folded buttons, or hides the plates and folds the buttons.
    void zoomInOut();
    // Shows the plate of every unfolded button.
    void showAdBg();
    // Opens the store page of the tapped button's app, or the maker's page.
    void actionAd(Object* sender);

    bool isLeft() const { return bLeft_; }
    ZoomButton* item(int slot) const { return adItems_[static_cast<std::size_t>(slot)]; }
    CCSprite* plate(int slot) const { return adbg_[static_cast<std::size_t>(slot)]; }

private:
    bool bLeft_ = false;
    // The menus and the layer's children keep these.
    std::array<ZoomButton*, kPromotionSlots> adItems_{};
    std::array<CCSprite*, kPromotionSlots> adbg_{};
    std::array<CGPoint, kPromotionSlots> adItemPos_{};
};
