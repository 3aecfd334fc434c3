// Base64, zlib and gzip in memory, gzip files and the compressed container:
// valid data round-trips; truncated, oversized and hostile data gives no data
// and a log line, never a crash or a read or write out of bounds.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/ZipUtils.h"
#include "engine/core/base64.h"
#include "platform/foundation/Folders.h"
#include "tests/support/LogCapture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Copies the characters one for one with no terminating zero, so expected decodes compare directly
// with decoded byte vectors.
Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Varied but compressible contents of the given size.
Bytes sample(size_t size) {
    // Each byte is (i * 7 + i / 1000) % 251, so values stay in 0..250 and the 251-byte pattern
    // shifts every 1000 bytes. For example, i = 1000 gives 7001 % 251 = 224. This gives deflate
    // repeats to find without making the data constant.
    Bytes data(size);
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>((i * 7 + i / 1000) % 251);
    return data;
}

// windowBits 15 makes a zlib stream, 31 a gzip stream.
Bytes deflateBytes(const Bytes& data, int windowBits = 15) {
    // Compresses in one call at level 9, with memLevel 8. EXPECT is used rather than ASSERT
    // because ASSERT cannot be used in a function that returns a value.
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // The buffer is deflateBound plus 32 bytes of spare room, so the single Z_FINISH call is
    // expected to end the stream, which the next check requires.
    Bytes out(deflateBound(&stream, data.size()) + 32);
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    // Trims the buffer to total_out, the number of bytes actually produced.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Writes into the documents directory under a fixed name, replacing any earlier file of that name,
// so loops that reuse a name read only their own case. The stream is a temporary that is closed at
// the end of the statement, so the bytes are on disk before the path is returned.
std::string writeFile(const std::string& name, const Bytes& bytes) {
    std::string path = documentsDirectory() + "/" + name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Lays out a 16-byte header followed by the stream. The header is the four signature characters, a
// big-endian 16-bit type, a 16-bit version, then the 32-bit reserved and announced-length fields,
// also big-endian. The 15-byte case in the rejection test is therefore one byte short of a header.
Bytes cczContainer(const Bytes& stream, uint32_t announced, uint16_t type = 0, uint16_t version = 2,
                   uint32_t reserved = 0xDEADBEEF) {
    auto be32 = [](uint32_t v) { return Bytes{uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; };
    Bytes file{'C', 'C', 'Z', '!', uint8_t(type >> 8), uint8_t(type), uint8_t(version >> 8), uint8_t(version)};
    for (const Bytes& part : {be32(reserved), be32(announced), stream})
        file.insert(file.end(), part.begin(), part.end());
    return file;
}

// Holds the returned length, the decoded bytes, and whatever the decoder printed to stdout and
// stderr.
struct Base64Result {
    size_t length;
    Bytes bytes;
    std::string out;
    std::string err;
};

// Both captures must start before the call and be read after it, so that any output of this one
// decode is attributed to it.
Base64Result decode(const std::string& text) {
    Base64Result result;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    result.length = base64Decode(reinterpret_cast<const uint8_t*>(text.data()), text.size(), result.bytes);
    result.out = testing::internal::GetCapturedStdout();
    result.err = testing::internal::GetCapturedStderr();
    return result;
}

// Every case also requires silence on both streams and a returned length equal to the vector size.
// So successes, including empty text and text made only of skipped characters, print nothing.
TEST(Base64Test, DecodesPaddedUnpaddedAndNoisyText) {
    struct Case {
        const char* text;
        const char* decoded;
    } cases[] = {
        {"QUJD", "ABC"},
        {"QUI=", "AB"},
        {"QQ==", "A"},
        {"QUJDRA", "ABC"},  // the incomplete last group is dropped, still a success
        {"QU\nJD\r\n", "ABC"},
        {"Q!U@J#D$", "ABC"},
        {"QUJD=QUJD", "ABC"},  // "=" ends the text
        {"", ""},
        {"!!!!", ""},
    };
    for (const Case& c : cases) {
        Base64Result result = decode(c.text);
        EXPECT_EQ(result.bytes, bytesOf(c.decoded)) << c.text;
        EXPECT_EQ(result.length, result.bytes.size()) << c.text;
        EXPECT_EQ(result.out, "") << c.text;
        EXPECT_EQ(result.err, "") << c.text;
    }
}

// After the full group "QUJD", a lone "Q" before "=" supplies only 6 of the 8 bits of a byte. The
// whole decode fails: length 0, no bytes even from the good group, one line on stdout and a
// message on stderr.
TEST(Base64Test, LoneCharacterBeforePaddingIsAnError) {
    Base64Result result = decode("QUJDQ=");
    EXPECT_EQ(result.length, 0u);
    EXPECT_TRUE(result.bytes.empty());
    EXPECT_EQ(result.out, "Base64Utils: error decoding");
    EXPECT_NE(result.err.find("base64Decode: encoding incomplete: at least 2 bits missing"), std::string::npos);
}

// Eight characters make two groups of three bytes. With room for 4, the call returns 1 and out[4]
// stays zero, so nothing was written past the given capacity. With room for 6, it returns 0 and
// reports all 6 written.
TEST(Base64Test, DecodeIntoNeverWritesPastTheBuffer) {
    const std::string text = "QUJDREVG";  // six bytes
    uint8_t out[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    size_t written = 0;
    EXPECT_EQ(base64DecodeInto(reinterpret_cast<const uint8_t*>(text.data()), text.size(), out, 4, &written), 1);
    EXPECT_LE(written, 4u);
    EXPECT_EQ(out[4], 0);
    EXPECT_EQ(base64DecodeInto(reinterpret_cast<const uint8_t*>(text.data()), text.size(), out, 6, &written), 0);
    EXPECT_EQ(written, 6u);
}

// 22369628 characters are 5592407 groups of four, which give 3 bytes each, or 16777221 bytes. 'A'
// carries zero bits, so the last byte must be 0.
TEST(Base64Test, LongTextIsSizedExactly) {
    // Single-precision sizing of length * 0.75 + 1 falls short from this length on.
    const std::string text(22369628, 'A');
    Bytes out;
    EXPECT_EQ(base64Decode(reinterpret_cast<const uint8_t*>(text.data()), text.size(), out), 16777221u);
    EXPECT_EQ(out.size(), 16777221u);
    EXPECT_EQ(out.back(), 0);
}

// Sizes run from an empty stream to 300000 bytes, each in both the zlib (15) and gzip (31)
// wrappers, so the one entry point must accept either wrapper.
TEST(InflateTest, RoundTripsZlibAndGzipStreams) {
    for (size_t size : {size_t{0}, size_t{1}, size_t{5000}, size_t{300000}}) {
        Bytes data = sample(size);
        for (int windowBits : {15, 31}) {
            Bytes packed = deflateBytes(data, windowBits);
            Bytes out;
            EXPECT_EQ(inflateMemory(packed.data(), packed.size(), out), size) << size << " " << windowBits;
            EXPECT_EQ(out, data) << size << " " << windowBits;
        }
    }
}

// The hints cover none, one byte, less than the output, exactly the output and 2^40. The same
// 614400 bytes must come back whatever the hint.
TEST(InflateTest, GrowsFromTheHintByDoubling) {
    Bytes data = sample(614400);
    Bytes packed = deflateBytes(data);
    for (size_t hint : {size_t{0}, size_t{1}, size_t{262144}, size_t{614400}, size_t{1} << 40}) {
        Bytes out;
        EXPECT_EQ(inflateMemoryWithHint(packed.data(), packed.size(), out, hint), 614400u) << hint;
        EXPECT_EQ(out, data) << hint;
    }
}

// Half a stream, a one-byte header and no input at all must be reported as ending early. A first
// byte flipped with 0xFF, and raw sample bytes, must be reported as bad data.
TEST(InflateTest, BadDataGivesNothingAndALogLine) {
    Bytes data = sample(100000);
    Bytes packed = deflateBytes(data);
    Bytes truncated(packed.begin(), packed.begin() + static_cast<long>(packed.size() / 2));
    Bytes corrupt = packed;
    corrupt[0] ^= 0xFF;
    Bytes noise = sample(4000);
    struct Case {
        const char* what;
        Bytes input;
        const char* logged;
    } cases[] = {
        {"truncated", truncated, "ends before the end"},
        {"header cut", Bytes(packed.begin(), packed.begin() + 1), "ends before the end"},
        {"empty", Bytes{}, "ends before the end"},
        {"corrupt header", corrupt, "bad data"},
        {"noise", noise, "bad data"},
    };
    // A new capture per case keeps one case's lines from satisfying another. The output starts as
    // {1, 2, 3}, so an empty result also proves that failure clears earlier contents.
    for (const Case& c : cases) {
        LogCapture log;
        Bytes out{1, 2, 3};
        EXPECT_EQ(inflateMemoryWithHint(c.input.data(), c.input.size(), out, 1024), 0u) << c.what;
        EXPECT_TRUE(out.empty()) << c.what;
        EXPECT_TRUE(log.contains(c.logged)) << c.what;
    }
}

TEST(InflateTest, StopsAtTheMaximum) {
    // 4 MiB of zeros compress to under 8192 bytes, the assert's bound, so a tiny input expands far
    // past a 1 MiB maximum.
    Bytes zeros(size_t{4} << 20, 0);
    Bytes bomb = deflateBytes(zeros);
    ASSERT_LT(bomb.size(), 8192u);
    LogCapture log;
    Bytes out;
    // The 4096-byte hint is below both limits, so the output has to grow past the maximum before
    // the limit is hit.
    EXPECT_EQ(inflateMemoryWithHint(bomb.data(), bomb.size(), out, 4096, size_t{1} << 20), 0u);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(log.contains("inflates to more than 1048576 bytes"));
    // Exactly the maximum is still accepted.
    EXPECT_EQ(inflateMemoryWithHint(bomb.data(), bomb.size(), out, 4096, zeros.size()), zeros.size());
    EXPECT_EQ(out, zeros);
}

// Sizes run from an empty file to 1900000 bytes, well beyond any single read, so growing reads
// must all be joined in order.
TEST(GZipFileTest, ReadsWholeFilesAcrossGrowingReads) {
    for (size_t size : {size_t{0}, size_t{100}, size_t{524288}, size_t{1900000}}) {
        Bytes data = sample(size);
        std::string path = writeFile("data.gz", deflateBytes(data, 31));
        Bytes out;
        EXPECT_EQ(inflateGZipFile(path, out), static_cast<int64_t>(size)) << size;
        EXPECT_EQ(out, data) << size;
    }
}

// The bad files are the first half of a stream, a stream missing its last 8 bytes (the gzip
// trailer), two bytes flipped mid-stream, and 3 MiB of zeros against a 1 MiB maximum. The non-file
// paths are an absent path, a directory and a FIFO.
TEST(GZipFileTest, BadFilesGiveNothing) {
    Bytes packed = deflateBytes(sample(200000), 31);
    ASSERT_GT(packed.size(), 100u);
    Bytes firstHalf(packed.begin(), packed.begin() + static_cast<long>(packed.size() / 2));
    std::string truncated = writeFile("cut.gz", firstHalf);
    std::string noTrailer = writeFile("notrailer.gz", Bytes(packed.begin(), packed.end() - 8));
    Bytes damagedBytes = packed;
    damagedBytes[packed.size() / 2] ^= 0x5A;
    damagedBytes[packed.size() / 2 + 1] ^= 0xA5;
    std::string damaged = writeFile("damaged.gz", damagedBytes);
    std::string bomb = writeFile("bomb.gz", deflateBytes(Bytes(size_t{3} << 20, 0), 31));
    const std::string pipe = documentsDirectory() + "/pipe.gz";
    // An open for reading on a FIFO with no writer blocks, so this case only finishes if the path
    // is rejected as not a regular file.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    struct Case {
        std::string path;
        size_t maximum;
        const char* logged;  // empty: no line expected
    } cases[] = {
        {truncated, kZipMaximumOutput, "cut short"},
        {noTrailer, kZipMaximumOutput, "cut short"},
        {damaged, kZipMaximumOutput, "inflateGZipFile"},
        {bomb, size_t{1} << 20, "inflates to more than 1048576 bytes"},
        {documentsDirectory() + "/absent.gz", kZipMaximumOutput, ""},
        {documentsDirectory(), kZipMaximumOutput, "Not a regular file"},
        {pipe, kZipMaximumOutput, "Not a regular file"},
    };
    // Out starts as {1} so that each failure must also empty it. Cases with no expected line check
    // only the result and the cleared output.
    for (const Case& c : cases) {
        LogCapture log;
        Bytes out{1};
        EXPECT_EQ(inflateGZipFile(c.path, out, c.maximum), -1) << c.path;
        EXPECT_TRUE(out.empty()) << c.path;
        if (*c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << c.path;
        }
    }
}

// Versions 0, 1 and 2 each get a different reserved value, 0 for version 0, so the reserved field
// must not affect reading.
TEST(CCZFileTest, ReadsContainersUpToVersionTwo) {
    Bytes data = sample(70000);
    Bytes stream = deflateBytes(data);
    for (uint16_t version : {0, 1, 2}) {
        std::string path = writeFile("v.ccz", cczContainer(stream, 70000, 0, version, 0x12345678u * version));
        Bytes out;
        EXPECT_EQ(inflateCCZFile(path, out), 70000) << version;
        EXPECT_EQ(out, data) << version;
    }
}

// Version 3, compression type 1 and a changed signature character must be refused without any log
// line. Length lies must be refused with the announced figure quoted, whether it is 4 GiB or off
// by one either way. A stream cut by 100 bytes, or no stream at all, must be refused by the
// inflater.
TEST(CCZFileTest, RejectsBadHeadersAndLyingLengths) {
    Bytes data = sample(70000);
    Bytes stream = deflateBytes(data);
    Bytes good = cczContainer(stream, 70000);
    Bytes badSignature = good;
    badSignature[3] = '?';
    struct Case {
        const char* what;
        Bytes file;
        const char* logged;  // empty: rejected without a line
    } cases[] = {
        {"version 3", cczContainer(stream, 70000, 0, 3), ""},
        {"compression type 1", cczContainer(stream, 70000, 1, 2), ""},
        {"signature", badSignature, ""},
        {"shorter than the header", Bytes(good.begin(), good.begin() + 15), "shorter than its header"},
        {"announces 4 GiB", cczContainer(stream, 0xFFFFFFFFu), "announces 4294967295 bytes"},
        {"announces less", cczContainer(stream, 69999), "does not hold the 69999 bytes"},
        {"announces more", cczContainer(stream, 70001), "does not hold the 70001 bytes"},
        {"stream cut", Bytes(good.begin(), good.end() - 100), "inflateCCZFile"},
        {"no stream", cczContainer({}, 10), "inflateCCZFile"},
    };
    for (const Case& c : cases) {
        std::string path = writeFile("bad.ccz", c.file);
        LogCapture log;
        Bytes out{1};
        EXPECT_EQ(inflateCCZFile(path, out), -1) << c.what;
        EXPECT_TRUE(out.empty()) << c.what;
        if (*c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << c.what;
        } else {
            EXPECT_TRUE(log.lines().empty()) << c.what;
        }
    }
    // A missing container gives -1 like the malformed ones.
    Bytes out;
    EXPECT_EQ(inflateCCZFile(documentsDirectory() + "/absent.ccz", out), -1);
}

// 123457 bytes come back whole and an empty file gives 0. A missing path and a directory both give
// -1 and clear output that started as {1}.
TEST(LoadFileTest, ReadsRegularFilesWhole) {
    Bytes data = sample(123457);
    Bytes out;
    EXPECT_EQ(loadFileIntoMemory(writeFile("plain.bin", data), out), 123457);
    EXPECT_EQ(out, data);
    EXPECT_EQ(loadFileIntoMemory(writeFile("empty.bin", {}), out), 0);
    EXPECT_TRUE(out.empty());
    out = {1};
    EXPECT_EQ(loadFileIntoMemory(documentsDirectory() + "/absent.bin", out), -1);
    EXPECT_TRUE(out.empty());
    out = {1};
    EXPECT_EQ(loadFileIntoMemory(documentsDirectory(), out), -1);
    EXPECT_TRUE(out.empty());
}

}  // namespace
