// The user defaults file: read in either format, then written back as XML at
// the next setting. The file written must read again with the setting in it.

#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/foundation/NSUserDefaults.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = writeDocumentsFile("UserDefaults.plist", data, size);
    {
        NSUserDefaults defaults(path);
        // The keys the game keeps there, each through the getter that reads it.
        defaults.stringForKey("kQuillavetCurrentVersion");
        defaults.doubleForKey("kQuillavetFirstUseDate");
        defaults.integerForKey("kQuillavetUseCount");
        defaults.integerForKey("kQuillavetSignificantEventCount");
        defaults.boolForKey("kQuillavetRatedCurrentVersion");
        defaults.boolForKey("kQuillavetDeclinedToRate");
        defaults.doubleForKey("kQuillavetReminderRequestDate");
        defaults.objectForKey("kQuillavetUseCount");
        defaults.setInteger(1, "kFuzzed");
    }
    if (NSUserDefaults(path).integerForKey("kFuzzed") != 1) fuzzFailure("the user defaults written do not read again");
    finishInput();
    return 0;
}
