#pragma once
// The leaderboard client. It signs the local player in at launch and reports
// scores (and achievements, which the game does not use), keeping every report
// in a queue saved to "GameCenterData" until the service has accepted it;
// reports made before the player signed in, or that failed, go again when the
// player signs in, also in a later run.
//
// Without a leaderboard service reports are still queued and saved, but
// nothing is sent in that run: they wait for a sign-in. The queue file is
// read strictly: two arrays of at most kMaxQueuedReports reports each, a
// category or identifier of 1 to 256 bytes, 64-bit scores, percents from 0 to
// 100. A file that breaks any of these is moved aside with a log line and the
// queue starts empty. When the queue is full the oldest report makes room.
//
// The queues and flags belong to the main thread: the service's sign-in
// notifications and report completions come on its own threads and are handed
// to the main queue.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/services/MainThreadLink.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Ref.h"
#include "platform/linux/services/LeaderboardReports.h"

class GCHelper : public Archivable {
public:
    static constexpr std::size_t kMaxQueuedReports = 256;

    // The one client: the saved queue, or an empty one when there is no
    // readable file. Made on first use under the class's lock.
    static GCHelper* sharedInstance();
    // Drops the shared client; the next sharedInstance reads the file again.
    static void purgeSharedInstance();

    ~GCHelper() override;
    const char* className() const override { return "GCHelper"; }

    // Keeps the queues and, when the service is there, follows the sign-in.
    bool initWithScoresToReport(std::vector<Ref<LeaderboardScore>> scores,
                                std::vector<Ref<LeaderboardAchievement>> achievements);
    void encodeWithCoder(KeyedArchiver& coder) const override;
    bool initWithCoder(KeyedUnarchiver& coder) override;

    // The leaderboard service exists here and the system is at least "4.1".
    static bool isGameCenterAvailable();
    bool gameCenterAvailable() const { return gameCenterAvailable_; }
    bool userAuthenticated() const { return userAuthenticated_; }

    void authenticateLocalUser();
    void reportScore(const std::string& category, int32_t score);
    void reportAchievement(const std::string& identifier, double percentComplete);
    // One attempt each; the queue changes when the service answers.
    void sendScore(LeaderboardScore* score);
    void sendAchievement(LeaderboardAchievement* achievement);
    void sendScoreExpired(LeaderboardScore* score);
    // Sends every queued achievement, then every queued score.
    void resendData();
    bool save() const;

    const std::vector<Ref<LeaderboardScore>>& scoresToReport() const { return scoresToReport_; }
    void setScoresToReport(std::vector<Ref<LeaderboardScore>> scores) { scoresToReport_ = std::move(scores); }
    const std::vector<Ref<LeaderboardAchievement>>& achievementsToReport() const { return achievementsToReport_; }
    void setAchievementsToReport(std::vector<Ref<LeaderboardAchievement>> achievements) {
        achievementsToReport_ = std::move(achievements);
    }

private:
    enum class SentReport { Score, Achievement, ExpiredScore };

    void authenticationChanged();
    void reportSent(SentReport kind, Archivable* report, const std::optional<std::string>& error);
    // A completion that hands the service's answer to the main thread.
    std::function<void(const std::optional<std::string>&)> completionFor(SentReport kind, Archivable* report);

    bool gameCenterAvailable_ = false;
    bool userAuthenticated_ = false;
    std::vector<Ref<LeaderboardScore>> scoresToReport_;
    std::vector<Ref<LeaderboardAchievement>> achievementsToReport_;
    Object* authenticationObserver_ = nullptr;  // the notification centre's token
    MainThreadLink<GCHelper> link_{this};
};
