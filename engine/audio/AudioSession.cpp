/*
 * Holds the process-wide audio session state behind one mutex. Tests and the app shell change the
 * route, other-audio flag and activation refusals directly. Interruptions tell every music player
 * and post a notification: players are paused before the begin notification, and resumed only
 * after an end that asks for it.
 */
#include "engine/audio/AudioSession.h"

#include <chrono>
#include <thread>

#include "platform/foundation/NSNotificationCenter.h"
#include "engine/audio/MusicPlayer.h"

// A function-local static, so it is built once, on first use.
AudioSession& AudioSession::sharedInstance() {
    static AudioSession session;
    return session;
}

// Any category is accepted, and the answer is always true.
bool AudioSession::setCategory(const std::string& category) {
    std::lock_guard<std::mutex> guard(lock_);
    category_ = category;
    return true;
}

std::string AudioSession::category() const {
    std::lock_guard<std::mutex> guard(lock_);
    return category_;
}

bool AudioSession::setActive(bool active) {
    std::lock_guard<std::mutex> guard(lock_);
    // Only activations use up refusals, and deactivating always succeeds. After
    // refuseActivations(2), the first two setActive(true) calls return false and the third returns
    // true.
    if (active && refusals_ > 0) {
        --refusals_;
        return false;
    }
    active_ = active;
    return true;
}

bool AudioSession::isActive() const {
    std::lock_guard<std::mutex> guard(lock_);
    return active_;
}

bool AudioSession::isOtherAudioPlaying() const {
    std::lock_guard<std::mutex> guard(lock_);
    return otherAudioPlaying_;
}

std::string AudioSession::route() const {
    std::lock_guard<std::mutex> guard(lock_);
    return route_;
}

void AudioSession::sleepFor(double seconds) {
    // The sleeper is copied under the lock and called after it is released, so a sleeper may call
    // back into the session without deadlocking on the non-recursive mutex.
    std::function<void(double)> sleeper;
    {
        std::lock_guard<std::mutex> guard(lock_);
        sleeper = sleeper_;
    }
    if (sleeper) sleeper(seconds);
    else std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void AudioSession::setSleeper(std::function<void(double)> sleeper) {
    std::lock_guard<std::mutex> guard(lock_);
    sleeper_ = std::move(sleeper);
}

void AudioSession::setOtherAudioPlaying(bool playing) {
    std::lock_guard<std::mutex> guard(lock_);
    otherAudioPlaying_ = playing;
}

void AudioSession::setRoute(const std::string& route) {
    std::lock_guard<std::mutex> guard(lock_);
    route_ = route;
}

void AudioSession::refuseActivations(int count) {
    std::lock_guard<std::mutex> guard(lock_);
    // Replaces any pending count rather than adding to it; 0 cancels the remaining refusals.
    refusals_ = count;
}

void AudioSession::beginInterruption() {
    // Players are paused before observers hear that the interruption began.
    MusicPlayer::interruptAll(true);
    PlistDictionary userInfo;
    userInfo.set(AVAudioSessionInterruptionTypeKey, 1);
    NSNotificationCenter::defaultCenter()->postNotificationName(AVAudioSessionInterruptionNotification, nullptr, userInfo);
}

void AudioSession::endInterruption(bool shouldResume) {
    PlistDictionary userInfo;
    userInfo.set(AVAudioSessionInterruptionTypeKey, 0);
    userInfo.set(AVAudioSessionInterruptionOptionKey, shouldResume ? 1 : 0);
    NSNotificationCenter::defaultCenter()->postNotificationName(AVAudioSessionInterruptionNotification, nullptr, userInfo);
    // Players resume only after observers have the end notification, and only when shouldResume is
    // true.
    if (shouldResume) MusicPlayer::interruptAll(false);
}

void AudioSession::reset() {
    std::lock_guard<std::mutex> guard(lock_);
    category_ = AVAudioSessionCategorySoloAmbient;
    active_ = false;
    otherAudioPlaying_ = false;
    route_ = "Speaker";
    refusals_ = 0;
    // Clearing the sleeper sends sleepFor back to a real sleep on the calling thread.
    sleeper_ = nullptr;
}
