#pragma once
// For tests that kill the game with SIGKILL: the test program runs itself
// again as a child that runs the same test in its child role, reports its
// progress on a pipe, and is killed wherever it happens to be.
//
// The child's role comes from an environment variable holding the pipe it
// reports on and a setting of the test's own ("<pipe>:<setting>").

#include <sys/types.h>

#include <optional>
#include <string>

class KillableChild {
public:
    // Starts this program running only the tests `filter` names, with
    // `variable` set for it and its output discarded.
    KillableChild(const std::string& filter, const std::string& variable, const std::string& setting);
    // Kills the child when it still runs.
    ~KillableChild();
    KillableChild(const KillableChild&) = delete;
    KillableChild& operator=(const KillableChild&) = delete;

    bool started() const { return pid_ > 0; }
    // The child's next report; nothing once the child has ended.
    std::optional<char> nextReport();
    // Kills the child with SIGKILL unless it has ended, and waits for it;
    // answers whether the signal ended it.
    bool kill();

private:
    pid_t pid_ = -1;
    int reports_ = -1;
};

// What a child finds in the variable its parent set: the pipe to report on and
// the setting; nothing in the parent.
struct KillableChildRole {
    int reportPipe = -1;
    std::string setting;

    // Writes one report for the parent; false when the parent is gone.
    bool report(char what) const;
};
std::optional<KillableChildRole> killableChildRole(const char* variable);
