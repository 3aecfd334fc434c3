// A player passing a level may be killed at any moment: whatever the moment,
// the next start finds the level's score only together with the next level
// open, reads the save it finds without setting anything aside, and leaves no
// temporary file of an interrupted save behind.
//
// The test runs itself again as the player: a child process that plays a
// scripted pass of the flat test level (the truck near the finish with two
// goods, each paying coins when it is counted, then the pass itself). Half
// the kills come from inside the child, just before its n-th rename or fsync,
// so that every moment of every save of the pass is met; the other half from
// this process with SIGKILL once the child has reported a chosen frame,
// landing wherever the child then is. The moments come from a fixed seed.

#include <box2d/b2_body.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/CCDirector.h"
#include "engine/core/CCScheduler.h"
#include "game/save/ArchivedObject.h"
#include "game/services/GameManager.h"
#include "game/save/GameState.h"
#include "game/world/Truck.h"
#include "game/world/PhysicsConventions.h"
#include "game/screens/level/mainSceneLayer.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/NSUserDefaults.h"
#include "tests/game/world/FileCallFaults.h"
#include "tests/game/world/LevelSceneTest.h"
#include "tests/game/world/ScriptedGameRandom.h"
#include "tests/game/world/TestLevels.h"
#include "tests/support/KillableChild.h"
#include "tests/support/LogCapture.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kPlayerVariable = "KESTROVA_LEVEL_PASS_PLAYER";
constexpr int kKills = 100;
constexpr int kPlayersAtOnce = 4;
constexpr int kSecond = 60;
constexpr char kFrameReport = 'f';
constexpr char kPassedReport = 'd';

class LevelPassKill : public LevelSceneTest {
protected:
    // The scripted pass, from a level just built to the level-end screen:
    // the truck put near the finish, two goods of type 1 dropped into its bed,
    // then the accelerator held. `eachFrame` runs after every frame of it.
    // Answers whether the level passed.
    bool playThePass(const std::function<void()>& eachFrame) {
        ScriptedGameRandom noDecorations({0});
        if (!play(kFlatTestLevel)) return false;
        GameManager* manager = GameManager::sharedGameManager();
        auto frames = [&](int count, const std::function<bool()>& done) {
            for (int frame = 0; frame < count; ++frame) {
                tick();
                eachFrame();
                if (done()) return true;
            }
            return false;
        };
        auto never = [] { return false; };
        frames(kSecond / 2, never);  // the truck lands
        moveTruckTo(level->groundMaxX() - level->truck()->contentSize().width - 2);
        const CGPoint bed = pointsFromMetres(level->truck()->body()->GetWorldPoint(b2Vec2(-1.0f, 2.0f)));
        if (!level->addGoodsEx(bed, 1) || !level->addGoodsEx({bed.x, bed.y + 40}, 1)) return false;
        frames(kSecond / 2, never);  // the goods settle
        keys.accelerator = true;
        const bool ended = frames(20 * kSecond, [&] { return manager->paused(); });
        keys.accelerator = false;
        return ended && manager->passLevelType() == kPassLevelTypePassed;
    }

    // A frame of the game without its drawing, which saves nothing: the
    // scheduler's turn (actions, the level's update and clock) of 1/60 s.
    void tick() { director->scheduler()->update(1.0 / kSecond); }

    // A new player's save, and nothing else, in a documents folder of its own.
    static void startFromANewPlayer(const std::string& folder) {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        setDocumentsDirectory(folder);
        GameState::purgeSharedInstance();
        GameManager::purgeSharedGameManager();
        GameState::sharedInstance();
        GameState::purgeSharedInstance();
    }

    // The child: plays the pass, killing itself before the file call the
    // setting names, or reporting every frame when it names none.
    void playUntilKilled(const KillableChildRole& parent) {
        const std::size_t colon = parent.setting.find(':');
        std::filesystem::remove(documentsDirectory());  // this run's own empty folder
        setDocumentsDirectory(parent.setting.substr(colon + 1));
        const int call = std::stoi(parent.setting.substr(0, colon));
        killBeforeFileCall(call);
        const bool passed = playThePass([&] {
            if (call == 0) parent.report(kFrameReport);
        });
        if (!passed || !parent.report(kPassedReport)) return;
        for (;;) pause();
    }

    static std::vector<std::string> temporaryFilesLeft() {
        std::vector<std::string> left;
        for (const fs::directory_entry& entry : fs::directory_iterator(documentsDirectory()))
            if (entry.path().filename().string().find(".tmp-") != std::string::npos)
                left.push_back(entry.path().filename().string());
        return left;
    }
};

}  // namespace

TEST_F(LevelPassKill, AScoreIsNeverSavedWithoutTheNextLevelOpen) {
    if (std::optional<KillableChildRole> parent = killableChildRole(kPlayerVariable)) {
        playUntilKilled(*parent);
        return;
    }
    const std::string folder = documentsDirectory();
    // The pass played here first: how many frames and file calls it takes,
    // from which frame on the pass sequence runs, and what it saves.
    startFromANewPlayer(folder + "/played-here");
    int frames = 0;
    int finishFrame = 0;
    killBeforeFileCall(0);
    ASSERT_TRUE(playThePass([&] {
        ++frames;
        if (!finishFrame && level->exited()) finishFrame = frames;
    }));
    const int calls = fileCallsCounted();
    const int passedScore = GameState::sharedInstance()->getScore(1);
    const int coinsAfterThePass = GameState::sharedInstance()->getCoins();
    ASSERT_GT(calls, 0);
    ASSERT_GT(finishFrame, 0);
    endScene();

    // Each kill in its own folder; a few players run at once.
    struct Kill {
        std::string folder;
        bool fromInside = false;
        int moment = 0;
        std::unique_ptr<KillableChild> player;
        // The player said the pass had ended before it was killed.
        bool reportedThePass = false;
    };
    std::mt19937 moments(28);
    int before = 0, passed = 0, temporaryFilesRemoved = 0, restored = 0;
    for (int first = 0; first < kKills; first += kPlayersAtOnce) {
        std::vector<Kill> kills;
        for (int kill = first; kill < std::min(first + kPlayersAtOnce, kKills); ++kill) {
            // Inside: just before a file call, or just after the last one.
            // From here: at a frame of the pass sequence.
            Kill k{folder + "/kill-" + std::to_string(kill), kill % 2 == 0, 0, nullptr};
            k.moment = k.fromInside ? 1 + static_cast<int>(moments() % static_cast<unsigned>(calls + 1))
                                    : finishFrame + static_cast<int>(moments() % static_cast<unsigned>(frames - finishFrame + 1));
            startFromANewPlayer(k.folder);
            k.player = std::make_unique<KillableChild>("LevelPassKill.*", kPlayerVariable,
                                                       std::to_string(k.fromInside ? k.moment : 0) + ":" + k.folder);
            ASSERT_TRUE(k.player->started());
            kills.push_back(std::move(k));
        }
        // The players killed from here first, so that they die near their frame.
        std::stable_partition(kills.begin(), kills.end(), [](const Kill& k) { return !k.fromInside; });
        for (Kill& k : kills) {
            SCOPED_TRACE(testing::Message() << k.folder << (k.fromInside ? " before file call " : " at frame ") << k.moment);
            if (k.fromInside) {
                // Other saves than the pass's (the user defaults, the
                // leaderboard's queue) need not fall at the same calls in
                // every process, so a player may end the pass before the call
                // it was to die at: whatever it reported must be saved.
                k.reportedThePass = k.player->nextReport() == kPassedReport;
            } else {
                for (int frame = 0; frame < k.moment && k.player->nextReport() == kFrameReport;) ++frame;
            }
            EXPECT_TRUE(k.player->kill());
        }
        for (const Kill& k : kills) {
            SCOPED_TRACE(testing::Message() << k.folder << (k.fromInside ? " before file call " : " at frame ") << k.moment);
            setDocumentsDirectory(k.folder);
            LogCapture log;
            GameState::purgeSharedInstance();
            GameState* next = GameState::sharedInstance();
            // The level end also counts an event for the rating prompt in the
            // user defaults, which the next launch reads too.
            NSUserDefaults::standardUserDefaults();
            const int score = next->getScore(1);
            const int nextLevel = next->getScore(2);
            const bool wasBefore = score == GameState::kScoreOpen && nextLevel == GameState::kScoreLocked;
            const bool wasPassed = score == passedScore && nextLevel == GameState::kScoreOpen;
            EXPECT_TRUE(wasBefore || wasPassed) << "level 1 " << score << ", level 2 " << nextLevel;
            if (k.reportedThePass) {
                EXPECT_TRUE(wasPassed) << "the pass was reported but not saved";
            }
            if (wasPassed) {
                EXPECT_EQ(next->getCoins(), coinsAfterThePass);
            }
            EXPECT_FALSE(log.contains("kept as")) << "a save was set aside";
            EXPECT_EQ(temporaryFilesLeft(), std::vector<std::string>{});
            before += wasBefore;
            passed += wasPassed;
            restored += log.contains("started from the last good save");
            temporaryFilesRemoved += static_cast<int>(std::count_if(log.lines().begin(), log.lines().end(), [](const std::string& line) {
                return line.find("left by an interrupted save") != std::string::npos;
            }));
        }
    }
    GameState::purgeSharedInstance();
    setDocumentsDirectory(folder);
    std::cout << kKills << " kills in a pass of " << frames << " frames (the finish at " << finishFrame << ") and "
              << calls << " file calls: " << before << " before the pass, " << passed << " passed, " << restored
              << " restored from the last good save, " << temporaryFilesRemoved << " temporary files removed\n";
    RecordProperty("before_the_pass", before);
    RecordProperty("passed", passed);
    RecordProperty("restored", restored);
    RecordProperty("temporary_files_removed", temporaryFilesRemoved);
}
