#pragma once
// The application's audio session: its category, whether it is active, whether
// other audio plays, the output route, and interruptions.
//
// On this platform nothing outside the program interrupts it; the app shell and
// tests inject interruptions, which post "AVAudioSessionInterruptionNotification"
// with the type (1 began, 0 ended) and, on an end, the options (1 should resume).

#include <functional>
#include <mutex>
#include <string>

inline constexpr const char* AVAudioSessionCategoryAmbient = "AVAudioSessionCategoryAmbient";
inline constexpr const char* AVAudioSessionCategorySoloAmbient = "AVAudioSessionCategorySoloAmbient";
inline constexpr const char* AVAudioSessionCategoryPlayback = "AVAudioSessionCategoryPlayback";
inline constexpr const char* AVAudioSessionCategoryPlayAndRecord = "AVAudioSessionCategoryPlayAndRecord";
inline constexpr const char* AVAudioSessionInterruptionNotification = "AVAudioSessionInterruptionNotification";
inline constexpr const char* AVAudioSessionInterruptionTypeKey = "AVAudioSessionInterruptionTypeKey";
inline constexpr const char* AVAudioSessionInterruptionOptionKey = "AVAudioSessionInterruptionOptionKey";

class AudioSession {
public:
    static AudioSession& sharedInstance();

    bool setCategory(const std::string& category);
    std::string category() const;
    // Answers false, changing nothing, while refusals are pending (see below).
    bool setActive(bool active);
    bool isActive() const;
    bool isOtherAudioPlaying() const;
    // The current output route; "" when there is none.
    std::string route() const;

    // Waits on the calling thread (activation retries); tests replace it.
    void sleepFor(double seconds);
    void setSleeper(std::function<void(double)> sleeper);

    // Injected by the app shell and tests.
    void setOtherAudioPlaying(bool playing);
    void setRoute(const std::string& route);
    void refuseActivations(int count);  // the next count activations fail
    void beginInterruption();
    void endInterruption(bool shouldResume);
    // Back to the start-up state (tests).
    void reset();

private:
    AudioSession() = default;
    mutable std::mutex lock_;
    std::string category_ = AVAudioSessionCategorySoloAmbient;
    bool active_ = false;
    bool otherAudioPlaying_ = false;
    std::string route_ = "Speaker";
    int refusals_ = 0;
    std::function<void(double)> sleeper_;
};
