/*
 * One mutex guards all recorded state, while the sign-in notification and report completions run
 * on the serial worker queue after the lock is released. A test sets up state, calls the service,
 * then waitForWorker() before checking the callbacks' effects.
 */
#include "platform/linux/services/testing/ScriptedLeaderboard.h"

#include "platform/foundation/NSNotificationCenter.h"

bool ScriptedLeaderboard::isLocalPlayerAuthenticated() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return signedIn_;
}

void ScriptedLeaderboard::authenticateLocalPlayer() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++authenticationRequests_;
}

void ScriptedLeaderboard::setSignedIn(bool signedIn) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        signedIn_ = signedIn;
    }
    // The flag is set before the post is queued, so an observer reading isLocalPlayerAuthenticated
    // on the worker sees the new value.
    worker_.async([] {
        NSNotificationCenter::defaultCenter()->postNotificationName(kLeaderboardAuthenticationDidChangeNotification);
    });
}

void ScriptedLeaderboard::failNextReport(const std::string& description) {
    std::lock_guard<std::mutex> lock(mutex_);
    failures_.push_back(description);
}

void ScriptedLeaderboard::reportScore(const std::string& category, int64_t value, Completion completion) {
    report(scores_, Report{category, value, 0, false}, std::move(completion));
}

void ScriptedLeaderboard::reportAchievement(const std::string& identifier, double percentComplete,
                                            Completion completion) {
    report(achievements_, Report{identifier, 0, percentComplete, false}, std::move(completion));
}

void ScriptedLeaderboard::report(std::vector<Report>& list, Report report, Completion completion) {
    std::optional<std::string> error;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Queued failures go out in order, one per report of either kind: after
        // failNextReport("a"), a reportAchievement fails with "a" and the next reportScore
        // succeeds.
        if (!failures_.empty()) {
            error = failures_.front();
            failures_.pop_front();
        }
        report.accepted = !error;
        // A failed report is still recorded, with accepted false.
        list.push_back(std::move(report));
    }
    // The completion gets nullopt on success or the failure text; an empty completion is skipped.
    worker_.async([completion = std::move(completion), error] {
        if (completion) completion(error);
    });
}

// A copy, so the test can read it while the worker keeps running.
std::vector<ScriptedLeaderboard::Report> ScriptedLeaderboard::scoreReports() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return scores_;
}

std::vector<ScriptedLeaderboard::Report> ScriptedLeaderboard::achievementReports() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return achievements_;
}

int ScriptedLeaderboard::authenticationRequests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return authenticationRequests_;
}
