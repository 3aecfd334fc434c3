#pragma once
// The rating prompt. It counts uses (launch, each return to the foreground)
// and significant events (opening the level list or the level-end screen) of
// the application's version in the user defaults and, once the version has
// been used at least twice with at least five events, the player has neither
// rated nor declined, a day has passed since "Remind me later" and the network
// is reachable, asks the player to rate the game; choosing to rate opens the
// store's review page and pays 100 coins. A new version starts the counts
// afresh.
//
// The counting and the network test run on one worker thread, one request
// after another; the alert lives on the main thread. Only one alert shows at
// a time, and an alert asked for by the worker is not shown once the player
// has answered meanwhile, so "Rate" pays once per prompt.

#include <cstdint>
#include <functional>

#include "game/screens/kit/AlertView.h"
#include "game/services/MainThreadLink.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Ref.h"
#include "platform/foundation/SerialQueue.h"

class Quillavet : public Object, public AlertViewDelegate {
public:
    // Entry points, called on the main thread; the flag says whether the prompt may show.
    static void appLaunched(bool canPromptForRating);
    static void appLaunched();
    static void appEnteredForeground(bool canPromptForRating);
    static void userDidSignificantEvent(bool canPromptForRating);
    // Dismisses the alert when the application resigns active.
    static void appWillResignActive();
    // Opens the review page, marks this version rated and pays 100 coins.
    static void rateApp();

    // The one prompt, made on first use.
    static Quillavet* sharedInstance();
    // Finishes the worker's work and drops the shared prompt (tests).
    static void purgeSharedInstance();
    // The clock of the dates kept: seconds since 1970 (tests set their own;
    // nothing restores the system clock).
    static void setDateSource(std::function<double()> now);

    ~Quillavet() override;
    const char* className() const override { return "Quillavet"; }

    // Waits until the worker has done what was asked of it so far.
    void waitForWorker();

    // Worker side.
    void incrementUseCount();
    void incrementSignificantEventCount();
    void incrementAndRate(bool canPromptForRating);
    void incrementSignificantEventAndRate(bool canPromptForRating);
    bool ratingConditionsHaveBeenMet() const;
    bool connectedToNetwork() const;

    // Main-thread side.
    void showRatingAlert();
    void hideRatingAlert();
    void alertViewClickedButtonAtIndex(AlertView* alertView, int64_t buttonIndex) override;
    AlertView* ratingAlert() const { return ratingAlert_.get(); }
    void setRatingAlert(AlertView* alert) { ratingAlert_ = Ref<AlertView>(alert); }

private:
    void incrementCount(bool use);
    // After counting: asks the main thread for the alert when the prompt may show.
    void rateIfConditionsMet(bool canPromptForRating);

    Ref<AlertView> ratingAlert_;
    Object* resignObserver_ = nullptr;  // the notification centre's token
    MainThreadLink<Quillavet> link_{this};
    SerialQueue worker_;  // last: its blocks finish before the rest goes
};
