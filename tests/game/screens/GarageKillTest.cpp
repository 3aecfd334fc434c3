// A player buying in the garage may be killed at any moment: whatever the
// moment, the saved state must read back, and the coins spent must be exactly
// the prices of the products owned.
//
// The test runs itself again as the buyer: a child process that buys
// everything it can through the garage's buttons and reports each purchase on
// a pipe. After a scripted number of purchases the child is killed with
// SIGKILL wherever it happens to be, and the saved state is checked.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "game/screens/GarageCatalogue.h"
#include "game/screens/PurchaseLayer.h"
#include "game/screens/PurchaseScene.h"
#include "engine/render/CCLabelTTF.h"
#include "game/world/ArchivedObject.h"
#include "game/world/ZoomButton.h"
#include "platform/foundation/Folders.h"
#include "tests/game/screens/ScreenItems.h"
#include "tests/game/screens/ScreenRun.h"

extern char** environ;

namespace {

constexpr const char* kBuyerVariable = "KESTROVA_GARAGE_BUYER";
constexpr int kKills = 100;
constexpr int kStartingCoins = 40000;  // more than everything costs

class GarageKill : public ScreenTest {
protected:
    // The child: buys every truck, time card and wheel it can, reporting each.
    void buyUntilKilled(int reportFd) {
        start([] { return PurchaseScene::node(); });
        PurchaseLayer* garage = running<PurchaseScene>()->layer();
        for (const char* category : {"shop_truck.png", "shop_wheel.png"}) {
            tap(itemShowing(garage, category));
            for (;;) {
                frames(31);
                ZoomButton* buy = garage->chooseButton();
                if (buy->isEnabled() && buy->uplabel()->string() == "Buy") {
                    const int before = GameState::sharedInstance()->getCoins();
                    tap(buy);
                    if (GameState::sharedInstance()->getCoins() != before && write(reportFd, "p", 1) != 1) return;
                }
                if (garage->currentPosition() == garageProductCount(garage->currentCategory())) break;
                tap(itemShowing(garage, "shop_right.png"));
            }
        }
        if (write(reportFd, "d", 1) != 1) return;
        for (;;) pause();
    }

    // Runs the buyer on the documents folder; kills it after the purchases.
    // Answers false when it ended before that.
    static bool runBuyerAndKill(int purchases) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        const std::string variable =
            std::string(kBuyerVariable) + "=" + std::to_string(fds[1]) + ":" + documentsDirectory();
        std::vector<std::string> environment{variable};
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind(kBuyerVariable, 0) != 0) environment.emplace_back(*e);
        std::vector<char*> envp;
        for (std::string& entry : environment) envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
        std::string filter = "--gtest_filter=GarageKill.*";
        char* argv[] = {program.data(), filter.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t child = 0;
        const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (spawned != 0) {
            close(fds[0]);
            return false;
        }
        int reported = 0;
        bool done = false;
        char report = 0;
        while (reported < purchases && !done && read(fds[0], &report, 1) == 1) {
            if (report == 'd') done = true;
            else ++reported;
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(fds[0]);
        return reported == purchases || done;
    }

    static int ownedValue(const GameState& state) {
        int value = 0;
        for (int category : {kGarageTrucks, kGarageWheels})
            for (int position = 1; position <= garageProductCount(category); ++position) {
                const int id = garageProductId(category, position);
                if (state.havingProduct(id))
                    value += static_cast<int>(GameManager::sharedGameManager()->getProductsPrice(id));
            }
        return value;
    }
};

}  // namespace

TEST_F(GarageKill, CoinsAreNeverSpentWithoutTheProduct) {
    if (const char* buyer = std::getenv(kBuyerVariable)) {
        const std::string setting = buyer;
        const std::size_t colon = setting.find(':');
        std::filesystem::remove(documentsDirectory());  // this run's own empty folder
        setDocumentsDirectory(setting.substr(colon + 1));
        buyUntilKilled(std::atoi(setting.substr(0, colon).c_str()));
        return;
    }
    std::mt19937 seeds(18);
    int purchasesSeen = 0;
    for (int k = 0; k < kKills; ++k) {
        // Every run starts from a new player with coins for everything.
        std::filesystem::remove(archivePath("GameState"));
        GameState::purgeSharedInstance();
        GameState::sharedInstance()->setCoins(kStartingCoins);
        GameState::purgeSharedInstance();
        const int purchases = 1 + static_cast<int>(seeds() % 3);
        ASSERT_TRUE(runBuyerAndKill(purchases)) << "kill " << k;

        ArchiveLoad outcome = ArchiveLoad::Missing;
        GameState* saved = loadArchivedObject<GameState>("GameState", &outcome);
        ASSERT_EQ(outcome, ArchiveLoad::Loaded) << "kill " << k;
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->getCoins() + ownedValue(*saved), kStartingCoins) << "kill " << k;
        purchasesSeen += purchases;
    }
    EXPECT_GE(purchasesSeen, kKills);
}
