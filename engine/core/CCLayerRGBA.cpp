/*
 * Factory only; colour, opacity and cascading come from the RGBACascadingNode base.
 */
#include "engine/core/CCLayerRGBA.h"

CCLayerRGBA* CCLayerRGBA::node() { return createAutoreleased<CCLayerRGBA>(); }
