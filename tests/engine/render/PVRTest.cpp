// PVR files of versions 2 and 3, plain and compressed, made by the tests, and
// the headers that must be refused.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

#include "engine/core/CCConfiguration.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTexturePVR.h"
#include "platform/foundation/Ref.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/LogCapture.h"

namespace {

// Builds version 2 and version 3 PVR files byte by byte, writes them plain, gzipped or inside a
// "CCZ!" container, and loads each through CCTexture2D::initWithPVRFile. PVRv2 and PVRv3 lay out
// 52-byte headers with putU32 and putU64, both little-endian, and append the pixel data. Their
// fields can be given values the data does not back, which is how the refusal cases are made. The
// tests treat an empty Ref from load as refusal, and LogCapture checks that each refusal writes a
// log line. PVRFlag sets the global premultiplied-alpha switch for PVR images and clears it when
// its scope ends.
void putU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(value >> (8 * i));
}

// Low word first, at the lower offset, matching putU32's little-endian order.
void putU64(std::vector<uint8_t>& bytes, size_t at, uint64_t value) {
    putU32(bytes, at, uint32_t(value));
    putU32(bytes, at + 4, uint32_t(value >> 32));
}

// Concatenates mipmap levels in the order given, largest first as the tests pass them.
std::vector<uint8_t> joined(const std::vector<std::vector<uint8_t>>& levels) {
    std::vector<uint8_t> all;
    for (const auto& level : levels) all.insert(all.end(), level.begin(), level.end());
    return all;
}

struct PVRv2 {
    uint32_t width, height;
    uint8_t pixelType;
    std::vector<uint8_t> data;
    uint32_t alphaMask = 0xFF;

    // Header offsets: 0 header size 52, 4 height, 8 width, 16 flags with the pixel type in the low
    // byte, 20 data length, 40 alpha mask, 44 the "PVR!" tag. dataLength is written as given, so a
    // header can claim more or less than the data appended.
    std::vector<uint8_t> bytes(uint32_t dataLength) const {
        std::vector<uint8_t> file(52, 0);
        putU32(file, 0, 52);
        putU32(file, 4, height);
        putU32(file, 8, width);
        putU32(file, 16, 0x8000 | pixelType);  // other flag bits are ignored
        putU32(file, 20, dataLength);
        putU32(file, 40, alphaMask);
        std::memcpy(&file[44], "PVR!", 4);
        file.insert(file.end(), data.begin(), data.end());
        return file;
    }
    // The usual case: the header's length matches the data exactly, e.g. 16 for a 2 × 2 four-byte
    // image.
    std::vector<uint8_t> bytes() const { return bytes(uint32_t(data.size())); }
};

constexpr uint64_t kV3RGBA8888 = 0x0808080861626772;
constexpr uint64_t kV3RGB565 = 0x0005060500626772;
constexpr uint64_t kV3PVRTC4RGBA = 3;

struct PVRv3 {
    uint32_t width, height;
    uint64_t pixelFormat;
    std::vector<uint8_t> data;
    uint32_t levels = 1;
    uint32_t flags = 0;
    uint32_t metadataLength = 0;

    // The metadata length at offset 48 is followed by that many 0xEE filler bytes, capped at 1024,
    // and then the level data.
    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> file(52, 0);
        putU32(file, 0, 0x03525650);
        putU32(file, 4, flags);
        putU64(file, 8, pixelFormat);
        putU32(file, 24, height);
        putU32(file, 28, width);
        putU32(file, 44, levels);
        putU32(file, 48, metadataLength);
        file.insert(file.end(), std::min<size_t>(metadataLength, 1024), 0xEE);
        file.insert(file.end(), data.begin(), data.end());
        return file;
    }
};

// Red, green, blue and a half-transparent white. The last pixel's alpha of 128 means any
// premultiplying on upload would show up in a byte-for-byte read-back.
std::vector<uint8_t> rgba2x2() { return {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128}; }

class PVRFlag {
public:
    // The destructor resets the switch to false, so a failed expectation inside the scope cannot
    // leave it set for later loads.
    explicit PVRFlag(bool value) { CCTexture2D::PVRImagesHavePremultipliedAlpha(value); }
    ~PVRFlag() { CCTexture2D::PVRImagesHavePremultipliedAlpha(false); }
};

}  // namespace

class PVRTest : public HeadlessGLTest {
protected:
    static Ref<CCTexture2D> load(const std::string& path) {
        return newObject<CCTexture2D>([&](CCTexture2D* texture) { return texture->initWithPVRFile(path); });
    }

    static std::string gzipped(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::string path = pathFor(name);
        gzFile file = gzopen(path.c_str(), "wb");
        EXPECT_NE(file, nullptr);
        gzwrite(file, bytes.data(), unsigned(bytes.size()));
        gzclose(file);
        return path;
    }

    static std::string inContainer(const std::string& name, const std::vector<uint8_t>& bytes) {
        // Layout: "CCZ!" at 0, 2 in byte 7, the uncompressed length big-endian at 12, and zlib
        // data from 16. The 68-byte v2 file (52 header + 16 data) gives length bytes {0, 0, 0,
        // 68}.
        uLongf packedLength = compressBound(bytes.size());
        std::vector<uint8_t> file(16 + packedLength, 0);
        std::memcpy(file.data(), "CCZ!", 4);
        file[7] = 2;  // version 2, zlib
        uint32_t length = uint32_t(bytes.size());
        const uint8_t bigEndian[] = {uint8_t(length >> 24), uint8_t(length >> 16), uint8_t(length >> 8), uint8_t(length)};
        std::memcpy(&file[12], bigEndian, 4);
        EXPECT_EQ(compress(file.data() + 16, &packedLength, bytes.data(), bytes.size()), Z_OK);
        // compress rewrites packedLength to the bytes actually used, so the file is trimmed from
        // the upper bound to that.
        file.resize(16 + packedLength);
        return writeFile(name, file);
    }
};

TEST_F(PVRTest, Version2LoadsPlainGzipAndContainer) {
    // One 68-byte file, stored three ways, must load to the same 2 × 2 texture. A power-of-two
    // size gives maxS 1, and a single level gives no mipmaps.
    std::vector<uint8_t> file = PVRv2{2, 2, 0x12, rgba2x2()}.bytes();
    const std::string paths[] = {writeFile("v2.pvr", file), gzipped("v2.pvr.gz", file), inContainer("v2.pvr.ccz", file)};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        Ref<CCTexture2D> texture = load(path);
        ASSERT_TRUE(texture);
        EXPECT_NE(texture->name(), 0u);
        EXPECT_EQ(texture->pixelsWide(), 2u);
        EXPECT_EQ(texture->pixelsHigh(), 2u);
        EXPECT_EQ(texture->contentSizeInPixels().width, 2);
        EXPECT_EQ(texture->pixelFormat(), kCCTexture2DPixelFormat_RGBA8888);
        EXPECT_FLOAT_EQ(texture->maxS(), 1.0f);
        EXPECT_FALSE(texture->hasMipmaps());
        EXPECT_EQ(texture->shaderProgram(), nullptr);
        EXPECT_EQ(readBack(texture), rgba2x2());
    }
}

TEST_F(PVRTest, PremultipliedAlphaComesFromTheFlagOrTheFile) {
    std::string v2 = writeFile("v2.pvr", PVRv2{2, 2, 0x12, rgba2x2()}.bytes());
    // Version 2 follows the global switch; version 3 ignores it and reads flag value 2 in its own
    // header.
    EXPECT_FALSE(load(v2)->hasPremultipliedAlpha());
    {
        PVRFlag premultiplied(true);
        EXPECT_TRUE(load(v2)->hasPremultipliedAlpha());
        std::string plainV3 = writeFile("plain.pvr", PVRv3{2, 2, kV3RGBA8888, rgba2x2()}.bytes());
        EXPECT_FALSE(load(plainV3)->hasPremultipliedAlpha()) << "version 3 decides for itself";
    }
    PVRv3 flagged{2, 2, kV3RGBA8888, rgba2x2()};
    flagged.flags = 2;
    EXPECT_TRUE(load(writeFile("flagged.pvr", flagged.bytes()))->hasPremultipliedAlpha());
}

TEST_F(PVRTest, Version3LoadsEveryMipmapLevel) {
    // RGB565 4 × 2, 2 × 1 and 1 × 1, after 5 bytes of metadata.
    std::vector<uint8_t> level0(4 * 2 * 2, 0xFF), level1(2 * 2, 0x00), level2 = {0x1F, 0x00};
    PVRv3 file{4, 2, kV3RGB565, joined({level0, level1, level2})};
    file.levels = 3;
    file.metadataLength = 5;
    Ref<CCTexture2D> texture = load(writeFile("mips.pvr", file.bytes()));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->pixelFormat(), kCCTexture2DPixelFormat_RGB565);
    EXPECT_TRUE(texture->hasMipmaps());
    std::vector<uint8_t> white = readBack(texture);
    EXPECT_EQ(std::vector<uint8_t>(white.begin(), white.begin() + 4), (std::vector<uint8_t>{255, 255, 255, 255}));

    // The reader accepts a file URL for the same path and returns nothing for a web URL.
    auto reader = Ref<CCTexturePVR>(CCTexturePVR::pvrTextureWithContentsOfURL("file://" + pathFor("mips.pvr")));
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->numberOfMipmaps(), 3u);
    EXPECT_FALSE(reader->hasAlpha());
    EXPECT_FALSE(CCTexturePVR::pvrTextureWithContentsOfURL("https://example.invalid/mips.pvr"));
}

TEST_F(PVRTest, FilesWithoutLevelsGiveATextureWithoutName) {
    // Zero levels, or a v2 file with no data, still give a texture object, but one without a GL
    // name.
    PVRv3 noLevels{2, 2, kV3RGBA8888, {}};
    noLevels.levels = 0;
    const std::string paths[] = {writeFile("empty3.pvr", noLevels.bytes()),
                                 writeFile("empty2.pvr", PVRv2{2, 2, 0x12, {}}.bytes())};
    for (const std::string& path : paths) {
        Ref<CCTexture2D> texture = load(path);
        ASSERT_TRUE(texture) << path;
        EXPECT_EQ(texture->name(), 0u);
    }
}

TEST_F(PVRTest, HostileAndUnsupportedFilesAreRefusedWithALogLine) {
    // The limit comes from the running configuration, so "wider than GL allows" is always one
    // pixel past it.
    auto maxSize = uint32_t(CCConfiguration::sharedConfiguration()->maxTextureSize());
    std::vector<uint8_t> v2 = PVRv2{2, 2, 0x12, rgba2x2()}.bytes();
    PVRv3 v3{2, 2, kV3RGBA8888, rgba2x2()};
    auto v3With = [&](auto change) {
        PVRv3 file = v3;
        change(file);
        return file.bytes();
    };
    std::vector<uint8_t> pastMetadata = v3.bytes();
    // Overwritten after bytes() ran, so the header claims far more metadata than the file holds
    // and no filler was added for it.
    putU32(pastMetadata, 48, 0xFFFFFFF0);
    // 68 bytes are exactly seventeen 1 × 1 four-byte levels, so the data fits and only the level
    // count exceeds 16.
    std::vector<uint8_t> seventeenLevels(17 * 4, 0x80);  // 1 × 1 RGBA8888 levels

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"shorter than a header", std::vector<uint8_t>(v2.begin(), v2.begin() + 40)},
        {"v2 data length beyond the file", PVRv2{2, 2, 0x12, rgba2x2()}.bytes(4096)},
        {"v2 level cut short", std::vector<uint8_t>(v2.begin(), v2.end() - 1)},
        {"v2 unknown pixel type", PVRv2{2, 2, 0x42, rgba2x2()}.bytes()},
        {"v2 width 0", PVRv2{0, 2, 0x12, rgba2x2()}.bytes()},
        {"v2 wider than GL allows", PVRv2{maxSize + 1, 1, 0x12, std::vector<uint8_t>(16, 0)}.bytes()},
        {"v2 more than 16 levels", PVRv2{1, 1, 0x12, seventeenLevels}.bytes()},
        {"v2 BGRA8888", PVRv2{2, 2, 0x1A, rgba2x2()}.bytes()},
        {"v2 PVRTC", PVRv2{4, 4, 0x19, std::vector<uint8_t>(32, 0)}.bytes()},
        {"v3 metadata past the end", pastMetadata},
        {"v3 17 levels", v3With([](PVRv3& f) { f.levels = 17; })},
        {"v3 more levels than bytes", v3With([](PVRv3& f) { f.levels = 2; })},
        {"v3 height beyond GL", v3With([&](PVRv3& f) { f.height = maxSize * 2; })},
        {"v3 unknown format", v3With([](PVRv3& f) { f.pixelFormat = 0x0808080862626262; })},
        {"v3 PVRTC", PVRv3{4, 4, kV3PVRTC4RGBA, std::vector<uint8_t>(32, 0)}.bytes()},
        {"not a PVR file", std::vector<uint8_t>(100, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // Every case reuses one file name, overwritten each time; each must be refused and leave
        // at least one log line.
        EXPECT_FALSE(load(writeFile("hostile.pvr", c.bytes)));
        EXPECT_FALSE(log.lines().empty());
    }
    LogCapture log;
    // The v2 bytes under a .ccz name lack the container header and must be refused too.
    EXPECT_FALSE(load(writeFile("compressed.pvr.ccz", v2))) << "plain data under a container's name";
    EXPECT_FALSE(log.lines().empty());
}
