/*
 * Runs the single audio manager: the session category chosen by the mode, the sound engine, and
 * two long-audio channels, the first of which plays the background music. Class-wide state (the
 * instance, its state, the configured mode and the initialiser queue) is guarded by one recursive
 * lock, because initAsynchronously calls configure while holding it. Mute and enabled changes go
 * to the engine and to both channels. Notifications drive the rest: session interruptions and a
 * bad OpenAL context are observed from the start, and the application's resign, become-active and
 * terminate events once setResignBehavior asks for them.
 */
#include "engine/audio/CDAudioManager.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <memory>
#include <mutex>

#include "engine/audio/AudioSession.h"
#include "engine/audio/CDSoundEngine.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/SerialQueue.h"
#include "platform/foundation/SharedInstance.h"

namespace {

// When resuming, activation is retried up to 10 more times half a second apart, so at most about 5
// seconds of waiting.
constexpr int kResumeRetries = 10;
constexpr double kResumeRetryDelay = 0.5;

std::recursive_mutex classLock;
SharedInstance<CDAudioManager> sharedManagerInstance;
int managerState = kAMStateUninitialised;
bool configured = false;
int configuredMode = kAMM_FxPlusMusicIfNoOtherAudio;

// The queue on which initAsynchronously creates the manager; end() waits for it.
std::unique_ptr<SerialQueue> initialiserQueue;

}  // namespace

CDAudioManager* CDAudioManager::sharedManager() {
    std::lock_guard<std::recursive_mutex> guard(classLock);
    // Later calls return the existing instance and do not post the notification again.
    if (CDAudioManager* manager = sharedManagerInstance.existing()) return manager;
    // Without a configure call, each creation uses mode 2.
    if (!configured) configuredMode = kAMM_FxPlusMusicIfNoOtherAudio;
    const int mode = configuredMode;
    CDAudioManager* manager = sharedManagerInstance.get(
        [mode] { return newObject<CDAudioManager>([mode](CDAudioManager* m) { return m->init(mode); }); });
    // Set only after creation. While an asynchronous start is running, the state still reads
    // Initialising.
    managerState = kAMStateInitialised;
    NSNotificationCenter::defaultCenter()->postNotificationName(kCDN_AudioManagerInitialised);
    return manager;
}

int CDAudioManager::sharedManagerState() {
    std::lock_guard<std::recursive_mutex> guard(classLock);
    return managerState;
}

void CDAudioManager::configure(int mode) {
    std::lock_guard<std::recursive_mutex> guard(classLock);
    configuredMode = mode;
    configured = true;
}

void CDAudioManager::initAsynchronously(int mode) {
    std::lock_guard<std::recursive_mutex> guard(classLock);
    // Only a call made in the Uninitialised state starts a creation. After any manager has been
    // made the state stays Initialised, even across end, so later calls do nothing.
    if (managerState != kAMStateUninitialised) return;
    managerState = kAMStateInitialising;
    // configure takes classLock again, which works only because the lock is recursive.
    configure(mode);
    initialiserQueue = std::make_unique<SerialQueue>();
    initialiserQueue->async([] { CDAudioManager::sharedManager(); });
}

void CDAudioManager::end() {
    std::unique_ptr<SerialQueue> finished;
    {
        std::lock_guard<std::recursive_mutex> guard(classLock);
        // The queue is taken out under the lock but destroyed outside it. Destroying it waits for
        // the creating task, and that task needs classLock inside sharedManager.
        finished = std::move(initialiserQueue);
    }
    finished.reset();
    std::lock_guard<std::recursive_mutex> guard(classLock);
    sharedManagerInstance.purge();
}

bool CDAudioManager::init(int mode) {
    AudioSession::sharedInstance();
    observers_.push_back(NSNotificationCenter::defaultCenter()->addObserverForName(
        AVAudioSessionInterruptionNotification, nullptr, [this](NSNotification* n) { interruption(n); }));
    mode_ = mode;
    backgroundMusicCompletionSelector_ = Selector<>();
    observingApplicationEvents_ = false;
    mute_ = false;
    resigned_ = false;
    interrupted_ = false;
    audioSessionActive_ = false;
    enabled_ = true;
    // Picks the category and whether music plays, then applies the category to the session.
    setMode(mode);
    soundEngine_ = newObject<CDSoundEngine>();
    // Channel 0 is made as background music and channel 1 is not, which makes kASC_Left the music
    // channel.
    for (bool isBackgroundMusic : {true, false}) {
        Ref<CDLongAudioSource> channel = newObject<CDLongAudioSource>();
        channel->setBackgroundMusic(isBackgroundMusic);
        audioSourceChannels_.push_back(channel);
    }
    // A plain pointer, kept valid by the Ref in audioSourceChannels_.
    backgroundMusic_ = audioSourceChannels_[kASC_Left].get();
    backgroundMusic_->setDelegate(this);
    observe(kCDN_BadAlContext, &CDAudioManager::badAlContextHandler);
    return true;
}

CDAudioManager::~CDAudioManager() {
    // Stops the music while the channels still exist. The observers are removed before the members
    // go, so no notification reaches a half-destroyed manager.
    stopBackgroundMusic();
    soundEngine_ = nullptr;
    for (Object* token : observers_) NSNotificationCenter::defaultCenter()->removeObserver(token);
    audioSessionSetActive(false);
    backgroundMusic_ = nullptr;
    audioSourceChannels_.clear();
}

void CDAudioManager::observe(const char* name, void (CDAudioManager::*handler)()) {
    // The callback captures this. Its token is kept in observers_ so the destructor can remove it.
    observers_.push_back(NSNotificationCenter::defaultCenter()->addObserverForName(
        name, nullptr, [this, handler](NSNotification*) { (this->*handler)(); }));
}

void CDAudioManager::setMode(int mode) {
    mode_ = mode;
    switch (mode) {
        case kAMM_FxOnly:
            category_ = AVAudioSessionCategoryAmbient;
            willPlayBackgroundMusic_ = false;
            break;
        case kAMM_FxPlusMusic:
            category_ = AVAudioSessionCategorySoloAmbient;
            willPlayBackgroundMusic_ = true;
            break;
        case kAMM_MediaPlayback:
            category_ = AVAudioSessionCategoryPlayback;
            willPlayBackgroundMusic_ = true;
            break;
        case kAMM_PlayAndRecord:
            category_ = AVAudioSessionCategoryPlayAndRecord;
            willPlayBackgroundMusic_ = true;
            break;
        // Covers mode 2 and any unknown value. Other audio playing right now means ambient with no
        // music. This is judged only when setMode runs.
        default: {
            const bool otherAudio = isOtherAudioPlaying();
            category_ = otherAudio ? AVAudioSessionCategoryAmbient : AVAudioSessionCategorySoloAmbient;
            willPlayBackgroundMusic_ = !otherAudio;
            break;
        }
    }
    audioSessionSetCategory(category_);
}

bool CDAudioManager::audioSessionSetCategory(const std::string& category) {
    return AudioSession::sharedInstance().setCategory(category);
}

bool CDAudioManager::audioSessionSetActive(bool active) {
    if (!AudioSession::sharedInstance().setActive(active)) return false;
    // The flag changes only when the session accepted the change.
    audioSessionActive_ = active;
    return true;
}

bool CDAudioManager::isOtherAudioPlaying() const { return AudioSession::sharedInstance().isOtherAudioPlaying(); }

// An empty audio route is taken to mean the device is muted.
bool CDAudioManager::isDeviceMuted() const { return AudioSession::sharedInstance().route().empty(); }

CDLongAudioSource* CDAudioManager::audioSourceForChannel(int channel) const {
    // A channel out of range, such as -1 or 2, gives null, and audioSourceLoad then loads nothing.
    if (channel < 0 || channel >= static_cast<int>(audioSourceChannels_.size())) return nullptr;
    return audioSourceChannels_[channel].get();
}

CDLongAudioSource* CDAudioManager::audioSourceLoad(const std::string& filePath, int channel) {
    CDLongAudioSource* source = audioSourceForChannel(channel);
    if (source) source->load(filePath);
    return source;
}

void CDAudioManager::preloadBackgroundMusic(const std::string& filePath) { backgroundMusic_->load(filePath); }

void CDAudioManager::playBackgroundMusic(const std::string& filePath, bool loop) {
    backgroundMusic_->load(filePath);
    backgroundMusic_->setNumberOfLoops(loop ? -1 : 0);
    // The music is loaded even when muted or unwanted, so a later play or resume can start it.
    if (willPlayBackgroundMusic_ && !mute_) backgroundMusic_->play();
}

void CDAudioManager::stopBackgroundMusic() { backgroundMusic_->stop(); }

void CDAudioManager::pauseBackgroundMusic() { backgroundMusic_->pause(); }

void CDAudioManager::rewindBackgroundMusic() { backgroundMusic_->rewind(); }

void CDAudioManager::resumeBackgroundMusic() {
    if (willPlayBackgroundMusic_ && !mute_) backgroundMusic_->resume();
}

bool CDAudioManager::isBackgroundMusicPlaying() const { return backgroundMusic_->isPlaying(); }

void CDAudioManager::setMute(bool mute) {
    if (mute == mute_) return;
    mute_ = mute;
    soundEngine_->setMute(mute);
    for (const Ref<CDLongAudioSource>& channel : audioSourceChannels_) channel->setMute(mute);
}

void CDAudioManager::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    soundEngine_->setEnabled(enabled);
    for (const Ref<CDLongAudioSource>& channel : audioSourceChannels_) channel->setEnabled(enabled);
}

void CDAudioManager::setBackgroundMusicCompletionListener(Object* listener, Selector<> selector) {
    backgroundMusicCompletionListener_ = listener;
    backgroundMusicCompletionSelector_ = selector;
}

void CDAudioManager::cdAudioSourceDidFinishPlaying(CDLongAudioSource*) {
    // The listener is not retained and must outlive its registration.
    if (backgroundMusicCompletionSelector_) backgroundMusicCompletionSelector_(backgroundMusicCompletionListener_);
}

void CDAudioManager::setResignBehavior(int behavior, bool autoHandle) {
    // Observers are registered once, however often this is called with autoHandle. The behavior is
    // replaced on every call.
    if (autoHandle && !observingApplicationEvents_) {
        observe(UIApplicationWillResignActiveNotification, &CDAudioManager::applicationWillResignActive);
        observe(UIApplicationDidBecomeActiveNotification, &CDAudioManager::applicationDidBecomeActive);
        observe(UIApplicationWillTerminateNotification, &CDAudioManager::applicationWillTerminate);
        observingApplicationEvents_ = true;
    }
    resignBehavior_ = behavior;
}

void CDAudioManager::applicationWillResignActive() {
    resigned_ = true;
    // The session stays ambient while the application is inactive.
    audioSessionSetCategory(AVAudioSessionCategoryAmbient);
    for (const Ref<CDLongAudioSource>& channel : audioSourceChannels_) {
        // Only StopPlay records which channels were playing, so become-active can restart just
        // those.
        if (resignBehavior_ == kAMRBStopPlay) channel->setSystemPaused(channel->isPlaying());
        if (resignBehavior_ == kAMRBStopPlay || resignBehavior_ == kAMRBStop) channel->stop();
    }
}

void CDAudioManager::applicationDidBecomeActive() {
    if (!resigned_) return;
    resigned_ = false;
    // Restores the mode's category over the ambient one set on resign. For mode 2 it checks again
    // whether other audio is playing.
    setMode(mode_);
    if (resignBehavior_ != kAMRBStopPlay || !willPlayBackgroundMusic_) return;
    for (const Ref<CDLongAudioSource>& channel : audioSourceChannels_) {
        if (!channel->systemPaused()) continue;
        channel->resume();
        channel->setSystemPaused(false);
    }
}

void CDAudioManager::applicationWillTerminate() { stopBackgroundMusic(); }

void CDAudioManager::interruption(NSNotification* notification) {
    const PlistDictionary& userInfo = notification->userInfo();
    // Type 1 begins an interruption. Any other value, including a missing key read as 0, ends one.
    if (userInfo.intFor(AVAudioSessionInterruptionTypeKey, 0) == 1) beginInterruption();
    else endInterruptionWithOptions(static_cast<uint64_t>(userInfo.intFor(AVAudioSessionInterruptionOptionKey, 0)));
}

void CDAudioManager::beginInterruption() { audioSessionInterrupted(); }

void CDAudioManager::endInterruption() { audioSessionResumed(); }

void CDAudioManager::endInterruptionWithOptions(uint64_t options) {
    // Only an options value of exactly 1 resumes. Any other value leaves the manager interrupted
    // until a later resume or a bad-context notice.
    if (options == 1) audioSessionResumed();
}

void CDAudioManager::endInterruptionWithFlags(uint64_t) {}

void CDAudioManager::audioSessionInterrupted() {
    // Repeated begin notices are ignored until a resume clears the flag.
    if (interrupted_) return;
    interrupted_ = true;
    audioSessionSetActive(false);
    // Detaches the OpenAL context for the interruption. alGetError clears any error left by the
    // switch.
    if (alcGetCurrentContext()) {
        alcMakeContextCurrent(nullptr);
        alGetError();
    }
}

void CDAudioManager::audioSessionResumed() {
    if (!interrupted_) return;
    interrupted_ = false;
    bool active = audioSessionSetActive(true);
    // Activation can fail just after an interruption, hence the delayed retries. The context is
    // restored below even if all of them fail.
    for (int retry = 0; retry < kResumeRetries && !active; ++retry) {
        AudioSession::sharedInstance().sleepFor(kResumeRetryDelay);
        active = audioSessionSetActive(true);
    }
    // Makes the engine's context current again, unless some other context already is.
    if (!alcGetCurrentContext()) {
        alcMakeContextCurrent(soundEngine_->openALContext());
        alGetError();
    }
}

void CDAudioManager::badAlContextHandler() {
    // A lost context during an interruption triggers the resume path.
    if (interrupted_ && !alcGetCurrentContext()) audioSessionResumed();
}
