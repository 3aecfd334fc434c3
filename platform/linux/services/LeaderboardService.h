#pragma once
// The leaderboard service: whether it exists on this system, the local
// player's sign-in, and score and achievement reports. The service works on
// threads of its own: it posts the authentication change and runs report
// completions there, so callers hand the results to the main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>

// Posted on the default notification centre, on a thread of the service,
// whenever the local player's sign-in may have changed.
extern const char* const kLeaderboardAuthenticationDidChangeNotification;

class LeaderboardService {
public:
    // The error's description when the report failed, nothing when it was accepted.
    using Completion = std::function<void(const std::optional<std::string>& error)>;

    virtual ~LeaderboardService() = default;

    // Whether the service exists here at all.
    virtual bool isAvailable() const = 0;
    virtual bool isLocalPlayerAuthenticated() const = 0;
    // Starts the sign-in; the outcome arrives only as the notification.
    virtual void authenticateLocalPlayer() = 0;
    // Each completion runs once, on a thread of the service.
    virtual void reportScore(const std::string& category, int64_t value, Completion completion) = 0;
    virtual void reportAchievement(const std::string& identifier, double percentComplete, Completion completion) = 0;
};

// The installed service, or the offline one when none is installed.
std::shared_ptr<LeaderboardService> leaderboardService();
// Installs a service (nothing: back to the offline default).
void setLeaderboardService(std::shared_ptr<LeaderboardService> service);
