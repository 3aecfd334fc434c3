#pragma once
// The level list: sixty level buttons on six chapter pages side by side, each
// page one window wide, with the chapter's star total. A swipe drags the pages
// and settles on the nearest; the dot row below picks a page by tap or by a
// drag along it. The background, the two corner buttons (title, clear all
// progress) and the dots stay still while the pages move.

#include <array>

#include "engine/core/CCLayerColor.h"
#include "game/screens/LevelPages.h"
#include "game/screens/kit/BackKey.h"

class CCLabelTTF;
class CCParallaxNode;
class CCSprite;
class ZoomButton;

class levelLayer : public CCLayerColor, public BackKeyScreen {
public:
    static levelLayer* node();
    ~levelLayer() override;
    const char* className() const override { return "levelLayer"; }
    bool init() override;

    void showMenu();
    void showClear();
    void showDots();
    void addAllLevels2();
    void addLevelAt(CGPoint point, int level);
    void setLatestChapter();

    uint32_t standardTouchOperations() const override;
    void ccTouchesBegan(const TouchSet& touches, const TouchEvent* event) override;
    void ccTouchesMoved(const TouchSet& touches, const TouchEvent* event) override;
    void ccTouchesEnded(const TouchSet& touches, const TouchEvent* event) override;

    // Moves to the page of the sender's tag (0..5; other tags do nothing).
    void actionChapter(Object* sender);
    // Starts the level of the sender's tag, through the steering choice when it is due.
    void actionEnterGame(Object* sender);
    void actionMainMenu(Object* sender);
    // Locks every level but the first, then opens the list anew.
    void actionClear(Object* sender);
    // The back key goes to the title, as the menu button does.
    bool actionBack() override;

    // The page whose marker is visible: the last one found, 0 when none is.
    int markedPage() const;
    const PagePositions& possibleX() const { return possibleX_; }
    CGRect dotsRect() const { return dotsRect_; }
    ZoomButton* dot(int page) const { return big_dots_[static_cast<std::size_t>(page)]; }

private:
    CGPoint touchPoint(const TouchSet& touches) const;
    void addTotalPlate(CCSprite* star, CCLabelTTF* total);
    void markPage(int page);
    // Stops the layer and moves it to a page's x in the time; currentPos follows.
    void moveToPage(int page, double seconds);

    CGPoint moveStart_{-1, -1};
    PagePositions possibleX_{};
    CCParallaxNode* parallax_ = nullptr;  // a child
    CGPoint currentPos_{};
    // The parallax node keeps these.
    std::array<CCSprite*, kPageCount> small_dots_{};
    std::array<ZoomButton*, kPageCount> big_dots_{};
    CGRect dotsRect_{};
    bool dotsMode_ = false;
    int dotsFocus_ = 0;
    int lastFocus_ = 0;
};
