/*
 * Builds the cross-promotion column and then, on a 10 s clock, alternates between two states:
 * folded and slid partly past its edge, or slid back and unfolded. showAD places a hidden banner
 * only to measure how far from the edge the column sits, builds one button per slot with a plate
 * behind it, and remembers each button's unfolded position. clockIt moves the whole layer and
 * calls zoomInOut, which reads the first button's height to tell folded from unfolded; showAdBg
 * runs after each unfold move.
 */
#include "game/screens/AdLayer.h"

#include <vector>

#include "engine/actions/CCActionCallFunc.h"
#include "engine/actions/CCActionEase.h"
#include "engine/actions/CCActionMove.h"
#include "engine/actions/CCDelayTime.h"
#include "engine/actions/CCSequence.h"
#include "engine/nodes/CCMenu.h"
#include "engine/nodes/CCMenuItemImage.h"
#include "engine/render/CCSprite.h"
#include "game/save/GameDevice.h"
#include "game/screens/kit/ScreenLayout.h"
#include "game/screens/kit/ScreenMetrics.h"
#include "game/screens/kit/ZoomButton.h"
#include "game/services/GameManager.h"
#include "game/services/MakerLinks.h"
#include "platform/foundation/Log.h"
#include "platform/linux/services/UrlOpener.h"

namespace {

constexpr ccTime kClockSeconds = 10;
constexpr double kFoldedShift = 0.15;

// With rate 1.0 the ease-in curve is linear, so this is a plain one-second move.
CCFiniteTimeAction* easedMoveTo(CGPoint position) {
    return CCEaseIn::actionWithAction(CCMoveTo::actionWithDuration(1, position), 1.0f);
}

}  // namespace

adLayer* adLayer::node() { return createAutoreleased<adLayer>(); }

adLayer::~adLayer() { systemLog("adLayer dealloc"); }

bool adLayer::init() {
    if (!CCLayer::init()) return false;
    bLeft_ = false;
    return true;
}

void adLayer::start(bool left) {
    bLeft_ = left;
    showAD();
    schedule(SEL(adLayer, clockIt), kClockSeconds);
}

void adLayer::showAD() {
    const std::array<int, kPromotionSlots> tags = pickPromotionTags();
    const CGSize window = screenSize();
    const double y = GameManager::sharedGameManager()->getSelfAdY();

    double x = window.width / 2;
    if (CCMenuItemImage* banner =
            CCMenuItemImage::itemWithNormalImage("adbanner.png", "", this, SEL(adLayer, actionAd))) {
        banner->setTag(kPromotionBannerTag);
        const double halfWidth = banner->contentSize().width / 2;
        // Half the banner's width in from the chosen edge; without a banner image, x stays at
        // mid-screen.
        x = bLeft_ ? halfWidth : window.width - halfWidth;
        CCMenu* bannerMenu = buttonMenu(banner, {x, y});
        addChild(bannerMenu);
        bannerMenu->setVisible(false);
    }

    std::vector<CCMenuItem*> items;
    for (int slot = 0; slot < kPromotionSlots; ++slot) {
        const int tag = tags[static_cast<std::size_t>(slot)];
        ZoomButton* item = ZoomButton::itemWithNormalImage(promotionRow(tag).image, "", this, SEL(adLayer, actionAd));
        if (!item) continue;
        item->setTag(tag);
        adItems_[static_cast<std::size_t>(slot)] = item;
        items.push_back(item);
    }
    CCMenu* menu = columnMenu(items, isTabletDevice() ? 28.0 : 8.0, {x, y});
    if (!menu) return;
    for (int slot = 0; slot < kPromotionSlots; ++slot) {
        ZoomButton* item = adItems_[static_cast<std::size_t>(slot)];
        if (!item) continue;
        if (CCSprite* plate = CCSprite::spriteWithFile("adbg.png")) {
            // Button positions are relative to their menu, so the menu's position is added to put
            // each plate on the layer under its button; the plates are added before the menu, so
            // the buttons draw over them.
            plate->setPosition({item->position().x + menu->position().x, item->position().y + menu->position().y});
            addChild(plate);
            adbg_[static_cast<std::size_t>(slot)] = plate;
        }
        // These are the unfolded positions that zoomInOut moves the buttons back to.
        adItemPos_[static_cast<std::size_t>(slot)] = item->position();
    }
    addChild(menu);
}

void adLayer::clockIt(ccTime) {
    const double x = position().x;
    const double shift = kFoldedShift * screenSize().width;
    CCCallFunc* fold = CCCallFunc::actionWithTarget(this, SEL(adLayer, zoomInOut));
    // The layer's home is x 0; the left panel slides out toward negative x and the right one
    // toward positive x, so open means at home or on the screen side of it.
    const bool open = bLeft_ ? x >= 0 : x <= 0;
    if (open) {
        runAction(CCSequence::actions(
            {fold, CCDelayTime::actionWithDuration(1), easedMoveTo({bLeft_ ? -shift : shift, 0})}));
    } else {
        // Slides home first, then unfolds.
        runAction(CCSequence::actions({easedMoveTo({0, 0}), fold}));
    }
}

void adLayer::zoomInOut() {
    ZoomButton* first = adItems_[0];
    // Folding moves every button to y 0 in its menu, so a first button at y 0 marks the column as
    // folded; with no first button, the column is treated as unfolded and gets folded.
    const bool folded = first && first->position().y == 0;
    for (int slot = 0; slot < kPromotionSlots; ++slot) {
        ZoomButton* item = adItems_[static_cast<std::size_t>(slot)];
        if (!item) continue;
        const CGPoint kept = adItemPos_[static_cast<std::size_t>(slot)];
        if (folded) {
            // showAdBg runs after each button's move ends and checks every slot each time.
            item->runAction(CCSequence::actions(
                {CCMoveTo::actionWithDuration(1, kept), CCCallFunc::actionWithTarget(this, SEL(adLayer, showAdBg))}));
        } else {
            // Plates are hidden before the fold, so none shows without its button.
            if (CCSprite* plate = adbg_[static_cast<std::size_t>(slot)]) plate->setVisible(false);
            item->runAction(CCMoveTo::actionWithDuration(1, {kept.x, 0}));
        }
    }
}

void adLayer::showAdBg() {
    for (int slot = 0; slot < kPromotionSlots; ++slot) {
        ZoomButton* item = adItems_[static_cast<std::size_t>(slot)];
        CCSprite* plate = adbg_[static_cast<std::size_t>(slot)];
        if (item && plate && item->position().y != 0) plate->setVisible(true);
    }
}

void adLayer::actionAd(Object* sender) {
    auto* item = dynamic_cast<CCNode*>(sender);
    // A sender that is not a node gets -1, which matches no branch.
    const int64_t tag = item ? item->tag() : -1;
    if (tag == kPromotionBannerTag || tag == kMoreGamesTag) {
        systemLog("banner or more_games");
        urlOpener()->openURL(makerStorePageUrl(kGameBundleIdentifier));
    } else if (tag >= 1 && tag <= 32) {
        systemLog("check %d", static_cast<int>(tag));
        urlOpener()->openURL(storeAppPageUrl(promotionRow(static_cast<int>(tag)).storeId));
    }
}
