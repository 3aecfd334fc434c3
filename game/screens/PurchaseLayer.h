#pragma once
// The garage: one product at a time from trucks, wheels with the time cards,
// or coin packs, sliding in from the side; arrows, a swipe or a category
// button change it, and one button below chooses, buys with coins or starts a
// store purchase of a coin pack. The coin balance hangs at the top on a sign
// that swings on a pin in a small physics world of the garage's own; tapping
// it opens the coin packs.

#include <array>
#include <memory>
#include <vector>

#include "engine/core/CCLayerColor.h"
#include "game/screens/GarageCatalogue.h"
#include "game/screens/kit/BackKey.h"
#include "game/services/NotificationObservation.h"

class LabelBacking;
class CCLabelTTF;
class CCSprite;
class NSNotification;
class ZoomButton;
class b2Body;
class b2World;

class PurchaseLayer : public CCLayerColor, public BackKeyScreen {
public:
    static PurchaseLayer* node();
    ~PurchaseLayer() override;
    const char* className() const override { return "PurchaseLayer"; }
    bool init() override;

    void initBox2dWorld();
    // Hangs the node from a pin at the middle of its top edge and gives it a
    // push; from then on it follows its body.
    void addCurrentCoinsInBox2d(CCNode* sign);
    // Steps the world by the frame's time and moves the sign to its body.
    void tick(ccTime dt);
    void showGoback();
    void showMenu();
    void showArrow();
    void showCategories();
    void initProducts();
    void showPrice();
    // Parks the current category's products at the right edge.
    void resetProducts();

    void actionTruck(Object* sender);
    void actionWheel(Object* sender);
    void actionCoins(Object* sender);
    void actionNext(Object* sender);
    void actionPrev(Object* sender);
    void afterMoving();
    int currentProductId() const;
    bool productIsActive() const;
    void setBuyBtnState();
    void UpdatePrice();
    void actionChoose(Object* sender);
    void actionMenu(Object* sender);
    void actionGoback(Object* sender);
    // The back key does what "Go Back" does.
    bool actionBack() override;

    void productsLoaded(NSNotification* notification);
    void productPurchased(NSNotification* notification);
    void productPurchaseFailed(NSNotification* notification);

    uint32_t standardTouchOperations() const override;
    void ccTouchesBegan(const TouchSet& touches, const TouchEvent* event) override;
    void ccTouchesEnded(const TouchSet& touches, const TouchEvent* event) override;

    int currentCategory() const { return currentCategory_; }
    // The position shown in the current category, from 1; 0 before the first.
    int currentPosition() const { return currentproduct_[static_cast<std::size_t>(currentCategory_)]; }
    bool isMoving() const { return isMoving_; }
    ZoomButton* chooseButton() const { return chooseBtn_; }
    ZoomButton* coinSign() const { return currentCoins_; }
    CCLabelTTF* priceLabel() const { return priceLabel_; }
    CCSprite* padlock() const { return lock_; }
    CCSprite* productSprite(int category, int position) const;

private:
    void switchCategory(int category);
    // Slides to the product one position on (1) or back (-1).
    void slide(int step);
    void showBalance();
    CGPoint touchPoint(const TouchSet& touches) const;
    double productY(int category) const;

    int currentCategory_ = kGarageTrucks;
    // The layer's children keep the sprites; a missing image leaves a null.
    std::array<std::vector<CCSprite*>, kGarageCategoryCount> products_;
    std::array<int, kGarageCategoryCount> currentproduct_{};
    // The menus and the layer's children keep these.
    ZoomButton* chooseBtn_ = nullptr;
    ZoomButton* currentCoins_ = nullptr;
    CCLabelTTF* priceLabel_ = nullptr;
    CCSprite* lock_ = nullptr;
    // The plate under the price.
    LabelBacking* priceBacking_ = nullptr;
    std::unique_ptr<b2World> world_;
    b2Body* groundBody_ = nullptr;  // owned by the world
    // The hanging sign (a menu's child) and its body (the world's).
    CCNode* sign_ = nullptr;
    b2Body* signBody_ = nullptr;
    float productsHeight_ = 0.38f;
    bool isMoving_ = false;
    CGPoint touchStart_{};
    std::array<NotificationObservation, 3> storeObservations_;
};
