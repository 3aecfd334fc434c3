#pragma once
// Turns file names into sound ids of the sound engine, loading each file the
// first time it is asked for. Ids are handed out 0, 1, 2, ... except that a
// freed id is reused first, the most recently freed first. Main thread only.

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/foundation/Object.h"

class CDSoundEngine;

class CDBufferManager : public Object {
public:
    bool initWithEngine(CDSoundEngine* engine);
    const char* className() const override { return "CDBufferManager"; }

    // The file's sound id, loading it when create is YES; -1 when it is not
    // loaded (or could not be).
    int bufferForFile(const std::string& filePath, bool create);
    void releaseBufferForFile(const std::string& filePath);

private:
    CDSoundEngine* soundEngine_ = nullptr;  // not retained
    std::unordered_map<std::string, int> loadedBuffers_;  // keyed by the name as given
    std::vector<int> freedBuffers_;
    int nextBufferId_ = 0;
};
