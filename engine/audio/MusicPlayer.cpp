/*
 * Streams one sound file into an OpenAL source through a ring of four buffers. fill decodes chunks
 * of up to 8192 frames into free buffers and queues them, reclaim takes back the ones OpenAL has
 * played, and update does both once a frame for each registered player and notices the end. A
 * process-wide registry and a reference-counted shared output, both guarded by registryLock, let
 * every player use one context, made current on the calling thread for each call. Positions are
 * counted in frames: readFrame_ is where decoding continues, each queued Chunk records its
 * starting frame, and positionFrame_ holds the position when nothing is queued. Delegate callbacks
 * are gathered under the locks and delivered after they are released.
 */
#include "engine/audio/MusicPlayer.h"

#include <algorithm>

#include "engine/audio/CDAudioDecoding.h"

namespace {

// Four buffers of 8192 frames keep up to 32768 frames queued ahead, about 0.74 s at 44100 Hz.
constexpr int kBufferCount = 4;
constexpr sf_count_t kChunkFrames = 8192;

// All players share one context, made by the first and destroyed by the last.
std::mutex registryLock;
std::vector<MusicPlayer*>& registry() {
    static std::vector<MusicPlayer*> players;
    return players;
}
AudioOutput sharedOutput;
int outputUsers = 0;

AudioOutput acquireOutput() {
    // Only the first user opens the output; a failed open leaves the count at 0, so the next
    // player tries again.
    if (outputUsers == 0) sharedOutput = openAudioOutput();
    if (sharedOutput) ++outputUsers;
    return sharedOutput;
}

void releaseOutput() {
    // The last release closes the shared output; callers hold registryLock.
    if (--outputUsers == 0) closeAudioOutput(sharedOutput);
}

bool isRegistered(MusicPlayer* player) {
    auto& players = registry();
    return std::find(players.begin(), players.end(), player) != players.end();
}

}  // namespace

std::unique_ptr<MusicPlayer> MusicPlayer::createWithContentsOfFile(const std::string& path, std::string& error) {
    SF_INFO info;
    SNDFILE* file = openSoundFile(path, info, error);
    if (!file) return nullptr;
    // Only mono and stereo with a positive rate and length pass, matching the two 16-bit formats
    // fill chooses between; the file is closed on rejection.
    if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0 || info.frames <= 0) {
        sf_close(file);
        error = "not 1 or 2 channels of samples";
        return nullptr;
    }
    std::unique_ptr<MusicPlayer> player(new MusicPlayer());
    player->file_ = file;
    player->channels_ = info.channels;
    player->rate_ = info.samplerate;
    player->frames_ = info.frames;
    // One chunk of interleaved shorts: 8192 frames × 2 channels = 16384 for stereo.
    player->scratch_.resize(static_cast<size_t>(kChunkFrames) * info.channels);

    std::lock_guard<std::mutex> guard(registryLock);
    player->output_ = acquireOutput();
    if (!player->output_) {
        error.clear();  // openAudioOutput has said so once already
        return nullptr;
    }
    ThreadAudioContext context(player->output_.context);
    // Clears stale errors so the check below covers only the source and buffer generation.
    alGetError();
    alGenSources(1, &player->source_);
    player->allBuffers_.resize(kBufferCount);
    alGenBuffers(kBufferCount, player->allBuffers_.data());
    if (alGetError() != AL_NO_ERROR) {
        error = "no OpenAL source or buffers";
        // The player was never registered; destroying it deletes what was generated and releases
        // the shared output again.
        return nullptr;
    }
    // All buffers start free; fill moves them into queued_ and reclaim brings them back.
    player->freeBuffers_ = player->allBuffers_;
    registry().push_back(player.get());
    return player;
}

MusicPlayer::~MusicPlayer() {
    std::lock_guard<std::mutex> guard(registryLock);
    // Unregistering under registryLock keeps updateAll and interruptAll, which walk the registry
    // under that lock and recheck isRegistered before callbacks, from reaching a player being
    // destroyed.
    std::erase(registry(), this);
    if (output_) {
        {
            ThreadAudioContext context(output_.context);
            if (source_) {
                alSourceStop(source_);
                // Detaches the queued buffers from the stopped source before the source and
                // buffers are deleted.
                alSourcei(source_, AL_BUFFER, 0);
                alDeleteSources(1, &source_);
            }
            if (!allBuffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(allBuffers_.size()), allBuffers_.data());
            // Teardown errors are cleared so they don't show up in a later alGetError on the
            // shared context.
            alGetError();
        }
        releaseOutput();
    }
    if (file_) sf_close(file_);
}

void MusicPlayer::fill() {
    // Samples are always 16-bit, so each takes two bytes.
    const ALenum format = channels_ > 1 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    while (!freeBuffers_.empty() && !endOfData_) {
        const sf_count_t read = sf_readf_short(file_, scratch_.data(), kChunkFrames);
        if (read <= 0) {
            // A negative count loops for ever; with 2 the file plays 3 times, because the end of
            // the third round finds loopsCompleted_ at 2 and stops.
            const bool mayLoop = numberOfLoops_ < 0 || loopsCompleted_ < numberOfLoops_;
            // A read at frame 0 that yields nothing would loop without end, so the stream ends
            // instead.
            if (!mayLoop || readFrame_ == 0) {
                endOfData_ = true;
                break;
            }
            ++loopsCompleted_;
            sf_seek(file_, 0, SEEK_SET);
            readFrame_ = 0;
            continue;
        }
        const ALuint buffer = freeBuffers_.back();
        freeBuffers_.pop_back();
        // Byte size is frames × channels × 2; a full stereo chunk is 8192 × 2 × 2 = 32768 bytes.
        alBufferData(buffer, format, scratch_.data(), static_cast<ALsizei>(read * channels_ * 2), rate_);
        alSourceQueueBuffers(source_, 1, &buffer);
        // The chunk's starting file frame lets currentFrame and reclaim map OpenAL's offset back
        // to the file; after a loop the frames start again from 0.
        queued_.push_back({buffer, readFrame_, read});
        readFrame_ += read;
    }
}

void MusicPlayer::reclaim() {
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    // Buffers come off in the order they were queued, and positionFrame_ becomes the end of the
    // last finished chunk so it stays right once the queue is empty.
    for (; processed > 0 && !queued_.empty(); --processed) {
        ALuint buffer = queued_.front().buffer;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        positionFrame_ = queued_.front().startFrame + queued_.front().frames;
        queued_.pop_front();
        freeBuffers_.push_back(buffer);
    }
}

sf_count_t MusicPlayer::currentFrame() const {
    // With chunks queued, the position is the oldest queued chunk's start plus OpenAL's sample
    // offset: a chunk at 16384 with offset 100 gives 16484.
    if (queued_.empty()) return positionFrame_;
    ALint offset = 0;
    alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
    return queued_.front().startFrame + offset;
}

void MusicPlayer::halt(sf_count_t frame) {
    alSourceStop(source_);
    // Setting AL_BUFFER to 0 on the stopped source drops its whole queue at once, so every queued
    // buffer returns to the free list.
    alSourcei(source_, AL_BUFFER, 0);
    for (const Chunk& chunk : queued_) freeBuffers_.push_back(chunk.buffer);
    queued_.clear();
    // Decoding resumes at frame and endOfData_ is cleared so fill runs again; loopsCompleted_ is
    // kept.
    sf_seek(file_, frame, SEEK_SET);
    readFrame_ = frame;
    positionFrame_ = frame;
    endOfData_ = false;
}

void MusicPlayer::startSource() {
    fill();
    // The source plays only if fill queued something.
    if (!queued_.empty()) alSourcePlay(source_);
}

bool MusicPlayer::prepareToPlay() {
    std::lock_guard<std::mutex> guard(lock_);
    ThreadAudioContext context(output_.context);
    fill();
    return true;
}

bool MusicPlayer::play() {
    std::lock_guard<std::mutex> guard(lock_);
    if (playing_) return true;
    ThreadAudioContext context(output_.context);
    ALint state = AL_INITIAL;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    // A paused source resumes with its queue intact; any other state, such as stopped after halt,
    // refills and starts afresh.
    if (state == AL_PAUSED) alSourcePlay(source_);
    else startSource();
    playing_ = true;
    interrupted_ = false;
    return alGetError() == AL_NO_ERROR;
}

void MusicPlayer::pause() {
    std::lock_guard<std::mutex> guard(lock_);
    if (!playing_) return;
    ThreadAudioContext context(output_.context);
    alSourcePause(source_);
    playing_ = false;
}

void MusicPlayer::stop() {
    std::lock_guard<std::mutex> guard(lock_);
    ThreadAudioContext context(output_.context);
    // The position is read before halt empties the queue, so a later play continues from it.
    halt(currentFrame());
    playing_ = false;
}

bool MusicPlayer::isPlaying() const {
    std::lock_guard<std::mutex> guard(lock_);
    return playing_;
}

double MusicPlayer::currentTime() const {
    std::lock_guard<std::mutex> guard(lock_);
    ThreadAudioContext context(output_.context);
    return static_cast<double>(currentFrame()) / rate_;
}

void MusicPlayer::setCurrentTime(double seconds) {
    std::lock_guard<std::mutex> guard(lock_);
    ThreadAudioContext context(output_.context);
    // Clamps to 0..duration: with 441000 frames at 44100 Hz, 12 s becomes 10 s, frame 441000; min
    // guards against rounding past frames_.
    const double clamped = std::clamp(seconds, 0.0, static_cast<double>(frames_) / rate_);
    halt(std::min(static_cast<sf_count_t>(clamped * rate_), frames_));
    // Only a playing player restarts at once; a paused or stopped one waits for play.
    if (playing_) startSource();
}

double MusicPlayer::duration() const {
    std::lock_guard<std::mutex> guard(lock_);
    return static_cast<double>(frames_) / rate_;
}

float MusicPlayer::volume() const {
    std::lock_guard<std::mutex> guard(lock_);
    return volume_;
}

void MusicPlayer::setVolume(float volume) {
    std::lock_guard<std::mutex> guard(lock_);
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ThreadAudioContext context(output_.context);
    alSourcef(source_, AL_GAIN, volume_);
}

int64_t MusicPlayer::numberOfLoops() const {
    std::lock_guard<std::mutex> guard(lock_);
    return numberOfLoops_;
}

void MusicPlayer::setNumberOfLoops(int64_t loops) {
    std::lock_guard<std::mutex> guard(lock_);
    numberOfLoops_ = loops;
    endOfData_ = false;  // the stream may go on into another round now
}

void MusicPlayer::setDelegate(MusicPlayerDelegate* delegate) {
    std::lock_guard<std::mutex> guard(lock_);
    delegate_ = delegate;
}

bool MusicPlayer::update() {
    std::lock_guard<std::mutex> guard(lock_);
    // Only playing players refill or can finish.
    if (!playing_) return false;
    ThreadAudioContext context(output_.context);
    reclaim();
    fill();
    ALint state = AL_INITIAL;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) return false;
    if (!queued_.empty()) {
        alSourcePlay(source_);  // the stream ran dry between updates: carry on
        return false;
    }
    // The stream is exhausted: the loop count resets and the file rewinds to frame 0 so a later
    // play runs all its loops again; true makes updateAll call the delegate.
    playing_ = false;
    loopsCompleted_ = 0;
    halt(0);
    return true;
}

void MusicPlayer::updateAll() {
    // Finished players are collected under registryLock and told afterwards, so callbacks run
    // without any lock held.
    std::vector<MusicPlayer*> finished;
    {
        std::lock_guard<std::mutex> guard(registryLock);
        for (MusicPlayer* player : registry())
            if (player->update()) finished.push_back(player);
    }
    for (MusicPlayer* player : finished) {
        MusicPlayerDelegate* delegate = nullptr;
        {
            std::lock_guard<std::mutex> guard(registryLock);
            // A player destroyed by an earlier callback is skipped; its lock is taken after
            // registryLock, the same order as everywhere else.
            if (!isRegistered(player)) continue;
            std::lock_guard<std::mutex> playerGuard(player->lock_);
            delegate = player->delegate_;
        }
        if (delegate) delegate->audioPlayerDidFinishPlaying(player, true);
    }
}

void MusicPlayer::interruptAll(bool began) {
    std::vector<MusicPlayer*> told;
    {
        std::lock_guard<std::mutex> guard(registryLock);
        for (MusicPlayer* player : registry()) {
            std::lock_guard<std::mutex> playerGuard(player->lock_);
            // Only playing players pause at the start, and they are marked interrupted so that the
            // end notifies just those.
            if (began && player->playing_) {
                ThreadAudioContext context(player->output_.context);
                alSourcePause(player->source_);
                player->playing_ = false;
                player->interrupted_ = true;
                told.push_back(player);
            } else if (!began && player->interrupted_) {
                // The end only clears the flag and notifies; playback isn't resumed here.
                player->interrupted_ = false;
                told.push_back(player);
            }
        }
    }
    for (MusicPlayer* player : told) {
        MusicPlayerDelegate* delegate = nullptr;
        {
            std::lock_guard<std::mutex> guard(registryLock);
            if (!isRegistered(player)) continue;
            std::lock_guard<std::mutex> playerGuard(player->lock_);
            delegate = player->delegate_;
        }
        if (!delegate) continue;
        if (began) delegate->audioPlayerBeginInterruption(player);
        else delegate->audioPlayerEndInterruption(player);
    }
}
