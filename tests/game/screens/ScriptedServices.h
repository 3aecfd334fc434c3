#pragma once
// The scripted store, leaderboard, reachability and link opener installed for
// one test, a clock for the rating prompt that the test sets, and no shared
// purchase handler, leaderboard client or rating prompt left over from another
// test. Everything goes back when the object goes.

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "game/services/ApplicationInfo.h"
#include "game/services/GCHelper.h"
#include "game/services/InAppIAPHelper.h"
#include "game/services/Quillavet.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/linux/services/testing/RecordingUrlOpener.h"
#include "platform/linux/services/testing/ScriptedLeaderboard.h"
#include "platform/linux/services/testing/ScriptedReachability.h"
#include "platform/linux/services/testing/ScriptedStore.h"

class ScriptedServices {
public:
    ScriptedServices() {
        dropSharedClients();
        setStoreService(store);
        setLeaderboardService(leaderboard);
        setNetworkReachability(reachability);
        setUrlOpener(opener);
        Quillavet::setDateSource([this] { return now.load(); });
    }
    ~ScriptedServices() {
        leaderboard->waitForWorker();
        dropSharedClients();
        Quillavet::setDateSource(nullptr);
        setApplicationInfo({});
        setUrlOpener(nullptr);
        setNetworkReachability(nullptr);
        setLeaderboardService(nullptr);
        setStoreService(nullptr);
    }
    ScriptedServices(const ScriptedServices&) = delete;
    ScriptedServices& operator=(const ScriptedServices&) = delete;

    // Lets the leaderboard's thread finish, then runs what it handed to the main thread.
    void settleLeaderboard() {
        leaderboard->waitForWorker();
        drainMainQueue();
    }

    std::shared_ptr<ScriptedStore> store = std::make_shared<ScriptedStore>();
    std::shared_ptr<ScriptedLeaderboard> leaderboard = std::make_shared<ScriptedLeaderboard>();
    std::shared_ptr<ScriptedReachability> reachability = std::make_shared<ScriptedReachability>();
    std::shared_ptr<RecordingUrlOpener> opener = std::make_shared<RecordingUrlOpener>();
    std::atomic<double> now{1.5e9};

private:
    static void dropSharedClients() {
        Quillavet::purgeSharedInstance();
        InAppIAPHelper::purgeSharedHelper();
        GCHelper::purgeSharedInstance();
        drainMainQueue();  // blocks for the clients just dropped find nothing
    }
};

// Records the notifications of the given names while it lives.
class NotificationLog {
public:
    struct Entry {
        std::string name;
        Ref<Object> object;
    };
    explicit NotificationLog(const std::vector<std::string>& names) {
        for (const std::string& name : names)
            tokens_.push_back(NSNotificationCenter::defaultCenter()->addObserverForName(
                name, nullptr, [this](NSNotification* n) { entries.push_back({n->name(), Ref<Object>(n->object())}); }));
    }
    ~NotificationLog() {
        for (Object* token : tokens_) NSNotificationCenter::defaultCenter()->removeObserver(token);
    }
    NotificationLog(const NotificationLog&) = delete;
    NotificationLog& operator=(const NotificationLog&) = delete;

    int count(const std::string& name) const {
        int n = 0;
        for (const Entry& entry : entries) n += entry.name == name;
        return n;
    }
    std::vector<Entry> entries;

private:
    std::vector<Object*> tokens_;
};
