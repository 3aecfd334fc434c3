// Bitmap-font descriptions in the text form, on a small page image, and a
// label laid out with the font (wrapped, centred, several lines).

#include <cstdint>

#include "engine/render/CCBMFontConfiguration.h"
#include "engine/render/CCLabelBMFont.h"
#include "fuzz/CompanionFiles.h"
#include "fuzz/FuzzGL.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startFuzzingWithGL();
    writeBundleFile("font.png", smallPNG(64, 64));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeBundleFile("font.fnt", data, size);
    if (CCBMFontConfiguration::configurationWithFNTFile("font.fnt")) {
        CCLabelBMFont::labelWithString("Kestrova 0123\nA long line of words \xC3\xA9\xE2\x80\x94 to wrap", "font.fnt",
                                       60, kCCTextAlignmentCenter);
    }
    finishGLInput();
    return 0;
}
