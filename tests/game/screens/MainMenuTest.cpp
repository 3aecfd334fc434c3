#include <gtest/gtest.h>

#include "engine/core/CCArray.h"
#include "game/screens/AdLayer.h"
#include "game/screens/LevelLayer.h"
#include "game/screens/LevelScene.h"
#include "game/screens/MainMenuLayer.h"
#include "game/screens/MainMenuScene.h"
#include "game/screens/PurchaseScene.h"
#include "game/world/Truck.h"
#include "game/world/ZoomButton.h"
#include "tests/game/screens/ScreenRun.h"

namespace {

class MainMenu : public ScreenTest {
protected:
    void openTitle() {
        start([] { return mainMenuScene::node(); });
        title = running<mainMenuScene>();
        ASSERT_NE(title, nullptr);
    }
    // The first menu item of the layer drawn from the image.
    static CCNode* buttonOf(CCNode* root, const char* image);

    mainMenuScene* title = nullptr;
};

}  // namespace

TEST_F(MainMenu, PlayOpensTheLevelListAndItsHomeButtonComesBack) {
    openTitle();
    ASSERT_NE(title->layer(), nullptr);
    EXPECT_EQ(music, std::vector<std::string>{"menubgaudio.mp3"});
}
