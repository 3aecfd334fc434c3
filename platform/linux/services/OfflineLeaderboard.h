#pragma once
// The leaderboard service on a system without one: unavailable, nobody signs
// in, and a report fails at once (on the caller's thread).

#include "platform/linux/services/LeaderboardService.h"

class OfflineLeaderboard : public LeaderboardService {
public:
    bool isAvailable() const override { return false; }
    bool isLocalPlayerAuthenticated() const override { return false; }
    void authenticateLocalPlayer() override {}
    void reportScore(const std::string& category, int64_t value, Completion completion) override;
    void reportAchievement(const std::string& identifier, double percentComplete, Completion completion) override;
};
