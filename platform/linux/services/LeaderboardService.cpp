/*
 * Holds the process-wide leaderboard service in a lazily filled slot, falling back to the offline
 * leaderboard until another is installed.
 */
#include "platform/linux/services/LeaderboardService.h"

#include "platform/linux/services/OfflineLeaderboard.h"
#include "platform/linux/services/ServiceSlot.h"

const char* const kLeaderboardAuthenticationDidChangeNotification = "GKPlayerAuthenticationDidChangeNotificationName";

namespace {
ServiceSlot<LeaderboardService, OfflineLeaderboard>& slot() {
    // A function-local static, so the slot is built on first call whatever order static objects in
    // other files are initialised in.
    static ServiceSlot<LeaderboardService, OfflineLeaderboard> service;
    return service;
}
}  // namespace

std::shared_ptr<LeaderboardService> leaderboardService() { return slot().current(); }

void setLeaderboardService(std::shared_ptr<LeaderboardService> service) { slot().install(std::move(service)); }
