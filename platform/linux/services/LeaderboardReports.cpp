/*
 * Builds, archives and restores the two leaderboard reports, a score and an achievement. Each
 * factory fills a fresh autoreleased object with the values as given. encodeWithCoder writes the
 * two fields under fixed keys. initWithCoder reads the same keys back and refuses the object
 * unless both are present and pass the name check, plus the percent check for achievements. A
 * refused read writes one log line and returns false.
 */
#include "platform/linux/services/LeaderboardReports.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Log.h"

namespace {

// Both bounds are inclusive, so 0 and 100 pass; a NaN fails both comparisons and is refused.
bool isValidPercent(double percent) { return percent >= 0 && percent <= 100; }

}  // namespace

bool isValidLeaderboardName(const std::string& name) {
    // Counts bytes, not characters: a 256-byte name passes and a 257-byte one fails.
    return !name.empty() && name.size() <= kLeaderboardMaxNameBytes;
}

// Takes the category as given; the length check is applied only when a stored score is read back.
LeaderboardScore* LeaderboardScore::scoreWithCategory(const std::string& category, int64_t value) {
    LeaderboardScore* score = createAutoreleased<LeaderboardScore>();
    score->category_ = category;
    score->value_ = value;
    return score;
}

void LeaderboardScore::encodeWithCoder(KeyedArchiver& coder) const {
    coder.encodeString(category_, "category");
    coder.encodeInt64(value_, "value");
}

bool LeaderboardScore::initWithCoder(KeyedUnarchiver& coder) {
    std::optional<std::string> category = coder.decodeString("category");
    std::optional<int64_t> value = coder.decodeInt64("value");
    // Any failure refuses the whole score: a missing key, an empty category or one over the byte
    // limit.
    if (!category || !value || !isValidLeaderboardName(*category)) {
        systemLog("GKScore: stored score refused");
        return false;
    }
    // Fields are assigned only after every check has passed, so a refused decode leaves the object
    // as it was.
    category_ = std::move(*category);
    value_ = *value;
    return true;
}

LeaderboardAchievement* LeaderboardAchievement::achievementWithIdentifier(const std::string& identifier,
                                                                          double percentComplete) {
    LeaderboardAchievement* achievement = createAutoreleased<LeaderboardAchievement>();
    achievement->identifier_ = identifier;
    achievement->percentComplete_ = percentComplete;
    return achievement;
}

void LeaderboardAchievement::encodeWithCoder(KeyedArchiver& coder) const {
    coder.encodeString(identifier_, "identifier");
    coder.encodeDouble(percentComplete_, "percentComplete");
}

bool LeaderboardAchievement::initWithCoder(KeyedUnarchiver& coder) {
    std::optional<std::string> identifier = coder.decodeString("identifier");
    std::optional<double> percent = coder.decodeDouble("percentComplete");
    if (!identifier || !percent || !isValidLeaderboardName(*identifier) || !isValidPercent(*percent)) {
        systemLog("GKAchievement: stored achievement refused");
        return false;
    }
    identifier_ = std::move(*identifier);
    percentComplete_ = *percent;
    return true;
}
