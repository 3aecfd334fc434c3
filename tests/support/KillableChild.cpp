/*
 * Runs the test program again as a child limited to one test and collects its one-byte progress
 * reports over a pipe. The parent passes the pipe's write end and a setting in an environment
 * variable, keeps only the read end, and ends the child with SIGKILL and waitpid.
 * killableChildRole is the child's side: it reads that variable back into the pipe number and the
 * setting.
 */
#include "tests/support/KillableChild.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

extern char** environ;

KillableChild::KillableChild(const std::string& filter, const std::string& variable, const std::string& setting) {
    int fds[2];
    // On failure the object stays unstarted: pid_ -1, no reports.
    if (pipe(fds) != 0) return;
    // The child inherits the write end by number: write end 7 and setting "save" give
    // "<variable>=7:save".
    std::vector<std::string> environment{variable + "=" + std::to_string(fds[1]) + ":" + setting};
    for (char** entry = environ; *entry; ++entry)
        if (std::string(*entry).rfind(variable + "=", 0) != 0) environment.emplace_back(*entry);
    std::vector<char*> envp;
    // The pointers point into environment, which must live until posix_spawn returns.
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filterOption = "--gtest_filter=" + filter;
    char* argv[] = {program.data(), filterOption.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child keeps only the write end.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end so reads see end-of-file once the child has ended.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return;
    }
    pid_ = child;
    reports_ = fds[0];
}

KillableChild::~KillableChild() { kill(); }

std::optional<char> KillableChild::nextReport() {
    char report = 0;
    // Blocks until a byte comes; end-of-file or an error gives nothing.
    if (reports_ < 0 || read(reports_, &report, 1) != 1) return std::nullopt;
    return report;
}

bool KillableChild::kill() {
    // Only the first call kills; later calls, and the destructor after them, answer false.
    if (pid_ <= 0) return false;
    ::kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    close(reports_);
    reports_ = -1;
    // A child that had already exited by itself answers false.
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

bool KillableChildRole::report(char what) const { return write(reportPipe, &what, 1) == 1; }

std::optional<KillableChildRole> killableChildRole(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value) return std::nullopt;
    const std::string text = value;
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    // "7:save" gives pipe 7 and setting "save"; a non-number before the colon gives pipe 0.
    return KillableChildRole{std::atoi(text.substr(0, colon).c_str()), text.substr(colon + 1)};
}
