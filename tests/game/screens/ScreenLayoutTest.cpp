// Every screen at the phone and tablet profiles: every button on the screen
// lies wholly on it (the level list's other pages lie wholly beside it) and
// no two buttons of a screen overlap. The screens over a level, the garage's
// categories and the rating alert are reached as a player reaches them. With
// KESTROVA_SCREENSHOTS set to a folder, each screen is also saved there as
// "<screen>-<device>.png".

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/CCArray.h"
#include "engine/nodes/CCMenu.h"
#include "engine/nodes/CCMenuItem.h"
#include "game/screens/AlertView.h"
#include "game/screens/ChooseSteerLayer.h"
#include "game/screens/LevelScene.h"
#include "game/screens/LevelSceneOpening.h"
#include "game/screens/MainMenuScene.h"
#include "game/screens/PurchaseLayer.h"
#include "game/screens/PurchaseScene.h"
#include "game/screens/Quillavet.h"
#include "platform/foundation/NSUserDefaults.h"
#include "game/world/mainSceneHud.h"
#include "tests/game/screens/PlayableLevels.h"
#include "tests/game/screens/ScreenRun.h"

namespace {

struct Device {
    const char* name;
    DeviceProfile profile;
};
void PrintTo(const Device& device, std::ostream* out) { *out << device.name; }

class ScreenLayout;

struct Screen {
    const char* name;
    std::function<CCScene*()> make;
    // Frames to run before the screen is looked at.
    int frames = 90;
    // What the player does on the first scene to reach the screen.
    std::function<void(ScreenLayout&)> reach;
};
void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.name; }

CGRect boundsOnScreen(CCNode* node) {
    const CGSize size = node->contentSize();
    const CGPoint a = node->convertToWorldSpace({0, 0});
    const CGPoint b = node->convertToWorldSpace({size.width, size.height});
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::abs(b.x - a.x), std::abs(b.y - a.y)}};
}

bool overlap(const CGRect& a, const CGRect& b) {
    return a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width &&
           a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height;
}

// The visible, enabled-or-not items of the visible menus under the node.
void collectItems(CCNode* node, std::vector<CCMenuItem*>& items) {
    if (!node->visible()) return;
    if (auto* item = dynamic_cast<CCMenuItem*>(node)) {
        items.push_back(item);
        return;
    }
    if (CCArray* children = node->children())
        for (CCNode* child : children->objectsAs<CCNode>()) collectItems(child, items);
}

class ScreenLayout : public ScreenTest, public testing::WithParamInterface<std::tuple<Device, Screen>> {
public:
    // The level's rules ending it with the outcome.
    void endLevel(int32_t type, int32_t cause, int32_t score) {
        GameManager* manager = GameManager::sharedGameManager();
        manager->setPassLevelType(type);
        manager->setGameoverCause(cause);
        manager->setPassLevelScore(score);
        runningLevel()->hud()->showPassLayer();
    }
    void pauseLevel() { tap(runningLevel()->hud()->pauseBtn()); }
    // Once the screen has settled (the garage's first product has slid in).
    void tapImage(const char* image) {
        frames(40);
        tap(itemShowing(director()->runningScene(), image));
    }
    // A player who used this version twice and met four events before: the
    // fifth brings the rating prompt.
    void rateAlert() {
        NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
        defaults->setString(applicationInfo().bundleVersion, "kQuillavetCurrentVersion");
        defaults->setDouble(services->now - 600, "kQuillavetFirstUseDate");
        defaults->setInteger(2, "kQuillavetUseCount");
        defaults->setInteger(4, "kQuillavetSignificantEventCount");
        Quillavet::userDidSignificantEvent(true);
        Quillavet::sharedInstance()->waitForWorker();
    }

protected:
    DeviceProfile device() const override { return std::get<0>(GetParam()).profile; }

    PlayableLevels levels;
};

// Level 1 shows the pedal notices of tilt steering until the first pedal.
CCScene* levelOne() {
    GameManager::sharedGameManager()->setLevel(1);
    return newLevelScene();
}

CCScene* levelThree() {
    GameManager::sharedGameManager()->setLevel(3);
    return newLevelScene();
}

CCScene* levelThreeWithButtons() {
    GameManager::sharedGameManager()->setButtonSteer(true);
    return levelThree();
}

}  // namespace

TEST_P(ScreenLayout, ButtonsStayOnTheScreenApart) {
    const auto& [device, screen] = GetParam();
    start(screen.make);
    if (screen.reach) screen.reach(*this);
    frames(static_cast<std::uint64_t>(screen.frames));
    // An alert takes every touch: its buttons are the only ones that count.
    CCNode* root = director()->runningScene();
    if (AlertView* alert = firstNodeOf<AlertView>(root)) root = alert;
    std::vector<CCMenuItem*> items;
    collectItems(root, items);
    const CGSize win = window();
    const CGRect screenRect{{0, 0}, win};
    std::erase_if(items, [&](CCMenuItem* item) { return !overlap(boundsOnScreen(item), screenRect); });
    ASSERT_FALSE(items.empty());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const CGRect a = boundsOnScreen(items[i]);
        EXPECT_TRUE(a.origin.x >= -0.5 && a.origin.y >= -0.5 && a.origin.x + a.size.width <= win.width + 0.5 &&
                    a.origin.y + a.size.height <= win.height + 0.5)
            << screen.name << " item " << i << " leaves the screen";
        for (std::size_t j = i + 1; j < items.size(); ++j)
            EXPECT_FALSE(overlap(a, boundsOnScreen(items[j]))) << screen.name << " items " << i << " and " << j;
    }
    if (const char* folder = std::getenv("KESTROVA_SCREENSHOTS")) {
        EXPECT_TRUE(screenshot(std::string(folder) + "/" + screen.name + "-" + device.name + ".png"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenLayout,
    testing::Combine(testing::Values(Device{"phone-hd", DeviceProfile::phoneHD()},
                                     Device{"tablet-hd", DeviceProfile::tabletHD()}),
                     testing::Values(
                         Screen{"title", [] { return mainMenuScene::node(); }, 150, {}},
                         Screen{"levels", [] { return levelScene::node(); }, 90, {}},
                         Screen{"steering", [] { return ChooseSteerLayer::scene(); }, 90, {}},
                         Screen{"garage", [] { return PurchaseScene::node(); }, 90, {}},
                         Screen{"garage-wheels", [] { return PurchaseScene::node(); }, 90,
                                [](ScreenLayout& s) { s.tapImage("shop_wheel.png"); }},
                         Screen{"garage-coins", [] { return PurchaseScene::node(); }, 90,
                                [](ScreenLayout& s) { s.tapImage("shop_coins.png"); }},
                         Screen{"level", levelOne, 90, {}},
                         Screen{"level-buttons", levelThreeWithButtons, 90, {}},
                         Screen{"pause", levelThree, 30, [](ScreenLayout& s) { s.pauseLevel(); }},
                         Screen{"level-passed", levelThree, 240,
                                [](ScreenLayout& s) { s.endLevel(kPassLevelTypePassed, 0, 320); }},
                         Screen{"level-failed", levelThree, 120,
                                [](ScreenLayout& s) { s.endLevel(kPassLevelTypeFailed, kGameoverCauseTruckDestroyed, 0); }},
                         Screen{"level-sixty", levelThree, 240,
                                [](ScreenLayout& s) { s.endLevel(kPassLevelTypeLastLevelPassed, 0, 401); }},
                         Screen{"rating", [] { return mainMenuScene::node(); }, 30,
                                [](ScreenLayout& s) { s.rateAlert(); }})),
    [](const testing::TestParamInfo<std::tuple<Device, Screen>>& info) {
        std::string name = std::string(std::get<1>(info.param).name) + "_" + std::get<0>(info.param).name;
        for (char& c : name)
            if (c == '-') c = '_';
        return name;
    });
