#include "tests/game/levels/BotReport.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

#include "game/levels/LevelTables.h"

namespace {

constexpr const char* kHeader =
    "| Level | Theme | Profile | Time (s) | Limit (s) | Goods delivered / needed | Stars | Result |\n"
    "|---|---|---|---|---|---|---|---|\n";

std::string row(const BotRun& run) {
    const LevelDefinition* level = levelDefinition(run.level);
    char text[512];
    std::snprintf(text, sizeof text, "| %d | %s | %s | %.1f | %d | %d / %d | %d | %s |", run.level,
                  level ? level->theme : "", run.profile.c_str(), run.seconds, run.limit, run.delivered, run.needed,
                  run.stars, run.proven ? "proven" : ("failed: " + run.cause).c_str());
    return text;
}

// The level and profile of a row ("| 12 | theme | phone | ..."), or nothing.
std::pair<int, std::string> rowKey(const std::string& line) {
    std::istringstream cells(line);
    std::string bar, number, theme, profile;
    if (!std::getline(cells, bar, '|') || !std::getline(cells, number, '|') || !std::getline(cells, theme, '|') ||
        !std::getline(cells, profile, '|'))
        return {0, {}};
    const int level = std::atoi(number.c_str());
    const auto trim = [](std::string s) {
        s.erase(0, s.find_first_not_of(' '));
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    };
    return {level, trim(profile)};
}

// Holds an exclusive lock on a file beside the report while it lives.
class ReportLock {
public:
    explicit ReportLock(const std::string& path) : fd_(open(path.c_str(), O_CREAT | O_RDWR, 0644)) {
        if (fd_ >= 0) flock(fd_, LOCK_EX);
    }
    ~ReportLock() {
        if (fd_ < 0) return;
        flock(fd_, LOCK_UN);
        close(fd_);
    }
    ReportLock(const ReportLock&) = delete;
    ReportLock& operator=(const ReportLock&) = delete;

private:
    int fd_;
};

}  // namespace

std::string reportPath() {
    const char* path = std::getenv("KESTROVA_LEVEL_REPORT");
    return path && *path ? path : "level-bot-report.md";
}

void addToReport(const std::vector<BotRun>& runs) {
    const std::string path = reportPath();
    ReportLock lock(path + ".lock");
    // Rows by level, phone before tablet.
    std::map<std::pair<int, std::string>, std::string> rows;
    std::ifstream existing(path);
    for (std::string line; std::getline(existing, line);) {
        const auto key = rowKey(line);
        if (key.first > 0) rows[key] = line;
    }
    for (const BotRun& run : runs) rows[{run.level, run.profile}] = row(run);
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << kHeader;
        for (const auto& [key, line] : rows) out << line << '\n';
    }
    std::error_code ignored;
    std::filesystem::rename(temporary, path, ignored);
}
