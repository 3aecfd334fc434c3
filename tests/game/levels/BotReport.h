#pragma once
// The bot's reports: Markdown tables, one row per run, kept in level order.
// Runs of several test programs may add rows at once: each takes the
// table's lock, merges its rows in place of older ones of the same key, and
// writes the table anew.

#include <string>
#include <vector>

struct BotRun {
    int level = 0;
    std::string profile;
    double seconds = 0;
    int limit = 0;
    int delivered = 0;
    int needed = 0;
    // The level's score when passed, and its stars.
    int score = 0;
    int stars = 0;
    bool proven = false;
    // Why the run did not prove the level; empty when it did.
    std::string cause;
};

// The passes' report: KESTROVA_LEVEL_REPORT, else level-bot-report.md here.
std::string reportPath();
void addToReport(const std::vector<BotRun>& runs);

// Merges rows ("| level | ... |") into the table at `path` under `header`; a
// row replaces the older one whose first `keyCells` cells are the same.
void mergeReportRows(const std::string& path, const char* header, int keyCells, const std::vector<std::string>& rows);
