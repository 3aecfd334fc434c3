// Every screen at the phone, phone-hd and tablet-hd profiles: every element a
// player sees (buttons, labels, plates, bars, pop-ups) lies wholly on the
// screen (the level list's other pages lie wholly beside it), no element lies
// over another unless that one carries it by design (text on its plate, a
// lock on its button), nothing of the HUD stays under a menu opened over the
// level, and the text of every label stands out from what is drawn behind it
// by a contrast ratio of at least 4.5. The screens over a level, the garage's categories and the
// rating alert are reached as a player reaches them. With
// KESTROVA_SCREENSHOTS set to a folder, each screen is also saved there as
// "<screen>-<device>.png"; with KESTROVA_CONTRAST set, each label's measured
// contrast is printed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/CCArray.h"
#include "engine/nodes/CCMenu.h"
#include "engine/nodes/CCMenuItem.h"
#include "game/screens/ChooseSteerLayer.h"
#include "game/screens/LevelScene.h"
#include "game/screens/MainMenuScene.h"
#include "game/screens/PurchaseLayer.h"
#include "game/screens/PurchaseScene.h"
#include "game/screens/kit/AlertView.h"
#include "game/screens/level/LevelSceneOpening.h"
#include "game/screens/level/mainSceneHud.h"
#include "game/services/Quillavet.h"
#include "platform/foundation/NSUserDefaults.h"
#include "tests/game/screens/PlayableLevels.h"
#include "tests/game/screens/ScreenElements.h"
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
    // Coins won at the right edge and lost at the bottom left, and the time-out text.
    void popUps() {
        mainSceneHud* hud = runningLevel()->hud();
        const CGSize win = window();
        hud->ChangeCoins({win.width - 4, 0.4 * win.height}, 5);
        hud->ChangeCoins({4, 0.2 * win.height}, -10);
        hud->showTimeOut();
    }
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

// The contrast that body text needs (WCAG 2, level AA).
constexpr double kReadableContrast = 4.5;

TEST_P(ScreenLayout, ElementsStayOnTheScreenApartAndLabelsStandOut) {
    const auto& [device, screen] = GetParam();
    start(screen.make);
    if (screen.reach) screen.reach(*this);
    frames(static_cast<std::uint64_t>(screen.frames));
    // An alert takes every touch: it and what it holds are the screen then.
    CCNode* root = director()->runningScene();
    if (AlertView* alert = firstNodeOf<AlertView>(root)) root = alert;
    const CGSize win = window();
    const CGRect screenRect{{0, 0}, win};
    const ScreenElements seen(root, win);
    std::vector<ScreenElement> shown = seen.elements();
    std::erase_if(shown, [&](const ScreenElement& e) { return !overlap(e.box, screenRect); });
    std::erase_if(shown, [](const ScreenElement& e) { return e.backdrop || e.underCover; });
    ASSERT_FALSE(shown.empty());
    // A menu over the level takes the HUD's place: nothing of the HUD stays under it.
    if (std::any_of(shown.begin(), shown.end(), [](const ScreenElement& e) { return e.levelMenu; })) {
        for (const ScreenElement& e : shown) EXPECT_FALSE(e.hudPart) << e.name << " stays under the menu";
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const ScreenElement& a = shown[i];
        EXPECT_TRUE(inside(a.box, screenRect)) << a.name << " leaves the screen";
        if (a.popup) continue;
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const ScreenElement& b = shown[j];
            if (b.popup || carries(a, b)) continue;
            EXPECT_FALSE(overlap(a.box, b.box)) << a.name << " and " << b.name << " overlap";
        }
    }

    const FrameImage with = drawStill();
    const double scale = director()->contentScaleFactor();
    for (CCLabelTTF* label : seen.labels()) {
        const CGRect box = boundsOnScreen(label);
        if (!inside(box, screenRect)) continue;
        label->setVisible(false);
        const FrameImage without = drawStill();
        label->setVisible(true);
        const double contrast = labelContrast(with, without, box, scale);
        EXPECT_GE(contrast, kReadableContrast) << "\"" << label->string() << "\" reads at " << contrast << ":1";
        if (std::getenv("KESTROVA_CONTRAST"))
            std::printf("contrast %s %s \"%s\" %.2f\n", screen.name, device.name, label->string().c_str(), contrast);
    }
    if (const char* folder = std::getenv("KESTROVA_SCREENSHOTS")) {
        drawStill();
        EXPECT_TRUE(screenshot(std::string(folder) + "/" + screen.name + "-" + device.name + ".png"));
    }
}

namespace {

const Screen kPause{"pause", levelOne, 30, [](ScreenLayout& s) { s.pauseLevel(); }};
const Screen kLevelPassed{"level-passed", levelOne, 240,
                          [](ScreenLayout& s) { s.endLevel(kPassLevelTypePassed, 0, 320); }};
const Screen kLevelFailed{"level-failed", levelOne, 120, [](ScreenLayout& s) {
                              s.endLevel(kPassLevelTypeFailed, kGameoverCauseTruckDestroyed, 0);
                          }};
const Screen kLevelSixty{"level-sixty", levelThree, 240,
                         [](ScreenLayout& s) { s.endLevel(kPassLevelTypeLastLevelPassed, 0, 401); }};

std::string testName(const testing::TestParamInfo<std::tuple<Device, Screen>>& info) {
    std::string name = std::string(std::get<1>(info.param).name) + "_" + std::get<0>(info.param).name;
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenLayout,
    testing::Combine(testing::Values(Device{"phone", DeviceProfile::phone()}, Device{"phone-hd", DeviceProfile::phoneHD()},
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
                         Screen{"level-popups", levelThree, 100, [](ScreenLayout& s) { s.popUps(); }},
                         kPause, kLevelPassed, kLevelFailed, kLevelSixty,
                         Screen{"rating", [] { return mainMenuScene::node(); }, 30,
                                [](ScreenLayout& s) { s.rateAlert(); }})),
    testName);

// The columns over a level stand where they must between the notice, the stars
// and the title on the other two profiles as well: the tall phone and the tablet.
INSTANTIATE_TEST_SUITE_P(
    ScreensOverALevel, ScreenLayout,
    testing::Combine(testing::Values(Device{"phone-tall-hd", DeviceProfile::tallPhoneHD()},
                                     Device{"tablet", DeviceProfile::tablet()}),
                     testing::Values(kPause, kLevelPassed, kLevelFailed, kLevelSixty)),
    testName);
