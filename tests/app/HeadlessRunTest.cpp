// The test scene's application run headless, as the level checker and the
// benchmarks run the game.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/TestSceneApp.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/CCDrawNode.h"
#include "engine/core/CCScene.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/linux/shell/HeadlessShell.h"

namespace {

// The process's peak resident memory so far, in kB (0 when unknown).
long peakResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

// A small window, and sound that mixes only when asked (never to a speaker).
struct HeadlessRun : testing::Test {
    HeadlessRun() {
        setAudioOutputLoopback(true);
        DeviceProfile small = DeviceProfile::phone();
        small.windowSize = {64, 48};
        setDeviceProfile(small);
    }
    ~HeadlessRun() override {
        setDeviceProfile(DeviceProfile::phone());
        setAudioOutputLoopback(false);
    }
};

}  // namespace

TEST_F(HeadlessRun, MemoryStaysFlatOverTenThousandFrames) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer holds freed memory back, so resident memory grows regardless";
#endif
    // Lines drawn every frame and the statistics display: the driver keeps
    // their commands until a frame is waited for.
    TestSceneApp app([](CGSize window) {
        CCScene* scene = CCScene::node();
        CCDrawNode* lines = CCDrawNode::node();
        lines->drawSegmentFrom({4, 4}, {window.width - 4, window.height - 4}, 2, {1, 0.76f, 0, 1});
        scene->addChild(lines);
        return scene;
    });
    HeadlessShell shell(app);
    shell.launch();
    ASSERT_TRUE(app.launched());
    shell.runFrames(200);
    long settled = peakResidentKilobytes();
    ASSERT_GT(settled, 0);
    shell.runFrames(10000);
    EXPECT_LT(peakResidentKilobytes() - settled, 8 * 1024) << "kB more at the peak after 10,000 frames";
    EXPECT_GE(shell.display().presentedCount(), 10200u);
    shell.terminate();
}

TEST_F(HeadlessRun, BackOnTheTestSceneQuits) {
    TestSceneApp app;
    HeadlessShell shell(app);
    shell.launch();
    ASSERT_TRUE(app.launched());
    shell.runFrames(2);
    shell.requestBack();
    EXPECT_TRUE(shell.isTerminated());
}
