// The launcher's level player run headless: a registered level opens and
// runs, Escape pauses and resumes it, and coming back to the window pauses it.

#include <gtest/gtest.h>

#include "app/LevelApp.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCScene.h"
#include "game/world/GameManager.h"
#include "game/world/GameState.h"
#include "game/world/mainSceneLayer.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/linux/shell/HeadlessShell.h"
#include "tests/game/world/TestLevels.h"

namespace {

struct LevelAppTest : testing::Test {
    // Loopback audio and the phone profile are set before any level is built, and "particleLevel1"
    // is registered as the only level class, so level 1 is available while levels 0 and 2 are not.
    LevelAppTest() {
        setAudioOutputLoopback(true);
        setDeviceProfile(DeviceProfile::phone());
        registerLevelClass<FlatTestLevel>("particleLevel1");
    }
    // Unregistering the class and purging both shared singletons keeps one test's manager, state
    // and audio mode out of the next.
    ~LevelAppTest() override {
        registerClass("particleLevel1", nullptr);
        GameManager::purgeSharedGameManager();
        GameState::purgeSharedInstance();
        setAudioOutputLoopback(false);
    }

    // Scans only the running scene's direct children and returns the first mainSceneLayer among
    // them, or null when no scene runs or no child is one.
    static mainSceneLayer* runningLevel() {
        CCScene* scene = CCDirector::sharedDirector()->runningScene();
        if (!scene) return nullptr;
        for (Object* child : *scene->children())
            if (auto* level = dynamic_cast<mainSceneLayer*>(child)) return level;
        return nullptr;
    }
};

TEST_F(LevelAppTest, ARegisteredLevelPlaysAndEscapePausesAndResumesIt) {
    EXPECT_TRUE(LevelApp::levelAvailable(1));
    EXPECT_FALSE(LevelApp::levelAvailable(2));
    EXPECT_FALSE(LevelApp::levelAvailable(0));

    LevelApp app(1);
    HeadlessShell shell(app);
    shell.launch();
    ASSERT_TRUE(app.launched());
    // 120 frames give the level time to be built and its clock time to drop below 90.
    shell.runFrames(120);
    mainSceneLayer* level = runningLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_LT(level->timeLeft(), 90) << "the level's clock runs";
    GameManager* manager = GameManager::sharedGameManager();
    EXPECT_FALSE(manager->paused()) << "the activation at launch came before the level was built";

    // The first back request pauses the level instead of ending the shell; the second back request
    // resumes it.
    shell.requestBack();
    EXPECT_TRUE(manager->paused());
    EXPECT_FALSE(shell.isTerminated());
    shell.requestBack();
    EXPECT_FALSE(manager->paused());

    // Losing and regaining activity while a level exists leaves the pause pending until one more
    // frame runs, unlike the activation at launch.
    shell.resignActive();
    shell.becomeActive();
    shell.runFrames(1);
    EXPECT_TRUE(manager->paused()) << "a level that comes back pauses at its next frame";
    shell.terminate();
}

}  // namespace
