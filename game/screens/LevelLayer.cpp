/*
 * Builds the level list on a layer that slides sideways. Level buttons, locks, star totals and
 * their plates are the layer's own children and slide with it. The background, the corner buttons
 * and the dots sit in a parallax node at zero ratio, which holds them still on screen. A touch
 * either drags the layer, easing it after the finger and snapping to the nearest page on release,
 * or, when it starts inside the dot row's rect, picks a page by dragging along the dots.
 * currentPos_ holds where the layer is heading while actions move it, and the one visible small
 * dot records the shown page.
 */
#include "game/screens/LevelLayer.h"

#include <algorithm>
#include <cstdio>

#include "engine/actions/CCActionEase.h"
#include "engine/actions/CCActionMove.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCParallaxNode.h"
#include "engine/nodes/CCMenu.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSprite.h"
#include "game/save/GameState.h"
#include "game/screens/ChooseSteerLayer.h"
#include "game/screens/LevelScene.h"
#include "game/screens/MainMenuScene.h"
#include "game/screens/kit/SceneFade.h"
#include "game/screens/kit/ScreenLayout.h"
#include "game/screens/kit/ScreenMetrics.h"
#include "game/screens/kit/ZoomButton.h"
#include "game/screens/level/LevelSceneOpening.h"
#include "game/services/GameManager.h"
#include "game/services/Quillavet.h"
#include "platform/foundation/Log.h"
#include "platform/linux/services/Analytics.h"

namespace {

// A zero ratio makes the parallax node cancel the layer's movement, so a child stays at its offset
// on screen.
constexpr CGPoint kStill{0, 0};
// How long a released swipe takes to settle on its page.
constexpr double kSnapSeconds = 0.5;
// Each drag step eases the layer to the finger over this time, so moves arrive smoothly rather
// than jumping.
constexpr double kDragSeconds = 0.1;

// Half-open on the right and top: a point exactly on the far edge counts as outside.
bool rectContains(const CGRect& rect, CGPoint point) {
    return point.x >= rect.origin.x && point.x < rect.origin.x + rect.size.width && point.y >= rect.origin.y &&
           point.y < rect.origin.y + rect.size.height;
}

}  // namespace

levelLayer* levelLayer::node() { return createAutoreleased<levelLayer>(); }

levelLayer::~levelLayer() { systemLog("levellayer dealloc"); }

bool levelLayer::init() {
    if (!CCLayerColor::initWithColor({255, 255, 255, 255})) return false;
    GameManager* manager = GameManager::sharedGameManager();
    manager->playBgAudio(true);
    // -1 in x means no drag point yet; ccTouchesMoved then takes the first move's point as the
    // start.
    moveStart_ = {-1, -1};
    parallax_ = CCParallaxNode::node();
    if (CCSprite* background = CCSprite::spriteWithFile("background_level.png")) {
        background->setAnchorPoint({0, 0});
        parallax_->addChild(background, 0, kStill, {0, 0});
    }
    // The menus and dots go into the parallax node before it joins the layer at z 0, so level
    // buttons at z 1 and locks at z 2 draw above them.
    showMenu();
    showClear();
    showDots();
    addChild(parallax_, 0);
    addAllLevels2();
    setTouchEnabled(true);
    // A provisional rest position; setLatestChapter replaces it with the chosen page's x.
    currentPos_ = position();
    // Opens on the page of the latest open level, for example level 23 gives page 2.
    setLatestChapter();
    Quillavet::userDidSignificantEvent(true);
    sendAnalyticsScreenView("/Kestrova");
    manager->showAdMob(true);
    // Turns the steering choice on, so actionEnterGame goes through the steering screen first.
    manager->setChooseSteer(true);
    return true;
}

void levelLayer::showMenu() {
    ZoomButton* button = ZoomButton::itemWithNormalImage("menu.png", "", this, SEL(levelLayer, actionMainMenu));
    if (!button) return;
    // Added to the parallax node so the button stays put while the pages slide.
    parallax_->addChild(CCMenu::menuWithItems({button}), 0, kStill,
                        cornerPoint(ScreenCorner::BottomRight, button->contentSize(), toSide(0.01), toSide(0.02)));
}

void levelLayer::showClear() {
    ZoomButton* button = ZoomButton::itemWithNormalImage("clearscores.png", "", this, SEL(levelLayer, actionClear));
    if (!button) return;
    parallax_->addChild(CCMenu::menuWithItems({button}), 0, kStill,
                        cornerPoint(ScreenCorner::BottomLeft, button->contentSize(), toSide(0.01), toSide(0.02)));
}

// Places the six dots 1.5 dot widths apart, centred on the window's middle: the first centre is at
// middle minus 3.75w and the last at middle plus 3.75w.
void levelLayer::showDots() {
    const CGSize window = screenSize();
    double dotWidth = 0;
    // This sprite is loaded only to read the dot width; it is never added to a node.
    if (CCSprite* probe = CCSprite::spriteWithFile("big_dot.png")) dotWidth = probe->contentSize().width;
    for (int p = 0; p < kPageCount; ++p) {
        const CGPoint point{window.width / 2 - 3.75 * dotWidth + 1.5 * dotWidth * p, 0.1 * window.height};
        if (ZoomButton* dot = ZoomButton::itemWithNormalImage("big_dot.png", "", this, SEL(levelLayer, actionChapter))) {
            // The tag is the page actionChapter moves to.
            dot->setTag(p);
            big_dots_[static_cast<std::size_t>(p)] = dot;
            // The big dot is wrapped in its own menu so it can be tapped.
            parallax_->addChild(CCMenu::menuWithItems({dot}), 8, kStill, point);
        }
        if (CCSprite* marker = CCSprite::spriteWithFile("small_dot.png")) {
            marker->setVisible(false);
            small_dots_[static_cast<std::size_t>(p)] = marker;
            // The small marker sits on its big dot at z 9, above it, and shows only for the marked
            // page.
            parallax_->addChild(marker, 9, kStill, point);
        }
    }
    // Page 0 starts marked; setLatestChapter moves the mark.
    if (CCSprite* first = small_dots_[0]) first->setVisible(true);
    const CGSize dot = big_dots_[0] ? big_dots_[0]->contentSize() : CGSizeZero;
    // The dot-drag rect reaches half a dot past the outer dots' edges (centre plus or minus 4.75w)
    // and 1.5 dot heights above and below the row, so a drag need not stay exactly on the dots.
    dotsRect_ = {{window.width / 2 - 4.75 * dot.width, 0.1 * window.height - 1.5 * dot.height},
                 {9.5 * dot.width, 3 * dot.height}};
}

void levelLayer::addAllLevels2() {
    const CGSize window = screenSize();
    // Buttons are children of the layer itself, so they slide with it; levelButtonPoint adds one
    // window width per page.
    for (int level = 1; level <= GameState::kLevelCount; ++level) addLevelAt(levelButtonPoint(level, window), level);

    possibleX_ = pagePositions(window.width);
    GameState* state = GameState::sharedInstance();
    // The cast drops the fraction, for example a big font of 22 gives 26.4 and then 26.
    const double fontSize = static_cast<int>(1.2 * bigFontSize());
    for (int p = 0; p < kPageCount; ++p) {
        const double y = 0.25 * window.height;
        // The star sits 45% of the way across its own page.
        double starX = 0.45 * window.width + window.width * p;
        CCSprite* star = CCSprite::spriteWithFile("yellowstarbig.png");
        char text[32];
        // The leading space keeps the total clear of the star; 14 stars reads " 14/20".
        std::snprintf(text, sizeof text, " %d/%d", chapterStars(*state, p), kStarsToOpenChapter);
        CCLabelTTF* total = CCLabelTTF::labelWithString(text, kScreenFontName, fontSize);
        if (star) star->setPosition({starX, y});
        if (total) {
            total->setColor({255, 255, 255});
            // The label's centre goes one label width right of the star's centre, so its left edge
            // falls half a label width past it.
            total->setPosition({starX + total->contentSize().width, y});
        }
        if (star && total) addTotalPlate(star, total);
        // The plate was added first at the same z, so the star and total draw over it.
        if (star) addChild(star);
        if (total) addChild(total);
    }
}

// White text on the pale sky and hills needs a dark plate to read: one under
// the star and the total together.
void levelLayer::addTotalPlate(CCSprite* star, CCLabelTTF* total) {
    CCSprite* plate = CCSprite::spriteWithFile("board2.png");
    if (!plate) return;
    constexpr double kMargin = 4;
    const CGSize starSize = star->contentSize();
    const CGSize text = total->contentSize();
    const double left = star->position().x - starSize.width / 2 - kMargin;
    // The plate's rim takes a little of its width: more room after the digits.
    const double right = total->position().x + text.width / 2 + 2 * kMargin;
    const double height = std::max(starSize.height, text.height) + kMargin;
    const CGSize size = plate->contentSize();
    // Stretches the image to the span, for example a 100-point image under a 150-point span gets
    // scale 1.5.
    plate->setScaleX(static_cast<float>((right - left) / size.width));
    plate->setScaleY(static_cast<float>(height / size.height));
    // Centred across the span and on the star's line.
    plate->setPosition({(left + right) / 2, star->position().y});
    addChild(plate);
}

void levelLayer::addLevelAt(CGPoint point, int level) {
    const int score = GameState::sharedInstance()->getScore(level);
    const int stars = GameManager::GetStarsCount(score);
    // A level with no stored score shows the second board image.
    ZoomButton* button = ZoomButton::itemFromNormalImage(score == 0 ? "levelboard2.png" : "levelboard1.png", level,
                                                         stars, "", this, SEL(levelLayer, actionEnterGame));
    if (!button) return;
    button->setHideUplabelDisabled(true);
    button->setTag(level);
    // A level with no score, or one held back by a chapter gate, is disabled and gets a lock drawn
    // at z 2 over its button.
    if (score == 0 || GameManager::sharedGameManager()->chapterLocked(level)) {
        button->setIsEnabled(false);
        if (CCSprite* lock = CCSprite::spriteWithFile("lock.png")) {
            lock->setPosition(point);
            addChild(lock, 2);
        }
    }
    addChild(buttonMenu(button, point), 1);
}

void levelLayer::setLatestChapter() {
    const int latest = latestOpenLevel(*GameState::sharedInstance(), *GameManager::sharedGameManager());
    // Latest level 23 gives page (23 - 1) / 10 = 2, so the layer x becomes -2W.
    const int page = (latest - 1) / kLevelsPerPage;
    setPosition({possibleX_[static_cast<std::size_t>(page)], position().y});
    // Kept in step so that the first drag starts from this page.
    currentPos_ = position();
    markPage(page);
}

uint32_t levelLayer::standardTouchOperations() const {
    return CCTouchOperationBegan | CCTouchOperationMoved | CCTouchOperationEnded;
}

CGPoint levelLayer::touchPoint(const TouchSet& touches) const {
    Touch* touch = touches.anyObject();
    // Returns -1,-1 when the set holds no touch.
    if (!touch) return {-1, -1};
    // Turns the view location into the GL coordinates the nodes and dotsRect_ use.
    return CCDirector::sharedDirector()->convertToGL(touch->locationInView());
}

void levelLayer::ccTouchesBegan(const TouchSet& touches, const TouchEvent*) {
    const CGPoint q = touchPoint(touches);
    // dotsRect_ can be tested against the raw touch point because the dots never move on screen.
    if (rectContains(dotsRect_, q)) {
        dotsMode_ = true;
        // Remembers the page shown when the drag began, so it can be restored on release.
        lastFocus_ = markedPage();
        dotsFocus_ = lastFocus_;
        return;
    }
    // Records where the drag starts.
    moveStart_ = q;
}

void levelLayer::ccTouchesMoved(const TouchSet& touches, const TouchEvent*) {
    const CGPoint q = touchPoint(touches);
    if (dotsMode_) {
        const double dotWidth = big_dots_[0] ? big_dots_[0]->contentSize().width : 0;
        // d is measured from the rect's left edge, the same origin that draggedDotPage's
        // thresholds assume.
        dotsFocus_ = draggedDotPage(q.x - dotsRect_.origin.x, dotWidth, dotsRect_.size.width, dotsFocus_);
        systemLog("dotsfoucs=%d", dotsFocus_);
        // Only the mark follows the drag; the layer stays where it is until release.
        markPage(dotsFocus_);
        return;
    }
    // Without a start point, this move becomes the start and adds nothing.
    if (moveStart_.x == -1) moveStart_ = q;
    // Adds the finger's step since the last event to where the layer is heading, not to where it
    // is now, so quick moves lose no distance to the running ease. For example, heading to -480
    // with the finger 30 to the right gives -450.
    const float x = static_cast<float>(currentPos_.x + (q.x - moveStart_.x));
    // Drops the previous ease before starting the next one.
    stopAllActions();
    runAction(CCEaseIn::actionWithAction(CCMoveTo::actionWithDuration(kDragSeconds, {x, position().y})));
    currentPos_ = {x, position().y};
    moveStart_ = q;
}

void levelLayer::ccTouchesEnded(const TouchSet&, const TouchEvent*) {
    if (dotsMode_) {
        dotsMode_ = false;
        // Restores the starting mark so that actionChapter reads it as the page to move from and
        // times the move by distance.
        markPage(lastFocus_);
        // dotsFocus_ stays in 0..5, so the index is in range; a missing dot makes actionChapter do
        // nothing.
        actionChapter(big_dots_[static_cast<std::size_t>(dotsFocus_)]);
        return;
    }
    const CGSize window = screenSize();
    // Settles on the page nearest the layer's actual x, which may still be mid-ease.
    moveToPage(nearestPage(position().x, possibleX_, window.width), kSnapSeconds);
}

void levelLayer::actionChapter(Object* sender) {
    auto* dot = dynamic_cast<CCNode*>(sender);
    // The cast turns away a null or non-node sender, and the tag check keeps the page inside
    // possibleX_.
    if (!dot || dot->tag() < 0 || dot->tag() >= kPageCount) return;
    const int page = static_cast<int>(dot->tag());
    moveToPage(page, pageMoveSeconds(markedPage(), page));
}

void levelLayer::moveToPage(int page, double seconds) {
    const CGPoint target{possibleX_[static_cast<std::size_t>(page)], position().y};
    stopAllActions();
    runAction(CCMoveTo::actionWithDuration(seconds, target));
    // currentPos_ takes the target at once, so a drag during the move starts from the new page.
    currentPos_ = target;
    markPage(page);
}

int levelLayer::markedPage() const {
    int marked = 0;
    for (int p = 0; p < kPageCount; ++p) {
        const CCSprite* marker = small_dots_[static_cast<std::size_t>(p)];
        if (marker && marker->visible()) marked = p;
    }
    return marked;
}

void levelLayer::markPage(int page) {
    // Shows each marker only on its own page; a page outside 0..5 hides them all.
    for (int p = 0; p < kPageCount; ++p)
        if (CCSprite* marker = small_dots_[static_cast<std::size_t>(p)]) marker->setVisible(p == page);
}

void levelLayer::actionEnterGame(Object* sender) {
    SimpleAudioEngine::sharedEngine()->playEffect("click.mp3");
    auto* button = dynamic_cast<CCNode*>(sender);
    // Level buttons carry tags 1..60; a larger tag is turned away.
    if (!button || button->tag() > GameState::kLevelCount) return;
    GameManager* manager = GameManager::sharedGameManager();
    manager->showAdMob(false);
    manager->setLevel(static_cast<int32_t>(button->tag()));
    // While the steering choice is on, as init sets it, the steering screen comes before the
    // level.
    fadeToScene(manager->chooseSteer() ? ChooseSteerLayer::scene() : newLevelScene());
}

void levelLayer::actionMainMenu(Object*) {
    GameManager::sharedGameManager()->showAdMob(false);
    fadeToScene(mainMenuScene::node());
}

bool levelLayer::actionBack() {
    actionMainMenu(nullptr);
    return true;
}

void levelLayer::actionClear(Object*) {
    GameState::sharedInstance()->clearLevelScores();
    GameManager::sharedGameManager()->showAdMob(false);
    // Opens a new level scene, which rebuilds the list from the cleared scores.
    fadeToScene(levelScene::node());
}
