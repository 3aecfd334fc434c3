// Keyed archives: the layout, object references and the plain values (strings,
// numbers, data, dates, arrays, dictionaries) under the root key, read through
// every typed decode the game's archives use.

#include <cstdint>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/foundation/KeyedUnarchiver.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KeyedUnarchiver unarchiver;
    if (unarchiver.initForReadingWithData(std::vector<uint8_t>(data, data + size))) {
        for (const char* key : {"Data", "Coins", "StoreTransactions"}) {
            unarchiver.containsValueForKey(key);
            unarchiver.decodeValue(key);
            unarchiver.decodeInt(key);
            unarchiver.decodeInt64(key);
            unarchiver.decodeBool(key);
            unarchiver.decodeDouble(key);
            unarchiver.decodeString(key);
            unarchiver.decodeIntArray(key);
        }
    }
    finishInput();
    return 0;
}
