#pragma once
// Faults put into this test program's own rename and fsync calls, the calls
// every atomic save makes: a rename onto a given file that fails as if the
// process had died just before it, or the process killed with SIGKILL just
// before its n-th rename or fsync.

#include <string>

// The next rename whose destination is `path` fails (EIO).
void failNextRenameOnto(const std::string& path);
bool renameFailurePending();

// Counts rename and fsync calls on the documents folder from now on; the n-th
// (from 1) is not made: the process is killed instead. 0 only counts.
void killBeforeFileCall(int n);
int fileCallsCounted();
