/*
 * Builds the level's heads-up layer in init: the pause button, four information boards, and the
 * route board with its truck marker. It then adds either the held control buttons for button
 * steering or, on level 1 only, the gas and brake notices. After that, the level layer pushes
 * values in through setInfo, setWay, ChangeCoins, showTimeOut and hideGasBrake, and draw reads the
 * route points back through mainlayer_. Opening the pause or level-end screen first hides every
 * element with enableButtons(false), then sets the game manager's paused flag. The element
 * pointers only point at the HUD's children, and each one stays null when its image fails to load,
 * so every user checks it first.
 */
#include "game/screens/level/mainSceneHud.h"

#include <algorithm>

#include "engine/actions/CCActionFade.h"
#include "engine/actions/CCActionScale.h"
#include "engine/actions/CCSequence.h"
#include "engine/core/CCDrawingPrimitives.h"
#include "engine/nodes/CCMenu.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSprite.h"
#include "game/save/GameDevice.h"
#include "game/save/GameState.h"
#include "game/save/TimeCards.h"
#include "game/screens/kit/ScreenMetrics.h"
#include "game/screens/kit/ZoomButton.h"
#include "game/screens/level/HoldableButton.h"
#include "game/screens/level/HudTexts.h"
#include "game/screens/level/PassLevelLayer.h"
#include "game/screens/level/PauseLayer.h"
#include "game/screens/level/mainSceneLayer.h"
#include "game/services/GameManager.h"
#include "platform/foundation/Log.h"
#include "platform/linux/gl/GLFunctions.h"

namespace {

constexpr double kPopupFontSize = 20;
// The top row's height as a fraction of the window: on a 320-point-high window, the boards and the
// pause button sit at y 303.36.
constexpr double kBoardsY = 0.948;
// Puts the pause and level-end screens above the z values the HUD gives its own children (-1 and
// 0), so those screens cover the HUD.
constexpr int64_t kScreenZ = 100;

// The route miniature's width.
float routeWidth() { return isTabletDevice() ? 500.0f : 250.0f; }

// Takes null because any element is left null when its image could not be loaded.
void setShown(CCNode* node, bool shown) {
    if (node) node->setVisible(shown);
}

// A label of the text that grows by `growth` and fades out over `seconds`,
// moved in from the window's edges so that it stays wholly on screen at its
// full growth.
void popUp(CCNode* parent, CCLabelTTF* label, CGPoint at, double seconds, float growth) {
    // A label that failed to be created adds nothing.
    if (!label) return;
    const CGSize window = screenSize();
    const CGSize size = label->contentSize();
    auto inside = [](double centre, double half, double extent) {
        // Clamps the centre so that half of the fully grown label fits on each side; a label wider
        // than the window is centred. Example: on a 480-wide window, a 60-wide label with growth 2
        // has half 60, so x 470 becomes 420 and x 10 becomes 60.
        return half * 2 >= extent ? extent / 2 : std::clamp(centre, half, extent - half);
    };
    at.x = inside(at.x, growth * size.width / 2, window.width);
    at.y = inside(at.y, growth * size.height / 2, window.height);
    label->setPosition(at);
    parent->addChild(label, 0);
    // The scale and the fade run side by side for the same time, so the label is fully faded just
    // as it reaches full growth.
    label->runAction(CCSpawn::actions(
        {CCScaleBy::actionWithDuration(seconds, growth), CCFadeOut::actionWithDuration(seconds)}));
}

}  // namespace

mainSceneHud* mainSceneHud::node() { return createAutoreleased<mainSceneHud>(); }

mainSceneHud::~mainSceneHud() { systemLog("mainsceneHud dealloc"); }

bool mainSceneHud::init() {
    if (!CCLayer::init()) return false;
    // The pause button, the boards and the route are built whatever the steering mode is.
    showPause();
    showInfo();
    showWay();
    GameManager* manager = GameManager::sharedGameManager();
    // The view hands on every touch, so several control buttons are held at once.
    if (manager->buttonSteer()) {
        // In button steering, the four held buttons replace the notices.
        initControlButtons();
    } else if (manager->level() == 1) {
        // In tilt steering, the notices appear only on level 1; other levels show neither the
        // notices nor the buttons.
        showGasBrake();
    }
    return true;
}

void mainSceneHud::showPause() {
    const CGSize window = screenSize();
    // The board shows "II", and a tap calls actionPause on this HUD.
    pauseBtn_ = ZoomButton::itemFromNormalImage("board3.png", "II", bigFontSize(),
                                                this, SEL(mainSceneHud, actionPause));
    if (!pauseBtn_) return;
    CCMenu* menu = CCMenu::menuWithItems({pauseBtn_});
    // Shifts the menu left of 99% of the width by half the button's width. Example: on a 480-wide
    // window with a 40-wide button, x = 475.2 - 20 = 455.2.
    menu->setPosition({0.99 * window.width - pauseBtn_->contentSize().width / 2, kBoardsY * window.height});
    addChild(menu);
}

// Each board gets its own menu, placed at a fraction of the window's width on the top row. The
// board does not zoom, and its tap goes to the empty actionNod. Returns null when the board image
// fails to load; the icon is optional and is skipped if it fails.
ZoomButton* mainSceneHud::addInfoBoard(const std::string& text, double xFraction, const char* icon) {
    const CGSize window = screenSize();
    ZoomButton* board = ZoomButton::itemFromNormalImage("board2.png", text,
                                                        bigFontSize(), this,
                                                        SEL(mainSceneHud, actionNod));
    if (!board) return nullptr;
    board->setDontZoom(true);
    CCMenu* menu = CCMenu::menuWithItems({board});
    menu->setPosition({xFraction * window.width, kBoardsY * window.height});
    addChild(menu);
    if (icon) {
        if (CCSprite* image = CCSprite::spriteWithFile(icon)) {
            // Flush with the board's left edge, centred on its height.
            image->setPosition({image->contentSize().width / 2, board->contentSize().height / 2});
            board->addChild(image);
        }
    }
    return board;
}

void mainSceneHud::showInfo() {
    GameState* state = GameState::sharedInstance();
    const bool timeCard = state->havingProduct(kTimeCardId) || state->havingProduct(kLongTimeCardId);
    // These starting texts stand until setInfo rewrites the coins, cargo and clock boards. The
    // level board is never rewritten.
    levelBtn_ = addInfoBoard(levelBoardText(GameManager::sharedGameManager()->level()), 0.1, nullptr);
    coinsBtn_ = addInfoBoard("0", 0.3, "coins.png");
    cargoBtn_ = addInfoBoard("5 / 3", 0.5, "cargo.png");
    // The clock takes its other icon when either of the two time-card products is owned.
    clockBtn_ = addInfoBoard("0:31", 0.7, timeCard ? "clockvip.png" : "clock.png");
}

void mainSceneHud::showWay() {
    const CGSize window = screenSize();
    // The route board is centred at the bottom, at z -1, so the truck marker at z 0 is placed
    // above it. Without the board, neither the marker nor routeWidth_ is set, and setWay does
    // nothing.
    board_ = CCSprite::spriteWithFile("progress_board.png");
    if (!board_) return;
    board_->setPosition({0.5 * window.width, 0.05 * window.height});
    addChild(board_, -1);
    routeWidth_ = routeWidth();
    smalltruck_ = CCSprite::spriteWithFile("progress_truck.png");
    if (!smalltruck_) return;
    const CGPoint route = board_->position();
    smalltruck_->setPosition(
        {route.x - board_->contentSize().width / 2 + smalltruck_->contentSize().width / 2, route.y});
    addChild(smalltruck_, 0);
}

// Makes three sprites from one image: the default, a full-size copy for the activated state, and a
// copy at 0.8 scale for the pressed state. The pressed state is left unset if that copy fails. The
// skin hugs the left or right edge, and its y is heightsUp image heights, so 0.5 puts a button on
// the bottom edge and 1.6 stacks one above it with a gap of a tenth of its height. Returns the new
// button, or null when the image fails.
HoldableButton* mainSceneHud::addControlButton(const char* image, bool rightSide, double heightsUp) {
    CCSprite* shown = CCSprite::spriteWithFile(image);
    if (!shown) return nullptr;
    HoldableButtonSkin* skin = HoldableButtonSkin::skin();
    // The same image, a size smaller while pressed.
    CCSprite* pressed = CCSprite::spriteWithFile(image);
    if (pressed) pressed->setScale(0.8f);
    skin->setDefaultImage(shown);
    skin->setActivatedImage(CCSprite::spriteWithFile(image));
    skin->setPressedImage(pressed);
    const CGSize size = shown->contentSize();
    const double x = rightSide ? screenSize().width - 0.5 * size.width : 0.5 * size.width;
    skin->setPosition({x, heightsUp * size.height});
    skin->setButton(HoldableButton::button());
    addChild(skin, 0);
    return skin->button();
}

void mainSceneHud::initControlButtons() {
    // The accelerator sits at the bottom left with the brake above it; on the right, the two tilt
    // buttons are stacked the same way.
    accelButton_ = addControlButton("accelerate.png", false, 0.5);
    brakeButton_ = addControlButton("brake.png", false, 1.6);
    tiltLButton_ = addControlButton("clockwise.png", true, 1.6);
    tiltRButton_ = addControlButton("counterclockwise.png", true, 0.5);
}

void mainSceneHud::showGasBrake() {
    const CGSize window = screenSize();
    gasImg_ = CCSprite::spriteWithFile("gasnotice.png");
    if (gasImg_) {
        const CGSize size = gasImg_->contentSize();
        // Gas sits at the right and brake at the left. Each is inset by three quarters of its
        // width, so a quarter-width margin remains, and its bottom edge rests on the screen's
        // bottom.
        gasImg_->setPosition({window.width - 0.75 * size.width, 0.5 * size.height});
        addChild(gasImg_, 0);
    }
    brakeImg_ = CCSprite::spriteWithFile("brakenotice.png");
    if (brakeImg_) {
        const CGSize size = brakeImg_->contentSize();
        brakeImg_->setPosition({0.75 * size.width, 0.5 * size.height});
        addChild(brakeImg_, 0);
    }
}

void mainSceneHud::hideGasBrake() {
    for (CCSprite* notice : {gasImg_, brakeImg_})
        if (notice && notice->opacity() == 255) notice->runAction(CCFadeOut::actionWithDuration(1.0));
}

// The fourth argument, the score, is ignored, and the coin board shows the saved balance instead.
// A board without a label is left as it is.
void mainSceneHud::setInfo(int32_t onBoard, int32_t needed, int32_t seconds, int32_t) {
    auto rewrite = [](ZoomButton* board, const std::string& text) {
        if (board && board->uplabel()) board->uplabel()->setString(text);
    };
    rewrite(cargoBtn_, cargoBoardText(onBoard, needed));
    rewrite(clockBtn_, counterBoardText(seconds));
    rewrite(coinsBtn_, counterBoardText(GameState::sharedInstance()->getCoins()));
}

void mainSceneHud::setWay(float progress) {
    if (!board_ || !smalltruck_) return;
    // The marker's centre travels routeWidth_ across the board's centre, and progress is not
    // clamped. Example: with the board at x 240 and a 250-wide route, progress 0 gives 115, 0.5
    // gives 240 and 1 gives 365.
    const float x = static_cast<float>(board_->position().x) - routeWidth_ / 2 + routeWidth_ * progress;
    smalltruck_->setPosition({x, smalltruck_->position().y});
}

void mainSceneHud::ChangeCoins(CGPoint position, int32_t count) {
    // coinPopupFor chooses the text and the colour for the change in coins; the pop-up doubles in
    // size over 2 s.
    const CoinPopup popup = coinPopupFor(count, kMenuFontColor);
    CCLabelTTF* label = CCLabelTTF::labelWithString(popup.text, kScreenFontName, kPopupFontSize);
    if (!label) return;
    label->setColor(popup.color);
    popUp(this, label, position, 2.0, 2.0f);
}

void mainSceneHud::showTimeOut() {
    const CGSize window = screenSize();
    CCLabelTTF* label = CCLabelTTF::labelWithString("Time out!", kScreenFontName, kPopupFontSize);
    if (!label) return;
    label->setColor(kMenuFontColor);
    // Grows to four times its size over 3 s; the clamp keeps even that inside the window.
    popUp(this, label, {0.5 * window.width, 0.5 * window.height}, 3.0, 4.0f);
}

void mainSceneHud::enableButtons(bool shown) {
    for (CCNode* button : {static_cast<CCNode*>(levelBtn_), static_cast<CCNode*>(coinsBtn_),
                           static_cast<CCNode*>(cargoBtn_), static_cast<CCNode*>(clockBtn_),
                           static_cast<CCNode*>(pauseBtn_)})
        setShown(button, shown);
    // The route and the pedal notices leave with the boards, so that nothing
    // of the HUD lies under the pause and level-end screens.
    for (CCNode* part : {static_cast<CCNode*>(board_), static_cast<CCNode*>(smalltruck_),
                         static_cast<CCNode*>(gasImg_), static_cast<CCNode*>(brakeImg_)})
        setShown(part, shown);
    // accelButton_ stands for the whole control set: when it is null, no control skin is touched.
    if (!accelButton_) return;
    for (HoldableButton* button : {accelButton_, brakeButton_, tiltLButton_, tiltRButton_})
        if (button) setShown(button->skin(), shown);
}

void mainSceneHud::showPassLayer() {
    // Unlike actionPause, this does not stop the level's scheduler. Setting the paused flag makes
    // any later actionPause return at once.
    enableButtons(false);
    if (PassLevelLayer* screen = PassLevelLayer::node()) addChild(screen, kScreenZ);
    GameManager::sharedGameManager()->setPaused(true);
}

void mainSceneHud::actionPause(Object*) {
    GameManager* manager = GameManager::sharedGameManager();
    // Returns early when a pause or level-end screen already holds the flag, so a second screen
    // never opens.
    if (manager->paused()) return;
    if (!mainlayer_ || mainlayer_->exited()) return;
    // Stops the level's updates before the screen opens. The screen is then given mainlayer_ so it
    // can reach the level it covers.
    mainlayer_->pauseSchedulerAndActions();
    enableButtons(false);
    if (PauseLayer* screen = PauseLayer::node()) {
        screen->setMainlayer(mainlayer_);
        addChild(screen, kScreenZ);
    }
    manager->setPaused(true);
}

// The boards send their taps here, so tapping a board does nothing.
void mainSceneHud::actionNod(Object*) {}

void mainSceneHud::draw() {
    CCLayer::draw();
    // The route line is drawn only while the route board is shown and a level is linked. Once
    // enableButtons(false) hides the board, the line disappears with it.
    if (!mainlayer_ || (board_ && !board_->visible())) return;
    const int32_t count = mainlayer_->wayPointsCount();
    if (count <= 0) return;
    // Light grey at half alpha with a 2-pixel line; the width is set back to 1 so that later
    // drawing keeps its normal width.
    setDrawColor(0.9f, 0.9f, 0.9f, 0.5f);
    gl().LineWidth(2);
    drawPolygonOutline(mainlayer_->getWayPoints(), static_cast<uint32_t>(count), false);
    gl().LineWidth(1);
}
