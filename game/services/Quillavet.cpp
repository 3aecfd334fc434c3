/*
 * Runs the rating prompt. The static entry points queue counting on the shared prompt's serial
 * worker. The worker updates the per-version counts in the user defaults and, when the conditions
 * and the network allow, posts a block to the main thread through link_. The main thread checks
 * the conditions again, shows the alert and records the answer in the same defaults. The
 * destructor waits for the worker and then cuts the link, so a block already queued for the main
 * thread finds nothing; it also unhooks the resign-active observer and the alert's delegate.
 */
#include "game/services/Quillavet.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <string>

#include "engine/audio/CDAudioManager.h"
#include "game/save/GameState.h"
#include "game/services/ApplicationInfo.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/linux/services/NetworkReachability.h"
#include "platform/linux/services/ServiceSettings.h"
#include "platform/linux/services/UrlOpener.h"

namespace {

// Keys of the user defaults; all the counts and dates belong to the version stored under
// kCurrentVersion.
constexpr const char* kCurrentVersion = "kQuillavetCurrentVersion";
constexpr const char* kFirstUseDate = "kQuillavetFirstUseDate";
constexpr const char* kUseCount = "kQuillavetUseCount";
constexpr const char* kSignificantEventCount = "kQuillavetSignificantEventCount";
constexpr const char* kRatedCurrentVersion = "kQuillavetRatedCurrentVersion";
constexpr const char* kDeclinedToRate = "kQuillavetDeclinedToRate";
constexpr const char* kReminderRequestDate = "kQuillavetReminderRequestDate";

// With zero days, the first-use date only holds back a prompt when it lies in the future.
constexpr double kDaysUntilPrompt = 0;
constexpr int64_t kUsesUntilPrompt = 2;
constexpr int64_t kSignificantEventsUntilPrompt = 5;
// One day in seconds between "Remind me later" and the next prompt.
constexpr double kSecondsBeforeReminding = 86400;
constexpr int kRatingReward = 100;

// Matched against the alert's buttons as passed to it: "No, Thanks" as cancel, then "Rate", then
// "Remind me later".
enum AlertButton : int64_t { kButtonNoThanks = 0, kButtonRate = 1, kButtonRemindLater = 2 };

// The review page of the game in the store, before and from system version 7.0.
constexpr const char* kReviewLinkBefore7 = "https://store.example/review?type=software&id=";
constexpr const char* kReviewLink = "https://store.example/app/id";

SharedInstance<Quillavet> sharedPrompt;

// Guards the source, because the worker reads the clock while tests may replace it from another
// thread.
std::mutex dateMutex;
// A function-local static exists before its first use, whatever the order of static
// initialisation.
std::function<double()>& dateSource() {
    static std::function<double()> source;
    return source;
}

// Seconds since 1970 from the set source, or from the system clock while none is set.
double now() {
    std::lock_guard<std::mutex> lock(dateMutex);
    if (dateSource()) return dateSource()();
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string withBundleName(const std::string& before, const std::string& after) {
    return before + applicationInfo().bundleName + after;
}

// Store ids are plain letters and digits; anything else never reaches a link.
bool isPlainStoreId(const std::string& id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isalnum(c); });
}

}  // namespace

// The block holds the raw prompt; the destructor waits for the worker before anything else goes,
// so a queued block never outlives it.
void Quillavet::appLaunched(bool canPromptForRating) {
    Quillavet* prompt = sharedInstance();
    prompt->worker_.async([prompt, canPromptForRating] { prompt->incrementAndRate(canPromptForRating); });
}

void Quillavet::appLaunched() { appLaunched(true); }

// A return to the foreground counts as a use, exactly as a launch does.
void Quillavet::appEnteredForeground(bool canPromptForRating) {
    Quillavet* prompt = sharedInstance();
    prompt->worker_.async([prompt, canPromptForRating] { prompt->incrementAndRate(canPromptForRating); });
}

void Quillavet::userDidSignificantEvent(bool canPromptForRating) {
    Quillavet* prompt = sharedInstance();
    prompt->worker_.async(
        [prompt, canPromptForRating] { prompt->incrementSignificantEventAndRate(canPromptForRating); });
}

void Quillavet::appWillResignActive() { sharedInstance()->hideRatingAlert(); }

Quillavet* Quillavet::sharedInstance() {
    // The factory runs once; the resign-active observer is registered here and removed in the
    // destructor.
    return sharedPrompt.get([] {
        Ref<Quillavet> prompt = newObject<Quillavet>();
        prompt->resignObserver_ = NSNotificationCenter::defaultCenter()->addObserverForName(
            UIApplicationWillResignActiveNotification, nullptr, [](NSNotification*) { appWillResignActive(); });
        return prompt;
    });
}

void Quillavet::purgeSharedInstance() { sharedPrompt.purge(); }

void Quillavet::setDateSource(std::function<double()> source) {
    std::lock_guard<std::mutex> lock(dateMutex);
    dateSource() = std::move(source);
}

Quillavet::~Quillavet() {
    // Waiting first lets queued counting finish while the members still exist; cutting the link
    // afterwards stops any alert block the worker already posted.
    waitForWorker();
    link_.cut();
    if (resignObserver_) NSNotificationCenter::defaultCenter()->removeObserver(resignObserver_);
    // Clears the delegate, so an alert still held elsewhere no longer calls back into this prompt.
    if (ratingAlert_) ratingAlert_->setDelegate(nullptr);
}

void Quillavet::waitForWorker() {
    // An empty block on the serial queue returns only after every earlier block has run.
    worker_.sync([] {});
}

void Quillavet::incrementUseCount() { incrementCount(true); }

void Quillavet::incrementSignificantEventCount() { incrementCount(false); }

void Quillavet::incrementCount(bool use) {
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    const std::string version = applicationInfo().bundleVersion;
    // The very first count adopts the running version, so it takes the matching branch below.
    if (!defaults->objectForKey(kCurrentVersion)) defaults->setString(version, kCurrentVersion);
    // Same version: the first-use date is set only once, then the chosen count rises by one.
    if (defaults->stringForKey(kCurrentVersion) == version) {
        if (defaults->doubleForKey(kFirstUseDate) == 0) defaults->setDouble(now(), kFirstUseDate);
        const char* key = use ? kUseCount : kSignificantEventCount;
        // Clamping before the add keeps the result in 1..2147483647: a stored negative count
        // becomes 0+1, and a stored 2147483647 stays 2147483647.
        const int64_t count = defaults->integerForKey(key);
        // The counts are 32-bit; they stop at the largest value.
        defaults->setInteger(std::clamp<int64_t>(count, 0, std::numeric_limits<int32_t>::max() - 1) + 1, key);
    } else {
        // A different version resets every key. The event that caused the reset counts as the
        // first use or the first significant event, and the first-use date starts only with a use.
        defaults->setString(version, kCurrentVersion);
        defaults->setDouble(use ? now() : 0, kFirstUseDate);
        defaults->setInteger(use ? 1 : 0, kUseCount);
        defaults->setInteger(use ? 0 : 1, kSignificantEventCount);
        defaults->setBool(false, kRatedCurrentVersion);
        defaults->setBool(false, kDeclinedToRate);
        defaults->setDouble(0, kReminderRequestDate);
    }
    // Persists the changes at once, before the conditions are read from the same defaults.
    defaults->synchronize();
}

void Quillavet::incrementAndRate(bool canPromptForRating) {
    incrementUseCount();
    rateIfConditionsMet(canPromptForRating);
}

void Quillavet::incrementSignificantEventAndRate(bool canPromptForRating) {
    incrementSignificantEventCount();
    rateIfConditionsMet(canPromptForRating);
}

void Quillavet::rateIfConditionsMet(bool canPromptForRating) {
    // The cheap checks come first; the network is tested only when the counts allow a prompt.
    if (!canPromptForRating || !ratingConditionsHaveBeenMet() || !connectedToNetwork()) return;
    // The link is copied, not this, so a block arriving after the prompt has gone gets null and
    // does nothing.
    enqueueOnMainThread([link = link_] {
        if (Quillavet* prompt = link.get()) prompt->showRatingAlert();
    });
}

bool Quillavet::ratingConditionsHaveBeenMet() const {
    const NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    const double date = now();
    // With kDaysUntilPrompt at 0, this fails only when the first-use date is later than now.
    if (date - defaults->doubleForKey(kFirstUseDate) < kDaysUntilPrompt * 86400) return false;
    if (defaults->integerForKey(kUseCount) < kUsesUntilPrompt) return false;
    if (defaults->integerForKey(kSignificantEventCount) < kSignificantEventsUntilPrompt) return false;
    if (defaults->boolForKey(kDeclinedToRate)) return false;
    if (defaults->boolForKey(kRatedCurrentVersion)) return false;
    // The prompt needs a full day after the reminder: reminded at t=1000, it is allowed again from
    // t=87400.
    return date - defaults->doubleForKey(kReminderRequestDate) >= kSecondsBeforeReminding;
}

bool Quillavet::connectedToNetwork() const {
    // Without flags nothing can be decided, so the prompt waits for a later event.
    const std::optional<uint32_t> flags = networkReachability()->flagsForAnyAddress();
    if (!flags) {
        systemLog("Error. Could not recover network reachability flags");
        return false;
    }
    // The connection test asks nothing of the network: its connection object
    // counts as made, and the interfaces' state decides.
    const bool reachable = (*flags & kReachabilityReachable) != 0;
    const bool needsConnection = (*flags & kReachabilityConnectionRequired) != 0;
    // Reachable without connection-required gives true; connection-required alone gives false
    // unless the transient flag is also set.
    return (reachable && !needsConnection) || (*flags & kReachabilityTransientConnection) != 0;
}

void Quillavet::showRatingAlert() {
    // Only one alert at a time.
    if (ratingAlert_ && ratingAlert_->isShowing()) return;
    // The worker decided before the player's last answer: that answer stands.
    if (!ratingConditionsHaveBeenMet()) return;
    AlertView* alert = AlertView::alertWithTitle(
        "Rate 5 stars to get 100 coins?",
        withBundleName("If you enjoy using ",
                       ", would you mind taking a moment to rate it? It won't take more than a minute. Thanks for "
                       "your support!"),
        this, "No, Thanks", {withBundleName("Rate ", ""), "Remind me later"});
    // Keeping a reference lets hideRatingAlert and the destructor reach the alert later.
    setRatingAlert(alert);
    alert->show();
}

void Quillavet::hideRatingAlert() {
    // Index -1 matches no case in alertViewClickedButtonAtIndex, so a dismissal on resign records
    // no answer.
    if (ratingAlert_ && ratingAlert_->isShowing()) ratingAlert_->dismissWithClickedButtonIndex(-1, false);
}

void Quillavet::alertViewClickedButtonAtIndex(AlertView*, int64_t buttonIndex) {
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    switch (buttonIndex) {
        // Declining blocks every later prompt of this version until a new version resets the flag.
        case kButtonNoThanks:
            defaults->setBool(true, kDeclinedToRate);
            defaults->synchronize();
            break;
        // Marks the version rated and pays the reward.
        case kButtonRate: rateApp(); break;
        case kButtonRemindLater:
            // Restarts the one-day wait from now.
            defaults->setDouble(now(), kReminderRequestDate);
            defaults->synchronize();
            break;
        // The -1 that hideRatingAlert passes lands here.
        default: break;
    }
}

void Quillavet::rateApp() {
    const std::string storeId = serviceSettings().storeAppId;
    // strtod reads the leading number, so "6.1.3" gives 6.1 and an unreadable version gives 0,
    // which picks the older link.
    const double systemVersion = std::strtod(deviceProfile().systemVersion.c_str(), nullptr);
    const std::string link = std::string(systemVersion < 7.0 ? kReviewLinkBefore7 : kReviewLink) + storeId;
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    // The version is marked rated even when no page opens, so it is not prompted again.
    defaults->setBool(true, kRatedCurrentVersion);
    defaults->synchronize();
    // The link is built before this check but is opened only for a plain store id.
    if (isPlainStoreId(storeId)) {
        urlOpener()->openURL(link);
    } else {
        systemLog("No store id is set: the review page is not opened");
    }
    // The coins are paid whether or not the page opened.
    GameState::sharedInstance()->incCoins(kRatingReward);
}
