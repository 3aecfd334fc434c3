/*
 * Turns bot runs into Markdown table rows and merges them into a shared report file. It holds an
 * exclusive lock on a ".lock" file beside the report for the whole merge. Rows of the existing
 * file and the new rows go into one map keyed on the level number and the first cells. A new row
 * replaces an old one with the same key, and the map's order becomes the table's order. The table
 * is written to a ".new" file and renamed over the report.
 */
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
    // snprintf cuts a longer row at 511 characters. A missing level definition leaves the theme
    // cell empty.
    std::snprintf(text, sizeof text, "| %d | %s | %s | %.1f | %d | %d / %d | %d | %s |", run.level,
                  level ? level->theme : "", run.profile.c_str(), run.seconds, run.limit, run.delivered, run.needed,
                  run.stars, run.proven ? "proven" : ("failed: " + run.cause).c_str());
    return text;
}

// The first `count` cells of a row, trimmed, the level first ("| 12 | theme | phone | ..."); a
// level of 0 when the line is no row.
std::pair<int, std::vector<std::string>> rowKey(const std::string& line, int count) {
    std::istringstream cells(line);
    std::string bar, cell;
    std::vector<std::string> key;
    // This first read takes the text before the leading bar, which is not a cell.
    if (!std::getline(cells, bar, '|')) return {0, {}};
    while (static_cast<int>(key.size()) < count && std::getline(cells, cell, '|')) {
        cell.erase(0, cell.find_first_not_of(' '));
        // An all-space cell ends up empty: the first erase clears it, and npos + 1 wraps to 0.
        cell.erase(cell.find_last_not_of(' ') + 1);
        key.push_back(cell);
    }
    // A line with fewer than `count` cells gets level 0 and is left out of the table.
    if (static_cast<int>(key.size()) < count) return {0, {}};
    // Non-numeric first cells give 0 through atoi. This drops the header ("Level") and the
    // separator ("---") when they are read back, and the header is written anew.
    return {std::atoi(key.front().c_str()), key};
}

// Holds an exclusive lock on a file beside the report while it lives.
class ReportLock {
public:
    // If the lock file cannot be opened, fd_ stays negative and no lock is taken or released.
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
    // An empty variable counts as unset.
    return path && *path ? path : "level-bot-report.md";
}

void addToReport(const std::vector<BotRun>& runs) {
    std::vector<std::string> rows;
    for (const BotRun& run : runs) rows.push_back(row(run));
    // Level, theme and profile: phone before tablet.
    mergeReportRows(reportPath(), kHeader, 3, rows);
}

void mergeReportRows(const std::string& path, const char* header, int keyCells, const std::vector<std::string>& rows) {
    ReportLock lock(path + ".lock");
    // Keys sort by the level as a number first, so 9 comes before 12. Within a level they sort by
    // cell text, which puts "phone" before "tablet".
    std::map<std::pair<int, std::vector<std::string>>, std::string> table;
    std::ifstream existing(path);
    for (std::string line; std::getline(existing, line);) {
        auto key = rowKey(line, keyCells);
        if (key.first > 0) table[std::move(key)] = line;
    }
    // New rows go in after the old ones, so a row with the same key overwrites the older line.
    for (const std::string& line : rows) table[rowKey(line, keyCells)] = line;
    const std::string temporary = path + ".new";
    {
        // The inner scope closes the stream, flushing it, before the rename.
        std::ofstream out(temporary, std::ios::trunc);
        out << header;
        for (const auto& [key, line] : table) out << line << '\n';
    }
    std::error_code ignored;
    // A failed rename is ignored: the old report stays, and the ".new" file is left beside it.
    std::filesystem::rename(temporary, path, ignored);
}
