#pragma once
// The bot's report: one row per level and profile in a Markdown table, kept
// in level order. Runs of several test programs may add rows at once: each
// takes the table's lock, merges its rows in place of older ones, and writes
// the table anew.

#include <string>
#include <vector>

struct BotRun {
    int level = 0;
    std::string profile;
    double seconds = 0;
    int limit = 0;
    int delivered = 0;
    int needed = 0;
    int stars = 0;
    bool proven = false;
    // Why the run did not prove the level; empty when it did.
    std::string cause;
};

// The report's file: KESTROVA_LEVEL_REPORT, else level-bot-report.md here.
std::string reportPath();
void addToReport(const std::vector<BotRun>& runs);
