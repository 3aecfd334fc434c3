/*
 * Wraps one music player per source. load makes or reuses the player, and the transport methods
 * pass straight through to it. Volume, loop count and mute are stored here and applied to every
 * new player, so they can be set before any file is loaded. Completion callbacks from the player
 * are forwarded to the delegate.
 */
#include "engine/audio/CDLongAudioSource.h"

#include "engine/audio/CDAudioManager.h"
#include "engine/audio/CDUtilities.h"
#include "platform/foundation/Log.h"

bool CDLongAudioSource::init() {
    state_ = 0;
    volume_ = 1.0f;
    mute_ = false;
    enabled_ = true;
    return true;
}

CDLongAudioSource::~CDLongAudioSource() = default;

void CDLongAudioSource::load(const std::string& filePath) {
    // state_ 1 means a file has been loaded. Loading the same path again keeps the player and only
    // pauses and rewinds it, without telling the delegate.
    if (state_ == 1 && filePath == audioSourceFilePath_) {
        pause();
        rewind();
    } else {
        // The old player is dropped first, so a failed load leaves no player and later transport
        // calls do nothing.
        player_.reset();
        audioSourceFilePath_ = filePath;
        const std::string fullPath = CDUtilities::fullPathFromRelativePath(filePath);
        std::string error;
        if (fullPath.empty()) systemLog("Audio: music file not found: %s", filePath.c_str());
        else player_ = MusicPlayer::createWithContentsOfFile(fullPath, error);
        // When the file is missing, error stays empty, so only a player failure is logged here.
        if (!player_ && !error.empty()) systemLog("Audio: cannot play music %s: %s", filePath.c_str(), error.c_str());
        if (player_) {
            player_->prepareToPlay();
            player_->setDelegate(this);
            if (delegate_) delegate_->cdAudioSourceFileDidChange(this);
        }
    }
    if (player_) {
        // A muted source plays at volume 0.
        player_->setVolume(mute_ ? 0.0f : volume_);
        player_->setNumberOfLoops(numberOfLoops_);
    }
    state_ = 1;
}

void CDLongAudioSource::play() {
    // A disabled source ignores play. resume has no such check.
    if (!enabled_) return;
    systemPaused_ = false;
    if (player_) player_->play();
}

void CDLongAudioSource::resume() {
    if (player_) player_->play();
}

void CDLongAudioSource::stop() {
    if (player_) player_->stop();
}

void CDLongAudioSource::pause() {
    if (player_) player_->pause();
}

void CDLongAudioSource::rewind() {
    if (player_) player_->setCurrentTime(0.0);
}

// False until a file has been loaded and while no player exists.
bool CDLongAudioSource::isPlaying() const { return state_ != 0 && player_ && player_->isPlaying(); }

void CDLongAudioSource::setVolume(float volume) {
    volume_ = volume;
    // While muted, the volume is only stored. setMute applies it when unmuting.
    if (state_ == 1 && !mute_ && player_) player_->setVolume(volume);
}

void CDLongAudioSource::setNumberOfLoops(int64_t loops) {
    if (player_) player_->setNumberOfLoops(loops);
    numberOfLoops_ = loops;
}

void CDLongAudioSource::setMute(bool mute) {
    if (mute == mute_) return;
    if (player_) player_->setVolume(mute ? 0.0f : volume_);
    mute_ = mute;
}

void CDLongAudioSource::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Disabling pauses and rewinds. Enabling again does not start playback.
    if (!enabled) {
        pause();
        rewind();
    }
}

void CDLongAudioSource::audioPlayerDidFinishPlaying(MusicPlayer*, bool) {
    if (delegate_) delegate_->cdAudioSourceDidFinishPlaying(this);
}

void CDLongAudioSource::audioPlayerBeginInterruption(MusicPlayer*) {}

void CDLongAudioSource::audioPlayerEndInterruption(MusicPlayer* player) {
    // Background music restarts after an interruption only if the shared manager still wants
    // music. The call creates the manager if none exists. Other sources always restart.
    if (!backgroundMusic_ || CDAudioManager::sharedManager()->willPlayBackgroundMusic()) player->play();
}
