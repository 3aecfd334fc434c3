/*
 * Checks the engine's random helpers. ccRandom and the float macros draw from the stream that
 * engineRandomStream returns, which has its own seed and can take an injected source. ccSrand and
 * ccRand drive a separate sequence. The tests show that reseeding or drawing from that sequence
 * leaves the stream unchanged, that draws stay between 0 and CC_RAND_MAX, and how injected raw
 * values turn into floats.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/ccRandom.h"

namespace {

// Collects n successive draws of ccRandom.
std::vector<long> draws(int n) {
    std::vector<long> values;
    for (int i = 0; i < n; ++i) values.push_back(ccRandom());
    return values;
}

TEST(RandomTest, SeedingTheRandStreamLeavesTheRandomStreamAlone) {
    engineRandomStream().seed(42);
    std::vector<long> expected = draws(5);

    engineRandomStream().seed(42);
    std::vector<long> mixed;
    // Each pass reseeds and draws from the rand sequence between two ccRandom draws; the five
    // values must still match the unmixed run.
    for (int i = 0; i < 5; ++i) {
        ccSrand(static_cast<unsigned>(i));
        ccRand();
        mixed.push_back(ccRandom());
    }
    EXPECT_EQ(mixed, expected);

    ccSrand(7);
    // The same seed gives the same first ccRand value.
    int first = ccRand();
    ccSrand(7);
    EXPECT_EQ(ccRand(), first);
}

TEST(RandomTest, DrawsStayWithinThirtyOneBits) {
    engineRandomStream().seed(1);
    for (long value : draws(1000)) {
        EXPECT_GE(value, 0);
        EXPECT_LE(value, static_cast<long>(CC_RAND_MAX));
    }
    for (int i = 0; i < 100; ++i) {
        float unit = CCRANDOM_0_1();
        EXPECT_GE(unit, 0.0f);
        EXPECT_LE(unit, 1.0f);
        float signedUnit = CCRANDOM_MINUS1_1();
        EXPECT_GE(signedUnit, -1.0f);
        EXPECT_LE(signedUnit, 1.0f);
    }
}

TEST(RandomTest, InjectedDrawsConvertInSinglePrecision) {
    RandomStream& stream = engineRandomStream();
    // 0x40000000 is 2^30, half of the 31-bit range, so the unit draw is exactly 0.5 and the signed
    // draw lands at 0.
    stream.setSource([] { return 0x40000000u; });
    EXPECT_EQ(CCRANDOM_0_1(), 0.5f);
    EXPECT_EQ(CCRANDOM_MINUS1_1(), 0.0f);
    stream.setSource([] { return 0x7FFFFFFFu; });
    EXPECT_EQ(CCRANDOM_0_1(), 1.0f);  // 2^31 - 1 rounds up to 2^31 as a float
    EXPECT_EQ(CCRANDOM_MINUS1_1(), 1.0f);
    // An empty source removes the injection, so seeding controls the draws again.
    stream.setSource({});
    stream.seed(3);
    long first = ccRandom();
    stream.seed(3);
    EXPECT_EQ(ccRandom(), first);
}

}  // namespace
