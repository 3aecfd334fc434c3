#pragma once
// For harnesses whose readers make textures: a headless GL context current
// on the main thread for the whole run, and the engine's shared caches
// emptied after each input.

// startFuzzing(), then the context and the texture cache; stops the run when
// the machine has no headless GL.
void startFuzzingWithGL();

// finishInput(), then every cached texture, sprite frame, animation and
// bitmap-font configuration dropped.
void finishGLInput();
