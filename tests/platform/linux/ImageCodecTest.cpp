// PNG and JPEG decoding into premultiplied RGBA, the checks on hostile files,
// and the encoders used for snapshots.

#include <gtest/gtest.h>

#include <png.h>

#include <cstring>
#include <vector>

#include "platform/foundation/FileIO.h"
#include "platform/foundation/Folders.h"
#include "platform/linux/image/ImageDecoder.h"
#include "platform/linux/image/ImageWriter.h"
#include "platform/linux/image/JPEGWriter.h"
#include "platform/linux/image/PNGWriter.h"
#include "tests/support/DeclaredImageSize.h"
#include "tests/support/LogCapture.h"

namespace {

// Largest side passed to the decoder in most tests. The budget test passes a larger side to show
// that the 4096 × 4096 pixel budget still holds.
constexpr uint32_t kMaxSide = 4096;

// Reads a whole file, or gives an empty vector when the read fails. A failed read therefore
// becomes empty input to the decoder rather than stopping the test.
std::vector<uint8_t> fileBytes(const std::string& path) { return readFileContents(path).value_or(std::vector<uint8_t>{}); }

// Writes a one-row PNG of any colour type, with an optional palette and
// transparency chunk, for the expansions the decoder must make.
std::string writeRawPNG(const std::string& path, int width, int colorType, int bitDepth,
                        const std::vector<uint8_t>& row, const std::vector<png_color>& palette = {},
                        const std::vector<uint8_t>& transparency = {}) {
    // The height is always 1, so the single png_write_row call writes all the image data. The row
    // must hold width samples at bitDepth bits each, laid out for the colour type: two 16-bit grey
    // pixels take four big-endian bytes.
    FILE* file = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, width, 1, bitDepth, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The palette and transparency chunks are written only when given. For a palette image, tRNS
    // holds one alpha per palette entry, in index order.
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (!transparency.empty()) png_set_tRNS(png, info, transparency.data(), int(transparency.size()), nullptr);
    png_write_info(png, info);
    png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return path;
}

std::string pathFor(const std::string& name) { return documentsDirectory() + "/" + name; }

// A 2 × 1 PNG: one half-transparent orange pixel and one clear one.
std::string writeTranslucentPNG() {
    // Straight, unpremultiplied RGBA in row order: pixel 0 is (200, 100, 50) at alpha 128, and
    // pixel 1 is white at alpha 0.
    const uint8_t rgba[] = {200, 100, 50, 128, 255, 255, 255, 0};
    std::string path = pathFor("translucent.png");
    EXPECT_TRUE(writePNGFile(path, 2, 1, rgba));
    return path;
}

// Fills width × height pixels with one RGBA colour. The size is multiplied in size_t, so large
// sides do not overflow int; 16 × 16 gives 1024 bytes.
std::vector<uint8_t> flatRGBA(int width, int height, const uint8_t (&colour)[4]) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) std::memcpy(&pixels[i], colour, 4);
    return pixels;
}

}  // namespace

TEST(ImageDecoder, PNGWithAlphaIsPremultiplied) {
    auto image = decodeImageFile(writeTranslucentPNG(), kMaxSide);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 2u);
    EXPECT_EQ(image->height, 1u);
    EXPECT_EQ(image->alphaInfo, kCGImageAlphaPremultipliedLast);
    EXPECT_TRUE(image->hasColorSpace);
    // Each colour channel is scaled by alpha through the decoder's own premultiplyComponent, so
    // the expectation follows its rounding. The clear white pixel becomes four zeros.
    const std::vector<uint8_t> expected = {premultiplyComponent(200, 128), premultiplyComponent(100, 128),
                                           premultiplyComponent(50, 128), 128, 0, 0, 0, 0};
    EXPECT_EQ(image->pixels, expected);
}

TEST(ImageDecoder, PalettesGreyAndWideChannelsBecomeRGBA) {
    // The row holds indices 1 and 0. With tRNS {255, 51}, entry 0 (10, 20, 30) is opaque and entry
    // 1 (red) has alpha 51. So pixel 0 is premultiplied red at alpha 51 and pixel 1 is (10, 20,
    // 30, 255).
    std::string palette = writeRawPNG(pathFor("palette.png"), 2, PNG_COLOR_TYPE_PALETTE, 8, {1, 0},
                                      {{10, 20, 30}, {255, 0, 0}}, {255, 51});
    auto image = decodeImageFile(palette, kMaxSide);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->alphaInfo, kCGImageAlphaPremultipliedLast) << "a transparency chunk means alpha";
    EXPECT_EQ(image->pixels, (std::vector<uint8_t>{premultiplyComponent(255, 51), 0, 0, 51, 10, 20, 30, 255}));

    // 16-bit grey: 0x8000 and 0xFFFF, cut to 8 bits and widened to RGB.
    std::string grey = writeRawPNG(pathFor("grey16.png"), 2, PNG_COLOR_TYPE_GRAY, 16, {0x80, 0x00, 0xFF, 0xFF});
    image = decodeImageFile(grey, kMaxSide);
    ASSERT_TRUE(image);
    // Grey without alpha reports skip-last alpha and puts 255 in every fourth byte. 0x8000 keeps
    // its high byte, 128, in all three channels.
    EXPECT_EQ(image->alphaInfo, kCGImageAlphaNoneSkipLast);
    EXPECT_EQ(image->pixels, (std::vector<uint8_t>{128, 128, 128, 255, 255, 255, 255, 255}));
}

TEST(ImageDecoder, OpaqueImagesCarryFullAlpha) {
    const uint8_t opaque[] = {10, 20, 30, 255};
    std::vector<uint8_t> pixels = flatRGBA(3, 2, opaque);
    std::string png = pathFor("opaque.png");
    std::string jpeg = pathFor("opaque.jpg");
    ASSERT_TRUE(writePNGFile(png, 3, 2, pixels.data()));
    // JPEG is lossy even at quality 1.0, so the colour channels below are compared within 3, while
    // alpha must be exactly 255.
    ASSERT_TRUE(writeJPEGFile(jpeg, 3, 2, pixels.data(), 1.0f));
    for (const std::string& path : {png, jpeg}) {
        SCOPED_TRACE(path);
        auto image = decodeImageFile(path, kMaxSide);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, 3u);
        EXPECT_EQ(image->height, 2u);
        // An RGBA PNG whose pixels are all opaque still says it has alpha.
        if (path == jpeg) { EXPECT_EQ(image->alphaInfo, kCGImageAlphaNoneSkipLast); }
        for (size_t i = 0; i < image->pixels.size(); i += 4) {
            EXPECT_NEAR(image->pixels[i], 10, 3);
            EXPECT_NEAR(image->pixels[i + 1], 20, 3);
            EXPECT_NEAR(image->pixels[i + 2], 30, 3);
            EXPECT_EQ(image->pixels[i + 3], 255);
        }
    }
}

TEST(ImageDecoder, HostileFilesGiveNothingAndALogLine) {
    // The translucent PNG's bytes are the base for the truncated and resized cases; the 16 × 16
    // grey JPEG is the base for the JPEG cases.
    std::vector<uint8_t> png = fileBytes(writeTranslucentPNG());
    const uint8_t grey[] = {90, 90, 90, 255};
    std::vector<uint8_t> pixels = flatRGBA(16, 16, grey);
    ASSERT_TRUE(writeJPEGFile(pathFor("grey.jpg"), 16, 16, pixels.data(), 0.9f));
    std::vector<uint8_t> jpeg = fileBytes(pathFor("grey.jpg"));

    // Sizes that only the size check can refuse: 2^31 - 1 pixels across, and
    // 5000 (within PNG's limits, beyond the allowed side).
    std::vector<uint8_t> huge = pngDeclaringSize(png, 0x7FFFFFFF, 1);
    std::vector<uint8_t> oversized = pngDeclaringSize(png, 5000, 1);

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* logged;
    };
    // Each case pairs an input with a fragment its log line must contain. Half-length files cut
    // the data partway, so their failure comes from the codec rather than from signature
    // detection.
    const std::vector<Case> cases = {
        {"truncated PNG", std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2), "truncated"},
        {"PNG claiming 2^31 pixels", huge, "cannot be decoded"},
        {"PNG larger than allowed", oversized, "cannot be decoded"},
        {"truncated JPEG", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() / 2), "truncated or corrupt"},
        {"JPEG signature only", {0xFF, 0xD8, 0xFF}, "JPEG image"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "neither a PNG nor a JPEG"},
        {"empty", {}, "neither a PNG nor a JPEG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The capture is made inside the loop, so each case sees only its own log lines. When the
        // fragment is missing, the first captured line is printed.
        LogCapture log;
        EXPECT_FALSE(decodeImage(c.bytes.data(), c.bytes.size(), kMaxSide, c.name));
        EXPECT_TRUE(log.contains(c.logged)) << (log.lines().empty() ? "" : log.lines().front());
    }
    LogCapture log;
    // Opening a missing file fails, and its log line names the path.
    EXPECT_FALSE(decodeImageFile(pathFor("missing.png"), kMaxSide));
    EXPECT_TRUE(log.contains("missing.png"));
}

// The pixel budget holds whatever the largest side allowed: a small file
// whose header asks for more pixels is refused before any pixel memory is
// taken; one at the budget goes on to read its data.
TEST(ImageDecoder, HeadersAskingForMorePixelsThanTheBudgetAreRefused) {
    // The side limit of 16384 is above the budget, so only the pixel count decides. 4097 × 4096
    // exceeds 4096² by 4096 pixels, and 16384 × 1025 exceeds it by 16384. 16384 × 1024 equals
    // 4096² exactly and is allowed.
    constexpr uint32_t kGLSide = 16384;
    std::vector<uint8_t> png = fileBytes(writeTranslucentPNG());
    const uint8_t grey[] = {90, 90, 90, 255};
    std::vector<uint8_t> pixels = flatRGBA(16, 16, grey);
    ASSERT_TRUE(writeJPEGFile(pathFor("grey.jpg"), 16, 16, pixels.data(), 0.9f));
    std::vector<uint8_t> jpeg = fileBytes(pathFor("grey.jpg"));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool overBudget;
    };
    const std::vector<Case> cases = {
        {"PNG 16384 x 16384", pngDeclaringSize(png, 16384, 16384), true},
        {"PNG 4097 x 4096", pngDeclaringSize(png, 4097, 4096), true},
        {"PNG 16384 x 1025", pngDeclaringSize(png, 16384, 1025), true},
        {"PNG 4096 x 4096", pngDeclaringSize(png, 4096, 4096), false},
        {"PNG 16384 x 1024", pngDeclaringSize(png, 16384, 1024), false},
        {"JPEG 16384 x 16384", jpegDeclaringSize(jpeg, 16384, 16384), true},
        {"JPEG 4096 x 4097", jpegDeclaringSize(jpeg, 4096, 4097), true},
        {"JPEG 4096 x 4096", jpegDeclaringSize(jpeg, 4096, 4096), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        std::optional<PlatformImage> image = decodeImage(c.bytes.data(), c.bytes.size(), kGLSide, c.name);
        // Cases within the budget may still fail later, because their data is for a much smaller
        // image, so for them only the absence of the budget line is checked. Over-budget cases
        // must log exactly one line, meaning no data-reading error follows the refusal.
        EXPECT_EQ(log.contains("than the 4096 x 4096 one image may hold"), c.overBudget);
        if (c.overBudget) {
            EXPECT_FALSE(image);
            EXPECT_EQ(log.lines().size(), 1u);
        }
    }
}

TEST(ImageWriter, SavesPremultipliedImagesWithStraightAlpha) {
    PlatformImage image;
    image.width = 1;
    image.height = 1;
    image.alphaInfo = kCGImageAlphaPremultipliedLast;
    // Premultiplied (100, 50, 0) at alpha 128 is written with the alpha divided back out. Decoding
    // premultiplies again, and the test expects the same four bytes, so the two roundings must
    // undo each other for these values.
    image.pixels = {100, 50, 0, 128};
    std::string path = pathFor("snapshot.png");
    ASSERT_TRUE(writeImageFile(path, image, ImageFileFormat::PNG, 0));
    auto read = decodeImageFile(path, kMaxSide);
    ASSERT_TRUE(read);
    // Decoding premultiplies again: the round trip gives the same bytes back.
    EXPECT_EQ(read->pixels, image.pixels);

    // With skip-last alpha the fourth byte, 0 here, is ignored. JPEG stores no alpha, and the
    // decoder gives 255 back.
    image.alphaInfo = kCGImageAlphaNoneSkipLast;
    image.pixels = {100, 50, 0, 0};
    std::string jpeg = pathFor("snapshot.jpg");
    ASSERT_TRUE(writeImageFile(jpeg, image, ImageFileFormat::JPEG, 0.9f));
    read = decodeImageFile(jpeg, kMaxSide);
    ASSERT_TRUE(read);
    EXPECT_NEAR(read->pixels[0], 100, 4);
    EXPECT_EQ(read->pixels[3], 255);

    LogCapture log;
    // Writing into a folder that does not exist fails, and at least one line is logged.
    EXPECT_FALSE(writeImageFile(pathFor("no/such/folder.jpg"), image, ImageFileFormat::JPEG, 0.9f));
    EXPECT_FALSE(log.lines().empty());
}
