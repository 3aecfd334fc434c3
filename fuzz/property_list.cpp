// Property lists in either format, as every plist reader of the game reads
// them. What is read must write back in both formats and read again.

#include <cstdint>
#include <optional>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/foundation/PropertyList.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::optional<PlistValue> value = readPropertyList(std::vector<uint8_t>(data, data + size));
    // A lone null has no XML form; inside containers nulls are left out.
    if (value && !value->isNull()) {
        for (PlistFormat format : {PlistFormat::Xml, PlistFormat::Binary}) {
            if (!readPropertyList(serializePropertyList(*value, format))) {
                fuzzFailure("a property list read does not read again once written");
            }
        }
    }
    finishInput();
    return 0;
}
