#pragma once
// Loading a batch of sound files into the sound engine on a worker thread.

#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Ref.h"

class CDSoundEngine;

class CDBufferLoadRequest : public Object {
public:
    bool init(int soundId, const std::string& filePath);
    const char* className() const override { return "CDBufferLoadRequest"; }
    int soundId() const { return soundId_; }
    const std::string& filePath() const { return filePath_; }

private:
    int soundId_ = 0;
    std::string filePath_;
};

class CDAsynchBufferLoader : public Object {
public:
    bool init(const std::vector<CDBufferLoadRequest*>& loadRequests, CDSoundEngine* soundEngine);
    const char* className() const override { return "CDAsynchBufferLoader"; }
    // Loads every request in order, advancing the engine's progress, then sets it
    // to 1.0 and posts "kCDN_AsynchLoadComplete". Load results are not reported.
    void main();

private:
    std::vector<Ref<CDBufferLoadRequest>> requests_;
    CDSoundEngine* engine_ = nullptr;  // not retained: the engine outlives its loaders
};
