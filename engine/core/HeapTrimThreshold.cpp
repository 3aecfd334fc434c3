/*
 * Sets glibc's heap trim threshold once, through a static that is initialised on the first call.
 */
#include "engine/core/HeapTrimThreshold.h"

#include <malloc.h>

void raiseHeapTrimThreshold() {
    static const bool raised = mallopt(M_TRIM_THRESHOLD, static_cast<int>(kHeapTrimThreshold)) == 1;
    (void)raised;
}
