// The leaderboard client: a report queue kept in "GameCenterData" until the
// service accepts each report, sent again at sign-in, also when the reports
// were made without a service; the file read by a strict schema.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/save/ArchivedObject.h"
#include "game/services/GCHelper.h"
#include "platform/foundation/AutoreleasePool.h"
#include "platform/foundation/FileIO.h"
#include "platform/foundation/KeyedArchiver.h"
#include "tests/game/screens/ScriptedServices.h"
#include "tests/game/world/WorldFixture.h"
#include "tests/support/LogCapture.h"

namespace {

// The leaderboard name that every score in these tests is reported under.
constexpr const char* kHighscore = "com.quindoral.kestrova.leaderboard.highscore";
// The name passed to archivePath; the client saves its queue under it, and the tests write and
// read it there.
constexpr const char* kQueueFile = "GameCenterData";

// An object stored under any class name with whatever fields the test writes.
class Stored : public Archivable {
public:
    // Writes an archive under any class name with whatever fields the callback encodes, so tests
    // can build files the real classes never write; initWithCoder answers false, so it serves only
    // for writing.
    Stored(std::string name, std::function<void(KeyedArchiver&)> encode)
        : name_(std::move(name)), encode_(std::move(encode)) {}
    const char* className() const override { return name_.c_str(); }
    void encodeWithCoder(KeyedArchiver& coder) const override { encode_(coder); }
    bool initWithCoder(KeyedUnarchiver&) override { return false; }

private:
    std::string name_;
    std::function<void(KeyedArchiver&)> encode_;
};

// What a stored report holds: its class and its fields.
struct Report {
    // The class name and field writer for one stored report; score and achievement build the
    // shapes the loader expects, and cases may build others by hand.
    std::string className;
    std::function<void(KeyedArchiver&)> encode;
};

// A report of class GKScore with a string category and a 64-bit value.
Report score(const std::string& category, int64_t value) {
    return {"GKScore", [=](KeyedArchiver& c) {
                c.encodeString(category, "category");
                c.encodeInt64(value, "value");
            }};
}

// A report of class GKAchievement with a string identifier and a double percentComplete.
Report achievement(const std::string& identifier, double percent) {
    return {"GKAchievement", [=](KeyedArchiver& c) {
                c.encodeString(identifier, "identifier");
                c.encodeDouble(percent, "percentComplete");
            }};
}

// A queue file of class "GCHelper" holding the reports given.
void writeQueue(const std::vector<Report>& scores, const std::vector<Report>& achievements) {
    // Owns the Stored reports until the save returns; the raw pointers handed to encodeObjects
    // point into it.
    std::vector<std::unique_ptr<Stored>> objects;
    // Runs inside the encode callback, so the reports are made during the save itself.
    auto pointers = [&objects](const std::vector<Report>& list) {
        std::vector<const Archivable*> out;
        for (const Report& report : list) {
            objects.push_back(std::make_unique<Stored>(report.className, report.encode));
            out.push_back(objects.back().get());
        }
        return out;
    };
    // A failed ASSERT here returns only from this helper; the test that called it carries on.
    ASSERT_TRUE(saveArchivedObject(Stored("GCHelper",
                                          [&](KeyedArchiver& c) {
                                              c.encodeObjects(pointers(scores), "ScoresToReport");
                                              c.encodeObjects(pointers(achievements), "AchievementsToReport");
                                          }),
                                   kQueueFile));
}

class GCHelperTest : public WorldFixture {
protected:
    // The shared client, made on first use, so a test that calls this early has a client listening
    // before any sign-in.
    GCHelper* client() { return GCHelper::sharedInstance(); }
    // The client of the next run, reading the queue file.
    GCHelper* restart() {
        // Settling first delivers any pending answers to the old client, so none reach the new
        // one; the new shared instance reads the queue file.
        services.settleLeaderboard();
        GCHelper::purgeSharedInstance();
        AutoreleasePool::drainCurrent();  // the old client goes, and stops listening
        return GCHelper::sharedInstance();
    }
    // The scores queued in the file, as the next run reads them.
    std::vector<int64_t> queuedInFile() {
        AutoreleasePool pool;  // the client read here goes at once
        std::vector<int64_t> values;
        // A missing or unreadable file gives no client, and so an empty list.
        if (GCHelper* stored = loadArchivedObject<GCHelper>(kQueueFile))
            for (const Ref<LeaderboardScore>& queued : stored->scoresToReport()) values.push_back(queued->value());
        return values;
    }
    // Every score the scripted service received, failed ones included, in the order sent.
    std::vector<int64_t> sentScores() {
        std::vector<int64_t> values;
        for (const ScriptedLeaderboard::Report& report : services.leaderboard->scoreReports())
            values.push_back(report.value);
        return values;
    }
    void signIn() {
        services.leaderboard->setSignedIn(true);
        services.settleLeaderboard();  // the sign-in reaches the client, which sends
        services.settleLeaderboard();  // the service's answers reach the client
    }

    ScriptedServices services;
};

TEST_F(GCHelperTest, WithoutTheServiceReportsAreQueuedAndSavedAndSentAtASignInInALaterRun) {
    // With no service, availability is false both in the client and in the game manager.
    setLeaderboardService(nullptr);
    EXPECT_FALSE(GCHelper::isGameCenterAvailable());
    EXPECT_FALSE(GameManager::sharedGameManager()->isGameCenterAvailable());
    {
        LogCapture log;
        client()->authenticateLocalUser();
        // Asking to authenticate with no service does nothing and logs nothing.
        EXPECT_TRUE(log.lines().empty());
    }
    client()->reportScore(kHighscore, 120);
    client()->reportAchievement("first.drive", 50);
    EXPECT_FALSE(client()->gameCenterAvailable());
    EXPECT_EQ(client()->achievementsToReport().size(), 1u);
    // The score is saved the moment it is reported, though nothing is sent.
    EXPECT_EQ(queuedInFile(), std::vector<int64_t>{120});
    EXPECT_TRUE(sentScores().empty());

    // A later run with the service: the player signs in and the queue goes.
    setLeaderboardService(services.leaderboard);
    // The new client reads the queue from the file; only the sign-in sends the 120 and the one
    // achievement, after which the queue is empty both in memory and in the file.
    GCHelper* next = restart();
    signIn();
    EXPECT_EQ(sentScores(), std::vector<int64_t>{120});
    EXPECT_EQ(services.leaderboard->achievementReports().size(), 1u);
    EXPECT_TRUE(next->scoresToReport().empty());
    EXPECT_TRUE(queuedInFile().empty());
}

TEST_F(GCHelperTest, AScoreBeforeSignInIsSavedAtOnceAndSentAtSignInAfterARestart) {
    LogCapture log;
    client()->authenticateLocalUser();
    EXPECT_EQ(services.leaderboard->authenticationRequests(), 1);
    EXPECT_TRUE(log.contains("Authenticating local user..."));
    client()->reportScore(kHighscore, 120);
    // A negative score is queued like any other, and the order of reports is kept.
    client()->reportScore(kHighscore, -5);
    EXPECT_EQ(queuedInFile(), (std::vector<int64_t>{120, -5}));
    EXPECT_TRUE(sentScores().empty());

    GCHelper* next = restart();
    ASSERT_EQ(next->scoresToReport().size(), 2u);
    // A restart keeps the queue but not the sign-in; the player is not authenticated until signIn.
    EXPECT_FALSE(next->userAuthenticated());
    signIn();
    EXPECT_TRUE(next->userAuthenticated());
    EXPECT_EQ(sentScores(), (std::vector<int64_t>{120, -5}));
    EXPECT_EQ(services.leaderboard->scoreReports()[0].name, kHighscore);
    EXPECT_TRUE(next->scoresToReport().empty());
    EXPECT_TRUE(queuedInFile().empty());
    EXPECT_TRUE(log.contains("Authentication changed: player authenticated."));
    EXPECT_TRUE(log.contains("Successfully sent score!"));

    // Sent at once and never queued, so the file stays empty.
    next->reportScore(kHighscore, 130);  // signed in: sent at once
    services.settleLeaderboard();
    EXPECT_EQ(sentScores().back(), 130);
    EXPECT_TRUE(queuedInFile().empty());
}

TEST_F(GCHelperTest, ASecondSignInNoticeResendsNothingAndSigningOutIsNoted) {
    client()->reportScore(kHighscore, 7);
    // The first send of 7 fails, so the report stays queued; the service still counts it as one
    // report.
    services.leaderboard->failNextReport("offline for a moment");
    signIn();
    services.leaderboard->setSignedIn(true);  // still signed in: no second resend
    services.settleLeaderboard();
    services.settleLeaderboard();
    // Only the failed attempt: a sign-in notice that changes nothing triggers no resend.
    EXPECT_EQ(sentScores().size(), 1u);

    LogCapture log;
    services.leaderboard->setSignedIn(false);
    services.settleLeaderboard();
    EXPECT_FALSE(client()->userAuthenticated());
    EXPECT_TRUE(log.contains("Authentication changed: player not authenticated"));
    signIn();  // a new sign-in resends the report that failed
    // The failed attempt plus the resend made at the new sign-in.
    EXPECT_EQ(sentScores().size(), 2u);
    EXPECT_TRUE(client()->scoresToReport().empty());
}

TEST_F(GCHelperTest, AFailedSendKeepsTheReportQueuedAndSaved) {
    // Made before the sign-in so that the client is there to hear it.
    client();
    signIn();
    LogCapture log;
    services.leaderboard->failNextReport("no route");
    client()->reportScore(kHighscore, 55);
    services.settleLeaderboard();
    // The log carries the reason the service gave for the failure.
    EXPECT_TRUE(log.contains("Score failed to send... will try again later. Reason: no route"));
    EXPECT_EQ(client()->scoresToReport().size(), 1u);
    EXPECT_EQ(queuedInFile(), std::vector<int64_t>{55});

    // An explicit resend sends the queued 55 again; once it succeeds, the queue is empty in memory
    // and in the file.
    client()->resendData();
    services.settleLeaderboard();
    EXPECT_TRUE(client()->scoresToReport().empty());
    EXPECT_TRUE(queuedInFile().empty());
}

TEST_F(GCHelperTest, AchievementsAndExpiredScoresLeaveTheQueueWithoutASave) {
    client();
    signIn();
    services.leaderboard->failNextReport("busy");
    client()->reportAchievement("first.drive", 100);
    services.settleLeaderboard();
    // The achievement whose send failed stays queued in memory.
    ASSERT_EQ(client()->achievementsToReport().size(), 1u);
    client()->resendData();
    services.settleLeaderboard();
    EXPECT_TRUE(client()->achievementsToReport().empty());
    // Two reports: the one that failed and the resend, which carries the same 100 percent.
    ASSERT_EQ(services.leaderboard->achievementReports().size(), 2u);
    EXPECT_EQ(services.leaderboard->achievementReports()[1].percent, 100);
    {
        AutoreleasePool pool;
        GCHelper* stored = loadArchivedObject<GCHelper>(kQueueFile);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->achievementsToReport().size(), 1u) << "the file keeps it until the next save";
    }

    // A queued value beyond 32 bits: the usual send narrows it, the other not.
    LeaderboardScore* big = LeaderboardScore::scoreWithCategory(kHighscore, (int64_t{1} << 32) + 3);
    client()->setScoresToReport({Ref<LeaderboardScore>(big)});
    // Narrowed to 32 bits, whose low part is 3, while the expired path sends all 64 bits; both
    // sends succeed, so the queue empties.
    client()->sendScore(big);
    client()->sendScoreExpired(big);
    services.settleLeaderboard();
    EXPECT_EQ(sentScores(), (std::vector<int64_t>{3, (int64_t{1} << 32) + 3}));
    EXPECT_TRUE(client()->scoresToReport().empty());
}

// A full queue holds the values 0 through kMaxQueuedReports - 1.
TEST_F(GCHelperTest, AFullQueueDropsItsOldestReportWithOrWithoutTheService) {
    std::vector<Ref<LeaderboardScore>> full;
    for (std::size_t i = 0; i < GCHelper::kMaxQueuedReports; ++i)
        full.emplace_back(LeaderboardScore::scoreWithCategory(kHighscore, static_cast<int64_t>(i)));
    // With the service the player is not signed in, so in both rounds the new score is only
    // queued; the second round restarts so the client sees no service.
    for (const bool withService : {true, false}) {
        SCOPED_TRACE(withService ? "with the service" : "without");
        if (!withService) {
            setLeaderboardService(nullptr);
            restart();
        }
        // Each round's newest value differs, so the second round cannot pass on what the first
        // round saved.
        const int64_t newest = withService ? 999 : 998;
        client()->setScoresToReport(full);
        client()->reportScore(kHighscore, static_cast<int32_t>(newest));
        const std::vector<int64_t> stored = queuedInFile();
        ASSERT_EQ(stored.size(), GCHelper::kMaxQueuedReports);
        // The oldest value, 0, was dropped to make room, so the file now starts at 1 and ends at
        // the newest.
        EXPECT_EQ(stored.front(), 1);
        EXPECT_EQ(stored.back(), newest);
    }
}

TEST_F(GCHelperTest, AQueueFileOutsideTheSchemaIsMovedAsideAndTheGameGoesOn) {
    // Names exactly kLeaderboardMaxNameBytes long are accepted, and one byte more is rejected.
    const std::string longest(kLeaderboardMaxNameBytes, 'c');
    const std::string tooLong(kLeaderboardMaxNameBytes + 1, 'c');
    std::vector<Report> tooMany;
    // The <= writes kMaxQueuedReports + 1 scores, exactly one too many.
    for (std::size_t i = 0; i <= GCHelper::kMaxQueuedReports; ++i) tooMany.push_back(score(kHighscore, 1));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void()> write;
        bool readable;
    };
    const std::vector<Case> cases = {
        {"at the limits",
         [&] {
             // Every bound at once: the smallest int64, the longest name, and percents of exactly
             // 0 and 100; a good file reads back as one score and two achievements.
             writeQueue({score(longest, std::numeric_limits<int64_t>::min())},
                        {achievement("a", 0), achievement("b", 100)});
         },
         true},
        {"not an archive", [] { ASSERT_TRUE(writeFileAtomically(archivePath(kQueueFile), {'n', 'o', 'p', 'e'})); },
         false},
        {"another class",
         [] { ASSERT_TRUE(saveArchivedObject(Stored("GameState", [](KeyedArchiver& c) { c.encodeInt(5, "Coins"); }),
                                             kQueueFile)); },
         false},
        {"an empty category", [] { writeQueue({score("", 1)}, {}); }, false},
        {"a category too long", [&] { writeQueue({score(tooLong, 1)}, {}); }, false},
        {"a score that is not an integer",
         [] {
             // The value is stored as a double, which the schema rejects even though the category
             // is valid.
             writeQueue({{"GKScore",
                          [](KeyedArchiver& c) {
                              c.encodeString(kHighscore, "category");
                              c.encodeDouble(1.5, "value");
                          }}},
                        {});
         },
         false},
        {"a percent above 100", [] { writeQueue({}, {achievement("a", 100.5)}); }, false},
        {"a percent below 0", [] { writeQueue({}, {achievement("a", -1)}); }, false},
        {"a percent that is not a number", [&] { writeQueue({}, {achievement("a", nan)}); }, false},
        {"an achievement among the scores", [] { writeQueue({achievement("a", 1)}, {}); }, false},
        {"too many scores", [&] { writeQueue(tooMany, {}); }, false},
        {"no achievement list",
         [] {
             // A file with only a score list and no achievement list.
             ASSERT_TRUE(saveArchivedObject(Stored("GCHelper", [](KeyedArchiver& c) { c.encodeObjects({}, "ScoresToReport"); }),
                                            kQueueFile));
         },
         false},
    };
    // Unreadable files are kept under names that start with the same prefix and are never removed,
    // so by each case their count equals the bad cases seen so far.
    int movedAside = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.write();
        LogCapture log;
        // Restarting makes the new client read whatever this case just wrote.
        GCHelper* loaded = restart();
        if (c.readable) {
            EXPECT_EQ(loaded->scoresToReport().size(), 1u);
            EXPECT_EQ(loaded->achievementsToReport().size(), 2u);
        } else {
            ++movedAside;
            EXPECT_TRUE(loaded->scoresToReport().empty());
            EXPECT_TRUE(loaded->achievementsToReport().empty());
            EXPECT_TRUE(log.contains("GameCenterData could not be read; kept as GameCenterData.unreadable"));
        }
        int asideFiles = 0;
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(archivePath(kQueueFile)).parent_path()))
            asideFiles += entry.path().filename().string().rfind("GameCenterData.unreadable", 0) == 0;
        EXPECT_EQ(asideFiles, movedAside);

        // Whether the file was read or moved aside, the new client still queues and saves.
        loaded->reportScore(kHighscore, 42);  // the game goes on with a working queue
        EXPECT_EQ(queuedInFile().back(), 42);
    }
}

}  // namespace
