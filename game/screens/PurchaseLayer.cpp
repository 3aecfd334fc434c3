/*
 * Builds the garage in init, in a fixed order: the physics world before the coin sign's body, and
 * the button, price label and padlock before the first actionNext, because that slide ends in
 * setBuyBtnState, which reads all three. Each category's products are sprites parked off the right
 * edge. currentproduct_ keeps a position per category, and slide animates one sprite out and the
 * next in while isMoving_ blocks further moves. After every slide or choice, setBuyBtnState
 * redraws the button, the padlock and the price. Store results come in through three notification
 * observations that are ended in the destructor.
 */
#include "game/screens/PurchaseLayer.h"

#include <box2d/b2_body.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_world.h>

#include <string>

#include "engine/actions/CCActionCallFunc.h"
#include "engine/actions/CCActionMove.h"
#include "engine/actions/CCSequence.h"
#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/nodes/CCMenu.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSprite.h"
#include "game/save/GameDevice.h"
#include "game/save/GameState.h"
#include "game/screens/LevelScene.h"
#include "game/screens/MainMenuScene.h"
#include "game/screens/ScreenWorld.h"
#include "game/screens/kit/AlertView.h"
#include "game/screens/kit/LabelBacking.h"
#include "game/screens/kit/SceneFade.h"
#include "game/screens/kit/ScreenLayout.h"
#include "game/screens/kit/ScreenMetrics.h"
#include "game/screens/kit/ZoomButton.h"
#include "game/services/CoinPacks.h"
#include "game/services/GameManager.h"
#include "game/services/InAppIAPHelper.h"
#include "game/world/PhysicsConventions.h"
#include "platform/foundation/Log.h"
#include "platform/linux/services/Analytics.h"
#include "platform/linux/services/StoreTypes.h"

namespace {

// Both the leaving and the arriving sprite move for this long, so they finish together.
constexpr double kSlideSeconds = 0.5;
// Draw order: wall 0, products 5, shop frame 10, buttons 20, price and padlock 100, so products
// pass under the frame and the buttons sit above it.
constexpr int64_t kButtonsZ = 20;
constexpr int64_t kProductsZ = 5;
constexpr int64_t kPriceZ = 100;
constexpr ccColor3B kPriceColor{255, 226, 4};
constexpr const char* kChoosePlate = "board2.png";
constexpr const char* kChoosePlateDisabled = "board2_disabled.png";

// A null menu, from a button whose image failed, is skipped instead of added.
void addMenu(CCLayer* layer, CCMenu* menu) {
    if (menu) layer->addChild(menu, kButtonsZ);
}

// No delegate and only an "OK" cancel button, so dismissing the alert runs nothing.
void showAlert(const std::string& title, const std::string& message) {
    AlertView::alertWithTitle(title, message, nullptr, "OK", {})->show();
}

}  // namespace

PurchaseLayer* PurchaseLayer::node() { return createAutoreleased<PurchaseLayer>(); }

PurchaseLayer::~PurchaseLayer() {
    systemLog("purchasescene dealloc");
    // Ending the observations first means no notification can call into this layer once it is
    // gone.
    for (NotificationObservation& observation : storeObservations_) observation.end();
    world_.reset();
}

bool PurchaseLayer::init() {
    // An opaque white layer.
    if (!CCLayerColor::initWithColor({255, 255, 255, 255})) return false;
    GameManager::sharedGameManager()->playBgAudio(true);
    const bool tablet = isTabletDevice();
    // The products' height as a fraction of the screen height; for example, 0.38 of a
    // 640-point-high phone screen puts products at 243.2 points.
    productsHeight_ = tablet ? 0.32f : 0.38f;
    // Must run before addCurrentCoinsInBox2d, which uses world_ and groundBody_.
    initBox2dWorld();
    setTouchEnabled(true);

    if (CCSprite* wall = CCSprite::spriteWithFile("background_wall.png")) {
        wall->setPosition(screenPoint(0.5, 0.38));
        addChild(wall, 0);
    }
    if (CCSprite* frame = CCSprite::spriteWithFile("background_shop.png")) {
        frame->setPosition(screenPoint(0.5, 0.5));
        addChild(frame, 10);
    }
    currentCoins_ = plateButton("shop_current.png", std::to_string(GameState::sharedInstance()->getCoins()), this,
                                SEL(PurchaseLayer, actionCoins));
    if (currentCoins_) {
        addMenu(this, buttonMenu(currentCoins_, screenPoint(0.5, 0.92)));
        // The sign only gets a body when its button was made; otherwise signBody_ stays null and
        // tick skips it.
        addCurrentCoinsInBox2d(currentCoins_);
    }
    showGoback();
    showMenu();
    showArrow();
    showCategories();
    initProducts();
    showPrice();
    // Starts at position 0 of the trucks, so this slides the first truck in and fills the button,
    // padlock and price.
    actionNext(nullptr);
    schedule(SEL(PurchaseLayer, tick));
    sendAnalyticsScreenView("/Kestrova");

    // The lambdas capture this, which is why the destructor ends them.
    storeObservations_ = {
        NotificationObservation(kProductsLoadedNotification, [this](NSNotification* n) { productsLoaded(n); }),
        NotificationObservation(kProductPurchasedNotification, [this](NSNotification* n) { productPurchased(n); }),
        NotificationObservation(kProductPurchaseFailedNotification,
                                [this](NSNotification* n) { productPurchaseFailed(n); }),
    };
    InAppIAPHelper* store = InAppIAPHelper::sharedHelper();
    // Asks the store only when the helper holds no products yet; productsLoaded refreshes the
    // button when they arrive.
    if (!store->products()) {
        systemLog("start request products");
        store->requestProducts();
    }
    return true;
}

void PurchaseLayer::initBox2dWorld() {
    ScreenWorld made = makeScreenWorld();
    world_ = std::move(made.world);
    groundBody_ = made.ground;
    b2EdgeShape edge;
    // A floor along the bottom of the screen, from x 0 to the screen width in metres, fixed to the
    // static ground body.
    edge.SetTwoSided({0, 0}, {metresFromPoints(screenSize().width), 0});
    groundBody_->CreateFixture(&edge, 0);
}

void PurchaseLayer::addCurrentCoinsInBox2d(CCNode* sign) {
    const CGPoint at = sign->position();
    const CGSize size = sign->contentSize();
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = metresFromPoints(at);
    b2Body* body = world_->CreateBody(&def);
    sign_ = sign;
    signBody_ = body;

    b2PolygonShape box;
    box.SetAsBox(metresFromPoints(size.width / 2), metresFromPoints(size.height / 2));
    b2FixtureDef fixture;
    fixture.shape = &box;
    // The push below is the body's mass times 0.5, so whatever the density, the sign starts with
    // 0.5 m/s sideways; the high restitution lets it bounce off the floor.
    fixture.density = 0.01f;
    fixture.friction = 0.2f;
    fixture.restitution = 0.8f;
    body->CreateFixture(&fixture);

    b2RevoluteJointDef pin;
    pin.Initialize(groundBody_, body, metresFromPoints(CGPoint{at.x, at.y + size.height / 2}));
    world_->CreateJoint(&pin);
    body->ApplyLinearImpulse({body->GetMass() * 0.5f, 0}, body->GetWorldCenter(), true);
}

void PurchaseLayer::tick(ccTime dt) {
    // A variable step using the frame's own time, with 8 velocity and 1 position iterations.
    world_->Step(static_cast<float>(dt), 8, 1);
    // The world still steps when there is no sign body.
    if (!signBody_) return;
    sign_->setPosition(pointsFromMetres(signBody_->GetPosition()));
    sign_->setRotation(spriteRotationFromBodyAngle(signBody_->GetAngle()));
}

void PurchaseLayer::showGoback() {
    addMenu(this, cornerMenu(plateButton("board2.png", "Go Back", this, SEL(PurchaseLayer, actionGoback)),
                             ScreenCorner::BottomRight, toSide(0.01), toCentre(0.05)));
}

void PurchaseLayer::showMenu() {
    addMenu(this, cornerMenu(plateButton("board2.png", "Menu", this, SEL(PurchaseLayer, actionMenu)),
                             ScreenCorner::BottomLeft, toSide(0.01), toCentre(0.05)));
}

void PurchaseLayer::showArrow() {
    const bool tablet = isTabletDevice();
    ZoomButton* left = plateButton("shop_left.png", "", this, SEL(PurchaseLayer, actionPrev));
    ZoomButton* right = plateButton("shop_right.png", "", this, SEL(PurchaseLayer, actionNext));
    // Arrows are spaced 716 points apart on a tablet and 344 on a phone; if either image is
    // missing, neither arrow is added.
    if (left && right) addMenu(this, rowMenu({left, right}, tablet ? 716.0 : 344.0, screenPoint(0.5, 0.35)));
    chooseBtn_ = plateButton(kChoosePlate, "Choose", this, SEL(PurchaseLayer, actionChoose));
    if (!chooseBtn_) return;
    addMenu(this, buttonMenu(chooseBtn_, screenPoint(0.5, tablet ? 0.10 : 0.12)));
}

void PurchaseLayer::showCategories() {
    const bool tablet = isTabletDevice();
    ZoomButton* trucks = plateButton("shop_truck.png", "", this, SEL(PurchaseLayer, actionTruck));
    ZoomButton* wheels = plateButton("shop_wheel.png", "", this, SEL(PurchaseLayer, actionWheel));
    ZoomButton* coins = plateButton("shop_coins.png", "", this, SEL(PurchaseLayer, actionCoins));
    // The category row appears only when all three buttons exist.
    if (!trucks || !wheels || !coins) return;
    addMenu(this, rowMenu({trucks, wheels, coins}, tablet ? 40.0 : 20.0, screenPoint(0.5, tablet ? 0.63 : 0.75)));
}

double PurchaseLayer::productY(int category) const {
    const double y = productsHeight_ * screenSize().height;
    // Coin packs sit 10% higher: 243.2 points becomes 267.52.
    return category == kGarageCoinPacks ? y * 1.1 : y;
}

void PurchaseLayer::initProducts() {
    const double width = screenSize().width;
    for (int category = 0; category < kGarageCategoryCount; ++category) {
        std::vector<CCSprite*>& sprites = products_[static_cast<std::size_t>(category)];
        // Positions count from 1, and a missing image still pushes a null, so entry position-1
        // always matches its position.
        for (int position = 1; position <= garageProductCount(category); ++position) {
            CCSprite* sprite = CCSprite::spriteWithFile(garageProductImage(category, position));
            if (sprite) {
                sprite->setPosition({width, productY(category)});
                addChild(sprite, kProductsZ);
            }
            sprites.push_back(sprite);
        }
    }
}

void PurchaseLayer::showPrice() {
    const bool tablet = isTabletDevice();
    const CGPoint pricePoint = screenPoint(0.5, tablet ? 0.19 : 0.22);
    priceLabel_ = CCLabelTTF::labelWithString("", kScreenFontName, bigFontSize());
    if (priceLabel_) {
        priceLabel_->setColor(kPriceColor);
        priceLabel_->setPosition(pricePoint);
        addChild(priceLabel_, kPriceZ);
        priceBacking_ = LabelBacking::behind(priceLabel_, "board2.png");
    }
    lock_ = CCSprite::spriteWithFile("lock.png");
    if (lock_) {
        const CGSize size = lock_->contentSize();
        lock_->setScale(tablet ? 0.8f : 0.6f);
        lock_->setPosition(
            {pricePoint.x + (tablet ? 4.5 : 4.0) * size.width, pricePoint.y + 3.25 * size.height});
        addChild(lock_, kPriceZ);
    }
}

CCSprite* PurchaseLayer::productSprite(int category, int position) const {
    // An out-of-range category or position, including position 0 before the first slide, gives
    // null.
    if (category < 0 || category >= kGarageCategoryCount) return nullptr;
    const std::vector<CCSprite*>& sprites = products_[static_cast<std::size_t>(category)];
    return position >= 1 && position <= static_cast<int>(sprites.size()) ? sprites[static_cast<std::size_t>(position - 1)]
                                                                          : nullptr;
}

void PurchaseLayer::resetProducts() {
    const double width = screenSize().width;
    // Only the current category is reset; switchCategory calls this before changing category, so
    // the product on show goes back off-screen.
    for (CCSprite* sprite : products_[static_cast<std::size_t>(currentCategory_)])
        if (sprite) sprite->setPosition({width, productY(currentCategory_)});
}

void PurchaseLayer::actionTruck(Object*) { switchCategory(kGarageTrucks); }

void PurchaseLayer::actionWheel(Object*) { switchCategory(kGarageWheels); }

void PurchaseLayer::actionCoins(Object*) { switchCategory(kGarageCoinPacks); }

void PurchaseLayer::switchCategory(int category) {
    // Ignored during a slide. The new category restarts at position 0, and actionNext then slides
    // in its first product.
    if (isMoving_) return;
    resetProducts();
    currentCategory_ = category;
    currentproduct_[static_cast<std::size_t>(category)] = 0;
    actionNext(nullptr);
}

void PurchaseLayer::actionNext(Object*) {
    // At the last product there is nothing further; an empty category has count 0, while position
    // 0 still lets a slide be tried.
    if (isMoving_ || currentPosition() == garageProductCount(currentCategory_)) return;
    slide(1);
}

void PurchaseLayer::actionPrev(Object*) {
    // Position 1 or 0 has nothing before it.
    if (isMoving_ || currentPosition() <= 1) return;
    slide(-1);
}

void PurchaseLayer::slide(int step) {
    const double width = screenSize().width;
    const double y = productY(currentCategory_);
    // Going forward the products move left: the next comes in from the right edge.
    const double leaveTo = step > 0 ? 0 : width;
    const double arriveFrom = step > 0 ? width : 0;
    // A reference, so the step below updates the stored position.
    int& position = currentproduct_[static_cast<std::size_t>(currentCategory_)];
    isMoving_ = true;
    if (CCSprite* leaving = productSprite(currentCategory_, position)) {
        // The leaving sprite is first put at the centre, where the shown product rests.
        leaving->setPosition({width / 2, y});
        leaving->runAction(CCMoveTo::actionWithDuration(kSlideSeconds, {leaveTo, y}));
    }
    position += step;
    if (CCSprite* arriving = productSprite(currentCategory_, position)) {
        arriving->setPosition({arriveFrom, y});
        // Only the arriving sprite's sequence calls afterMoving, so isMoving_ clears when it
        // reaches the centre.
        arriving->runAction(CCSequence::actions({CCMoveTo::actionWithDuration(kSlideSeconds, {width / 2, y}),
                                                 CCCallFunc::actionWithTarget(this, SEL(PurchaseLayer, afterMoving))}));
    } else {
        // With no arriving sprite there is no callback to clear isMoving_, so it is cleared here
        // or every move would stay blocked.
        isMoving_ = false;
    }
    // The button changes at once, not when the slide ends.
    setBuyBtnState();
}

void PurchaseLayer::afterMoving() { isMoving_ = false; }

int PurchaseLayer::currentProductId() const { return garageProductId(currentCategory_, currentPosition()); }

bool PurchaseLayer::productIsActive() const {
    return garageProductIsActive(currentProductId(), *GameState::sharedInstance());
}

void PurchaseLayer::setBuyBtnState() {
    // The padlock is hidden first and shown again only if the new state asks for it.
    if (lock_) lock_->setVisible(false);
    const GameState* state = GameState::sharedInstance();
    const int id = currentProductId();
    const int price = static_cast<int>(GameManager::sharedGameManager()->getProductsPrice(id));
    // The state comes from ownership, whether the product is active, the coin balance and the
    // price.
    const BuyButtonState button = garageButtonState(state->havingProduct(id), productIsActive(), state->getCoins(), price);
    if (chooseBtn_) {
        if (CCLabelTTF* label = chooseBtn_->uplabel()) label->setString(button.text);
        // The disabled tint's grey text reads only on near-black: a disabled
        // button shows its plate switched off. The tint then covers the new plate.
        if (button.enabled != chooseBtn_->isEnabled()) {
            if (CCSprite* plate = CCSprite::spriteWithFile(button.enabled ? kChoosePlate : kChoosePlateDisabled))
                chooseBtn_->setNormalImage(plate);
        }
        // Because the comparison above runs before this line, the plate is swapped only when the
        // enabled state actually changes.
        chooseBtn_->setIsEnabled(button.enabled);
    }
    if (lock_) lock_->setVisible(button.padlock);
    UpdatePrice();
}

void PurchaseLayer::UpdatePrice() {
    if (!priceLabel_) return;
    const int price = static_cast<int>(GameManager::sharedGameManager()->getProductsPrice(currentProductId()));
    // The text comes from the category, position and price; the backing plate is then fitted to
    // the new text.
    priceLabel_->setString(garagePriceText(currentCategory_, currentPosition(), price));
    if (priceBacking_) priceBacking_->fit();
}

void PurchaseLayer::actionChoose(Object*) {
    const int position = currentPosition();
    // Nothing is on show yet.
    if (position == 0) return;
    if (currentCategory_ == kGarageCoinPacks) {
        // Position p buys kCoinPacks[p-1]; positions past the list do nothing, and the outcome
        // comes back through the store notifications.
        if (position <= static_cast<int>(kCoinPacks.size()))
            InAppIAPHelper::sharedHelper()->buyProductIdentifier(kCoinPacks[static_cast<std::size_t>(position - 1)].productIdentifier);
        return;
    }
    GameState* state = GameState::sharedInstance();
    const int id = currentProductId();
    // An owned product is chosen, and the state is saved only when chooseGarageProduct reports
    // true; an unowned one is bought with coins at the manager's price.
    if (state->havingProduct(id)) {
        if (chooseGarageProduct(id, *state)) state->save();
    } else {
        state->buyProductWithCoins(id, static_cast<int>(GameManager::sharedGameManager()->getProductsPrice(id)));
    }
    setBuyBtnState();
    showBalance();
}

void PurchaseLayer::showBalance() {
    // Rereads the balance from the game state into the sign's label, if there is one.
    if (CCLabelTTF* label = currentCoins_ ? currentCoins_->uplabel() : nullptr)
        label->setString(std::to_string(GameState::sharedInstance()->getCoins()));
}

void PurchaseLayer::productsLoaded(NSNotification* notification) {
    // The object is expected to be an array of store products; anything else logs a count of 0.
    auto* products = dynamic_cast<CCArray*>(notification->object());
    systemLog("productsLoaded:%d", products ? static_cast<int>(products->count()) : 0);
    if (products) {
        for (StoreProduct* product : products->objectsAs<StoreProduct>()) {
            systemLog("%s", product->productIdentifier().c_str());
            systemLog("%s", product->localizedTitle().c_str());
            systemLog("%s", product->localizedPrice().c_str());
        }
    }
    // The button is redrawn once the products arrive.
    setBuyBtnState();
}

void PurchaseLayer::productPurchased(NSNotification* notification) {
    const Object* identifier = notification->object();
    systemLog("Purchased: %s", identifier ? identifier->description().c_str() : "");
    showAlert("Success!", "Thanks for your purchase!");
    // The sign's balance is reread from the game state after the alert is put up.
    showBalance();
}

void PurchaseLayer::productPurchaseFailed(NSNotification* notification) {
    auto* transaction = dynamic_cast<StoreTransaction*>(notification->object());
    // A cancelled payment shows nothing; any other failure shows the store's description, or an
    // empty message when there is no transaction.
    if (transaction && transaction->error().code == kStoreErrorPaymentCancelled) return;
    showAlert("Error!", transaction ? transaction->error().localizedDescription : std::string());
}

// Only the start and end of a touch are handled, which is all a swipe needs.
uint32_t PurchaseLayer::standardTouchOperations() const { return CCTouchOperationBegan | CCTouchOperationEnded; }

CGPoint PurchaseLayer::touchPoint(const TouchSet& touches) const {
    Touch* touch = touches.anyObject();
    // With no touch the start point is returned, so the end equals the start and no swipe results.
    return touch ? CCDirector::sharedDirector()->convertToGL(touch->locationInView()) : touchStart_;
}

void PurchaseLayer::ccTouchesBegan(const TouchSet& touches, const TouchEvent*) { touchStart_ = touchPoint(touches); }

void PurchaseLayer::ccTouchesEnded(const TouchSet& touches, const TouchEvent*) {
    const CGPoint end = touchPoint(touches);
    // A swipe must cross a quarter of the width, for example 256 points on a 1024-point screen:
    // rightward goes back, leftward goes on.
    const double quarter = screenSize().width / 4;
    if (end.x - touchStart_.x > quarter)
        actionPrev(nullptr);
    else if (touchStart_.x - end.x > quarter)
        actionNext(nullptr);
}

// Fades to the title scene.
void PurchaseLayer::actionMenu(Object*) { fadeToScene(mainMenuScene::node()); }

// Fades to the level scene.
void PurchaseLayer::actionGoback(Object*) { fadeToScene(levelScene::node()); }

bool PurchaseLayer::actionBack() {
    actionGoback(nullptr);
    return true;
}
