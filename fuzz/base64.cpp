// Base64 text, decoded into a new buffer and into a caller's buffer of a
// size the first byte picks.

#include <cstdint>
#include <vector>

#include "engine/core/base64.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::vector<uint8_t> out;
    const size_t length = base64Decode(data + 1, size - 1, out);
    // Four characters make at most three bytes.
    if (length != out.size() || length > (size - 1) / 4 * 3 + 3) fuzzFailure("base64 made more than its text holds");

    std::vector<uint8_t> small(data[0]);
    size_t written = 0;
    base64DecodeInto(data + 1, size - 1, small.data(), small.size(), &written);
    if (written > small.size()) fuzzFailure("base64 wrote past the caller's buffer");
    finishInput();
    return 0;
}
