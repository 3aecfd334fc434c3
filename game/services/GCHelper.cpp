/*
 * Keeps leaderboard scores and achievements in two capped queues, archives them after each change,
 * and sends them to the leaderboard service while the local player is signed in. A report comes in
 * through reportScore or reportAchievement and is queued and saved. It is sent at once only if the
 * player is already signed in; otherwise resendData sends the whole queue when a sign-in
 * notification reports a new sign-in. Service answers and sign-in notifications are posted on to
 * the main queue through a MainThreadLink, which the destructor cuts. Apart from the full-queue
 * drop, a report leaves its queue only on a successful answer.
 */
#include "game/services/GCHelper.h"

#include <algorithm>
#include <mutex>

#include "game/save/ArchivedObject.h"
#include "game/services/GameManager.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/linux/services/LeaderboardService.h"

namespace {

constexpr const char* kFileName = "GameCenterData";
constexpr const char* kScoresKey = "ScoresToReport";
constexpr const char* kAchievementsKey = "AchievementsToReport";

SharedInstance<GCHelper> sharedClient;

// Borrows raw pointers for the archiver; the Refs in the queue keep every object alive while the
// list is used.
std::vector<const Archivable*> archivables(const auto& reports) {
    std::vector<const Archivable*> list;
    for (const auto& report : reports) list.push_back(report.get());
    return list;
}

// Appends a report, making room by dropping the oldest when the queue is full.
template <class Report>
void enqueue(std::vector<Ref<Report>>& queue, Report* report) {
    if (queue.size() >= GCHelper::kMaxQueuedReports) {
        systemLog("GCHelper: report queue full, the oldest report is dropped");
        queue.erase(queue.begin());
    }
    queue.emplace_back(report);
}

// Matches by object identity, not by value, so only the exact object the completion carried is
// removed; another queued report with the same category and score stays.
template <class Report>
void removeReport(std::vector<Ref<Report>>& queue, const Archivable* report) {
    std::erase_if(queue, [report](const Ref<Report>& queued) { return queued.get() == report; });
}

}  // namespace

// The factory runs only when no shared client exists. If loading the archive fails (no file, or
// initWithCoder refuses it), the client starts with two empty queues.
GCHelper* GCHelper::sharedInstance() {
    return sharedClient.get([] {
        if (GCHelper* loaded = loadArchivedObject<GCHelper>(kFileName)) return Ref<GCHelper>(loaded);
        return newObject<GCHelper>([](GCHelper* client) { return client->initWithScoresToReport({}, {}); });
    });
}

void GCHelper::purgeSharedInstance() { sharedClient.purge(); }

// Cutting the link first makes any completion or notification block still waiting on the main
// queue find no client and do nothing.
GCHelper::~GCHelper() {
    link_.cut();
    if (authenticationObserver_) NSNotificationCenter::defaultCenter()->removeObserver(authenticationObserver_);
}

bool GCHelper::isGameCenterAvailable() { return GameManager::sharedGameManager()->isGameCenterAvailable(); }

bool GCHelper::initWithScoresToReport(std::vector<Ref<LeaderboardScore>> scores,
                                      std::vector<Ref<LeaderboardAchievement>> achievements) {
    // The observer is added only once per object, even if this init runs again on the same client.
    if (!init()) return false;
    scoresToReport_ = std::move(scores);
    achievementsToReport_ = std::move(achievements);
    gameCenterAvailable_ = isGameCenterAvailable();
    if (gameCenterAvailable_ && !authenticationObserver_) {
        // The block captures the link, not this, so a notification arriving after the client is
        // gone reaches nothing; the hop to the main queue keeps authenticationChanged on the
        // thread that owns the queues.
        authenticationObserver_ = NSNotificationCenter::defaultCenter()->addObserverForName(
            kLeaderboardAuthenticationDidChangeNotification, nullptr, [link = link_](NSNotification*) {
                enqueueOnMainThread([link] {
                    if (GCHelper* client = link.get()) client->authenticationChanged();
                });
            });
    }
    return true;
}

void GCHelper::encodeWithCoder(KeyedArchiver& coder) const {
    coder.encodeObjects(archivables(scoresToReport_), kScoresKey);
    coder.encodeObjects(archivables(achievementsToReport_), kAchievementsKey);
}

bool GCHelper::initWithCoder(KeyedUnarchiver& coder) {
    std::optional<std::vector<Ref<LeaderboardScore>>> scores = coder.decodeObjects<LeaderboardScore>(kScoresKey);
    std::optional<std::vector<Ref<LeaderboardAchievement>>> achievements =
        coder.decodeObjects<LeaderboardAchievement>(kAchievementsKey);
    // Both arrays must decode and each must hold at most kMaxQueuedReports (256) reports;
    // otherwise nothing is kept and the load fails as a whole, so a half-read queue is never used.
    if (!scores || !achievements || scores->size() > kMaxQueuedReports || achievements->size() > kMaxQueuedReports) {
        systemLog("GCHelper: stored report queue refused");
        return false;
    }
    return initWithScoresToReport(std::move(*scores), std::move(*achievements));
}

bool GCHelper::save() const { return saveArchivedObject(*this, kFileName); }

// Only starts the sign-in; its outcome arrives later as the authentication notification, which
// runs authenticationChanged.
void GCHelper::authenticateLocalUser() {
    if (!gameCenterAvailable_) return;
    systemLog("Authenticating local user...");
    std::shared_ptr<LeaderboardService> service = leaderboardService();
    if (!service->isLocalPlayerAuthenticated()) {
        service->authenticateLocalPlayer();
    } else {
        systemLog("Already authenticated!");
    }
}

// Acts only on a change of state, so repeated notifications with the same state neither log nor
// resend. Only a change from signed out to signed in resends the queues.
void GCHelper::authenticationChanged() {
    const bool authenticated = leaderboardService()->isLocalPlayerAuthenticated();
    if (authenticated && !userAuthenticated_) {
        systemLog("Authentication changed: player authenticated.");
        userAuthenticated_ = true;
        resendData();
    } else if (!authenticated && userAuthenticated_) {
        systemLog("Authentication changed: player not authenticated");
        userAuthenticated_ = false;
    }
}

void GCHelper::reportScore(const std::string& category, int32_t score) {
    if (!isValidLeaderboardName(category)) {
        systemLog("GCHelper: score for a leaderboard name of %zu bytes refused", category.size());
        return;
    }
    // The report is queued and saved before any send, so it survives a failed send or a quit
    // before the answer; if the player is not signed in, it waits for the next resendData.
    LeaderboardScore* queued = LeaderboardScore::scoreWithCategory(category, score);
    enqueue(scoresToReport_, queued);
    save();
    if (userAuthenticated_) sendScore(queued);
}

void GCHelper::reportAchievement(const std::string& identifier, double percentComplete) {
    // The negated range test also refuses NaN, because every comparison with NaN is false.
    if (!isValidLeaderboardName(identifier) || !(percentComplete >= 0 && percentComplete <= 100)) {
        systemLog("GCHelper: achievement refused");
        return;
    }
    LeaderboardAchievement* queued = LeaderboardAchievement::achievementWithIdentifier(identifier, percentComplete);
    enqueue(achievementsToReport_, queued);
    save();
    if (userAuthenticated_) sendAchievement(queued);
}

// The Ref keeps the report alive even if it has already left its queue, for example through a
// full-queue drop, before the answer is handled.
std::function<void(const std::optional<std::string>&)> GCHelper::completionFor(SentReport kind, Archivable* report) {
    // The report stays alive until its answer has been handled on the main thread.
    return [link = link_, kind, queued = Ref<Archivable>(report)](const std::optional<std::string>& error) {
        enqueueOnMainThread([link, kind, queued, error] {
            if (GCHelper* client = link.get()) client->reportSent(kind, queued.get(), error);
        });
    };
}

void GCHelper::sendScore(LeaderboardScore* score) {
    // The service gets the queued value as a 32-bit score.
    const int64_t value = static_cast<int32_t>(score->value());
    leaderboardService()->reportScore(score->category(), value, completionFor(SentReport::Score, score));
}

void GCHelper::sendScoreExpired(LeaderboardScore* score) {
    leaderboardService()->reportScore(score->category(), score->value(),
                                      completionFor(SentReport::ExpiredScore, score));
}

void GCHelper::sendAchievement(LeaderboardAchievement* achievement) {
    leaderboardService()->reportAchievement(achievement->identifier(), achievement->percentComplete(),
                                            completionFor(SentReport::Achievement, achievement));
}

// A failed answer leaves the report queued, so it is sent again at the next sign-in. A successful
// Score answer removes the report and saves the shorter queue.
void GCHelper::reportSent(SentReport kind, Archivable* report, const std::optional<std::string>& error) {
    const char* reason = error ? error->c_str() : "";
    switch (kind) {
        case SentReport::Score:
            if (error) {
                systemLog("Score failed to send... will try again later. Reason: %s", reason);
                return;
            }
            systemLog("Successfully sent score!");
            removeReport(scoresToReport_, report);
            save();
            return;
        case SentReport::ExpiredScore:
            if (error) {
                systemLog("Score failed to send... will try again later.  Reason: %s", reason);
                return;
            }
            systemLog("Successfully sent score!");
            removeReport(scoresToReport_, report);
            return;
        case SentReport::Achievement:
            if (error) {
                systemLog("Achievement failed to send... will try again                                       "
                          "later.  Reason: %s",
                          reason);
                return;
            }
            systemLog("Successfully sent archievement!");
            removeReport(achievementsToReport_, report);
            return;
    }
}

// Each queued report becomes its own request, achievements first; with three achievements and two
// scores, five requests go out and five completions come back later.
void GCHelper::resendData() {
    // The answers change the queues later, on the main queue; the walks go
    // over copies all the same.
    const std::vector<Ref<LeaderboardAchievement>> achievements = achievementsToReport_;
    for (const Ref<LeaderboardAchievement>& achievement : achievements) sendAchievement(achievement.get());
    const std::vector<Ref<LeaderboardScore>> scores = scoresToReport_;
    for (const Ref<LeaderboardScore>& score : scores) sendScore(score.get());
}
