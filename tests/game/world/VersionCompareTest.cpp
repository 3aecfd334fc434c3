/*
 * Tests compareVersions, which returns -1, 0 or 1. Parts are compared as numbers, so 10 > 9, 4.10
 * > 4.9 and 6.01 equals 6.1. A longer version with an equal prefix comes later. An empty string
 * comes first, "9.0b1" follows "9.0", and a 21-digit part still beats 9.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/services/VersionCompare.h"

namespace {

TEST(VersionCompareTest, PartsCompareByNumberAndAShorterEqualPrefixComesFirst) {
    struct Case {
        std::string a;
        std::string b;
        int order;
    };
    const std::vector<Case> cases = {
        {"9.0", "9.0", 0},      {"10.0", "9.0", 1},     {"9.0", "10.0", -1},  {"5", "5.0", -1},
        {"5.0", "5", 1},        {"4.1", "4.1.0", -1},   {"5.1", "5.0.1", 1},  {"4.10", "4.9", 1},
        {"6.01", "6.1", 0},     {"", "1", -1},          {"8.4.1", "8.4.1", 0}, {"9.0b1", "9.0", 1},
        {"123456789012345678901", "9", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(compareVersions(c.a, c.b), c.order) << c.a << " vs " << c.b;
}

}  // namespace
