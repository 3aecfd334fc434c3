#pragma once
// Mesa loads its GL driver (a DRI library) when a display is opened and
// unloads it when the last display closes. The driver keeps blocks in its own
// globals that it never frees; once it is unloaded nothing refers to them any
// more, and a leak checker reports them lost in a library it can no longer
// name (and may trip over the unloaded library's thread-local storage).

// Marks every GL driver library loaded now as never to be unloaded, so closing
// a display ends its work and its threads but leaves the library mapped until
// the process exits.
void keepGLDriversLoaded();
