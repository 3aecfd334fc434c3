#pragma once
// The two kinds of report the leaderboard service takes: a score for a
// leaderboard (its category) and an achievement's percent complete. Both keep
// themselves in keyed archives under the platform's class names; reading one
// back checks it strictly: a category or identifier of 1 to 256 bytes, a
// 64-bit score, a percent from 0 to 100.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/foundation/Archivable.h"

inline constexpr std::size_t kLeaderboardMaxNameBytes = 256;

// Whether a category or achievement identifier may be stored and sent.
bool isValidLeaderboardName(const std::string& name);

class LeaderboardScore : public Archivable {
public:
    static LeaderboardScore* scoreWithCategory(const std::string& category, int64_t value);
    const char* className() const override { return "GKScore"; }
    void encodeWithCoder(KeyedArchiver& coder) const override;
    bool initWithCoder(KeyedUnarchiver& coder) override;

    const std::string& category() const { return category_; }
    int64_t value() const { return value_; }

private:
    std::string category_;
    int64_t value_ = 0;
};

class LeaderboardAchievement : public Archivable {
public:
    static LeaderboardAchievement* achievementWithIdentifier(const std::string& identifier, double percentComplete);
    const char* className() const override { return "GKAchievement"; }
    void encodeWithCoder(KeyedArchiver& coder) const override;
    bool initWithCoder(KeyedUnarchiver& coder) override;

    const std::string& identifier() const { return identifier_; }
    double percentComplete() const { return percentComplete_; }

private:
    std::string identifier_;
    double percentComplete_ = 0;
};
