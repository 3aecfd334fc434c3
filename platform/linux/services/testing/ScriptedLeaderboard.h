#pragma once
// A leaderboard service for tests that works on a thread of its own, as the
// real one does: the sign-in notification is posted there and report
// completions run there. Reports succeed unless the test queued failures.
// waitForWorker() lets the test wait until everything asked so far has run.

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/SerialQueue.h"
#include "platform/linux/services/LeaderboardService.h"

class ScriptedLeaderboard : public LeaderboardService {
public:
    struct Report {
        std::string name;  // category or achievement identifier
        int64_t value = 0;
        double percent = 0;
        bool accepted = false;
    };

    bool isAvailable() const override { return available; }
    bool isLocalPlayerAuthenticated() const override;
    void authenticateLocalPlayer() override;
    void reportScore(const std::string& category, int64_t value, Completion completion) override;
    void reportAchievement(const std::string& identifier, double percentComplete, Completion completion) override;

    // Signs the player in or out and posts the change from the service's thread.
    void setSignedIn(bool signedIn);
    // The next report fails with this description.
    void failNextReport(const std::string& description);
    void waitForWorker() { worker_.sync([] {}); }
    std::vector<Report> scoreReports() const;
    std::vector<Report> achievementReports() const;
    int authenticationRequests() const;

    bool available = true;

private:
    void report(std::vector<Report>& list, Report report, Completion completion);

    mutable std::mutex mutex_;
    bool signedIn_ = false;
    int authenticationRequests_ = 0;
    std::deque<std::string> failures_;
    std::vector<Report> scores_;
    std::vector<Report> achievements_;
    SerialQueue worker_;  // last: it finishes its blocks before the rest goes
};
