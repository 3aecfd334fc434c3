// The bounded byte reader: integers in both byte orders, bytes in place, and
// reads past the end that fail cleanly and leave the reader failed.

#include <gtest/gtest.h>

#include <vector>

#include "platform/foundation/ByteReader.h"

namespace {

// Nine distinct bytes, so each result shows which offsets were read and in which order.
const std::vector<uint8_t> kBytes = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09};

}  // namespace

TEST(ByteReader, ReadsIntegersInBothByteOrders) {
    ByteReader reader(kBytes);
    EXPECT_EQ(reader.uint8(), 0x01);
    EXPECT_EQ(reader.uint16BE(), 0x0203);
    EXPECT_EQ(reader.uint16LE(), 0x0504);
    // After 1 + 2 + 2 bytes this reads offsets 5 to 8 lowest first. The bytes 06 07 08 09 give
    // 0x09080706 and leave nothing.
    EXPECT_EQ(reader.uint32LE(), 0x09080706u);
    EXPECT_TRUE(reader.ok());
    EXPECT_EQ(reader.remaining(), 0u);

    struct {
        std::size_t width;
        uint64_t bigEndian, littleEndian;
    } widths[] = {
        {1, 0x01, 0x01},
        {3, 0x010203, 0x030201},
        {4, 0x01020304, 0x04030201},
        {8, 0x0102030405060708, 0x0807060504030201},
    };
    // Each width gets fresh readers starting at offset 0, and the position afterwards equals the
    // width.
    for (const auto& w : widths) {
        ByteReader big(kBytes), little(kBytes);
        EXPECT_EQ(big.uintBE(w.width), w.bigEndian) << w.width;
        EXPECT_EQ(little.uintLE(w.width), w.littleEndian) << w.width;
        EXPECT_EQ(big.position(), w.width);
    }
    ByteReader wide(kBytes);
    EXPECT_EQ(wide.uint64BE(), 0x0102030405060708u);
    wide.seek(1);
    // After seek(1), the eight bytes 02 to 09 are read lowest first.
    EXPECT_EQ(wide.uint64LE(), 0x0908070605040302u);
    EXPECT_EQ(wide.uint32BE(), 0u) << "nothing is left";
}

TEST(ByteReader, AReadPastTheEndAnswersZeroMovesNothingAndStaysFailed) {
    ByteReader reader(kBytes);
    // Only two bytes remain at offset 7, too few for four. The read answers 0 and the position
    // stays at 7.
    reader.seek(7);
    EXPECT_EQ(reader.uint32BE(), 0u);
    EXPECT_FALSE(reader.ok());
    EXPECT_EQ(reader.position(), 7u);
    EXPECT_EQ(reader.uint8(), 0x08) << "reads that fit still read";
    EXPECT_FALSE(reader.ok()) << "the failure is kept for one check at the end";
}

TEST(ByteReader, EveryKindOfStepOutsideTheBufferFails) {
    struct {
        const char* name;
        bool (*step)(ByteReader&);
    } steps[] = {
        {"seek past the end", [](ByteReader& r) { return r.seek(10); }},
        {"skip past the end", [](ByteReader& r) { return r.skip(10); }},
        {"bytes past the end", [](ByteReader& r) { return r.bytes(10) != nullptr; }},
        {"a huge count", [](ByteReader& r) { return r.bytes(SIZE_MAX) != nullptr; }},
        {"a width of zero", [](ByteReader& r) { return r.uintBE(0) != 0 || r.ok(); }},
        {"a width past eight", [](ByteReader& r) { return r.uintLE(9) != 0 || r.ok(); }},
    };
    // Each step starts at offset 0 and must fail, leave the reader failed and not move it. The
    // width steps show failure as a zero result together with ok() false.
    for (const auto& s : steps) {
        ByteReader reader(kBytes);
        EXPECT_FALSE(s.step(reader)) << s.name;
        EXPECT_FALSE(reader.ok()) << s.name;
        EXPECT_EQ(reader.position(), 0u) << s.name;
    }
    ByteReader empty(nullptr, 5);
    EXPECT_EQ(empty.size(), 0u) << "no buffer holds no bytes, whatever size is claimed";
    EXPECT_EQ(empty.uint8(), 0);
    EXPECT_FALSE(empty.ok());
}

TEST(ByteReader, StepsToTheVeryEndSucceed) {
    ByteReader reader(kBytes);
    EXPECT_TRUE(reader.has(4, 2));
    EXPECT_FALSE(reader.has(5, 2));
    const uint8_t* head = reader.bytes(2);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head[1], 0x02);
    // After bytes(2) the position is 2, so skip(7) lands exactly on 9, the end. Seeking to the end
    // and skipping zero there both succeed.
    EXPECT_TRUE(reader.skip(7));
    EXPECT_TRUE(reader.seek(9));
    EXPECT_TRUE(reader.skip(0));
    EXPECT_TRUE(reader.ok());
}
