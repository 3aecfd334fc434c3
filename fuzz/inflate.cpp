// zlib and gzip streams in memory, inflated as embedded images and tile-map
// layers are: the first byte picks the first buffer's size (in KiB), the
// output stops at the embedded-image cap.

#include <cstdint>
#include <vector>

#include "engine/core/ZipUtils.h"
#include "fuzz/FuzzSupport.h"

namespace {
constexpr size_t kMaximum = size_t{16} << 20;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t hint = size_t{data[0]} << 10;
    std::vector<uint8_t> out;
    const size_t length = inflateMemoryWithHint(data + 1, size - 1, out, hint, kMaximum);
    if (length != out.size() || length > kMaximum) fuzzFailure("inflate answered another length than it made");
    finishInput();
    return 0;
}
