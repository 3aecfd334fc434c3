// Particle descriptions: every emitter parameter, the particle count and the
// texture, named (a small image of the bundle) or embedded as base64 text of
// a compressed image; the system then runs a few steps.

#include <cstdint>

#include "engine/nodes/CCParticleSystemQuad.h"
#include "fuzz/CompanionFiles.h"
#include "fuzz/FuzzGL.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startFuzzingWithGL();
    writeBundleFile("spark.png", smallPNG(8, 8));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeBundleFile("effect.plist", data, size);
    if (CCParticleSystemQuad* system = CCParticleSystemQuad::particleWithFile("effect.plist")) {
        for (int step = 0; step < 4; ++step) system->update(0.25);
        // As its removal from a scene would: the scheduler lets the system go.
        system->cleanup();
    }
    finishGLInput();
    return 0;
}
