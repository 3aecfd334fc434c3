// The bundle holds every file the game loads: each image at every device
// suffix with consistent pixel sizes, repeating textures in power-of-two sizes,
// and each sound, particle description and font once; short effects stay under
// half a second, the font calls itself "Moire", and the desktop icon is there.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/SourceTree.h"

namespace {

namespace fs = std::filesystem;

// Index order matters: the size test takes 0 and 1 as the phone pair and 2 and 3 as the tablet
// pair, each second one at twice the size of the first.
const char* const kSuffixes[] = {"", "-hd", "-ipad", "-ipadhd"};

// Entries of bundle-files.txt split by kind: image names are checked at every suffix, file names
// are checked once as written.
struct BundleList {
    std::vector<std::string> images;
    std::vector<std::string> files;
};

// CTest sets the source folder; the bundle is its resources/ folder.
fs::path sourceDirectory() { return sourceTree(); }

fs::path bundleDirectory() { return sourceDirectory() / "resources"; }

// Each line is read as a kind word, then a name; blank lines and lines of any other kind add
// nothing. A missing list file yields two empty lists, which ListNamesTheGamesFiles then reports.
BundleList readBundleList() {
    BundleList list;
    std::ifstream in(sourceDirectory() / "art" / "bundle-files.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind, name;
        fields >> kind >> name;
        if (kind == "image") list.images.push_back(name);
        if (kind == "file") list.files.push_back(name);
    }
    return list;
}

// Inserts the suffix before the last dot, so "truck.png" with "-hd" becomes "truck-hd.png"; the
// empty suffix gives the name back unchanged.
std::string withSuffix(const std::string& name, const std::string& suffix) {
    const auto dot = name.rfind('.');
    return name.substr(0, dot) + suffix + name.substr(dot);
}

// The whole file as raw bytes; a file that cannot be opened reads as an empty string, which the
// callers take as missing.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct PixelSize {
    uint32_t width = 0, height = 0;
};

// Reads four bytes from "at", most significant first: 00 00 01 00 gives 256.
uint32_t bigEndian32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Width and height from the PNG header, or nothing when the file is no PNG.
std::optional<PixelSize> pngSize(const fs::path& path) {
    const std::string bytes = readFile(path);
    static const std::string signature("\x89PNG\r\n\x1a\n", 8);
    // The first chunk after the 8-byte signature has its type at offset 12, and its data begins at
    // 16 with width, then height. 24 bytes is therefore the least a readable header needs.
    if (bytes.size() < 24 || bytes.compare(0, 8, signature) != 0 || bytes.compare(12, 4, "IHDR") != 0) {
        return std::nullopt;
    }
    return PixelSize{bigEndian32(bytes, 16), bigEndian32(bytes, 20)};
}

// Two bytes, most significant first: 01 00 gives 256.
uint32_t bigEndian16(const std::string& bytes, size_t at) {
    return (static_cast<unsigned char>(bytes[at]) << 8) | static_cast<unsigned char>(bytes[at + 1]);
}

// Playing time of an MPEG audio layer III file in seconds, from its frame
// headers (after an ID3v2 tag; the encoder's information frame holds no audio),
// or a negative value when a frame header is not understood.
double mp3Seconds(const std::string& bytes) {
    static const int kBitrates[2][15] = {{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
                                         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}};
    static const int kRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
    size_t at = 0;
    // The tag size is four bytes of seven bits each, and 10 more bytes are added for the tag
    // header. Size bytes 00 00 02 01 give 2<<7 | 1 = 257, so frames start at 267.
    if (bytes.compare(0, 3, "ID3") == 0 && bytes.size() >= 10) {
        at = 10 + ((bytes[6] & 0x7F) << 21 | (bytes[7] & 0x7F) << 14 | (bytes[8] & 0x7F) << 7 | (bytes[9] & 0x7F));
    }
    double seconds = 0;
    bool first = true;
    while (at + 4 <= bytes.size()) {
        const auto b1 = static_cast<unsigned char>(bytes[at + 1]), b2 = static_cast<unsigned char>(bytes[at + 2]);
        // Counting stops at the first bytes that lack the sync bits or the layer III bits.
        // Trailing tags or padding therefore end the sum instead of failing it.
        if (static_cast<unsigned char>(bytes[at]) != 0xFF || (b1 & 0xE0) != 0xE0 || ((b1 >> 1) & 3) != 1) break;
        const int version = (b1 >> 3) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
        const int bitrateIndex = b2 >> 4, rateIndex = (b2 >> 2) & 3;
        // Reserved or free-format values cannot give a frame length, so the whole file is reported
        // as not understood.
        if (version == 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return -1;
        const bool mpeg1 = version == 3;
        const int rate = kRates[mpeg1 ? 0 : (version == 2 ? 1 : 2)][rateIndex];
        const int samples = mpeg1 ? 1152 : 576;
        // Integer maths, in this order: MPEG-1 at 128 and 44100 gives 144 × 128 × 1000 / 44100 =
        // 417 bytes, or 418 when the padding bit is set.
        const size_t length = (samples / 8) * kBitrates[mpeg1 ? 0 : 1][bitrateIndex] * 1000 / rate + ((b2 >> 1) & 1);
        const std::string frame = bytes.substr(at, length);
        // Only the first frame can be taken as an information frame; every later frame is counted
        // whatever it contains.
        const bool information = first && (frame.find("Xing") != std::string::npos ||
                                           frame.find("Info") != std::string::npos);
        // Each audio frame adds samples over rate: 1152 / 44100 ≈ 0.026 s for MPEG-1 at 44100.
        if (!information) seconds += static_cast<double>(samples) / rate;
        first = false;
        at += length;
    }
    return seconds;
}

// The family name (name record 1) in the font's Windows or Macintosh names.
std::string fontFamily(const std::string& bytes) {
    // The offset table is 12 bytes, with the table count at offset 4. It is followed by 16-byte
    // directory entries, each holding the tag first and the table offset at +8.
    if (bytes.size() < 12) return {};
    const uint32_t tables = bigEndian16(bytes, 4);
    for (uint32_t i = 0; i < tables && 12 + 16 * (i + 1) <= bytes.size(); ++i) {
        const size_t entry = 12 + 16 * i;
        if (bytes.compare(entry, 4, "name") != 0) continue;
        const size_t table = bigEndian32(bytes, entry + 8);
        if (table + 6 > bytes.size()) return {};
        // In the name table, the record count is at +2 and the string storage offset at +4,
        // counted from the table start. 12-byte records follow from +6, with the name id at +6,
        // the length at +8 and the offset at +10 of each record.
        const uint32_t count = bigEndian16(bytes, table + 2), strings = table + bigEndian16(bytes, table + 4);
        for (uint32_t r = 0; r < count && table + 6 + 12 * (r + 1) <= bytes.size(); ++r) {
            const size_t record = table + 6 + 12 * r;
            const uint32_t platform = bigEndian16(bytes, record), nameId = bigEndian16(bytes, record + 6);
            const uint32_t length = bigEndian16(bytes, record + 8), offset = bigEndian16(bytes, record + 10);
            // Records for other names, or whose text would run past the end of the file, are
            // skipped rather than ending the search.
            if (nameId != 1 || strings + offset + length > bytes.size()) continue;
            std::string text = bytes.substr(strings + offset, length);
            if (platform == 3) {  // UTF-16 big-endian; the family is ASCII
                std::string ascii;
                // Keeps every second byte, the low half of each UTF-16 unit: 00 4D 00 6F becomes
                // "Mo".
                for (size_t c = 1; c < text.size(); c += 2) ascii += text[c];
                text = ascii;
            }
            // The first family record found wins whatever its platform; text from any platform
            // other than 3 is returned as stored.
            return text;
        }
    }
    return {};
}

// value & (value - 1) clears the lowest set bit: 256 & 255 = 0 but 384 & 383 = 256. Zero is ruled
// out separately.
bool isPowerOfTwo(uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

class BundleTest : public testing::Test {
protected:
    // The list is read once for the whole suite and shared by every test, which only reads it.
    static void SetUpTestSuite() { list_ = new BundleList(readBundleList()); }
    static void TearDownTestSuite() {
        delete list_;
        list_ = nullptr;
    }
    static BundleList* list_;
};

BundleList* BundleTest::list_ = nullptr;

TEST_F(BundleTest, ListNamesTheGamesFiles) {
    const auto& images = list_->images;
    const auto& files = list_->files;
    EXPECT_GT(images.size(), 100u);
    for (const char* name : {"truck.png", "truck10.png", "wheel9.png", "goods20.png", "tree24.png", "sign5.png",
                             "terrain1.png", "fire.png", "stars.png", "background_shop.png"}) {
        EXPECT_NE(std::find(images.begin(), images.end(), name), images.end()) << name;
    }
    for (const char* name : {"dirty.plist", "fonts/Moire.ttf", "menubgaudio.mp3", "bgaudio.mp3", "click.mp3",
                             "expose.mp3"}) {
        EXPECT_NE(std::find(files.begin(), files.end(), name), files.end()) << name;
    }
}

TEST_F(BundleTest, EveryImageExistsAtEverySuffixWithConsistentSizes) {
    for (const auto& name : list_->images) {
        std::optional<PixelSize> sizes[4];
        for (int i = 0; i < 4; ++i) {
            const fs::path path = bundleDirectory() / withSuffix(name, kSuffixes[i]);
            sizes[i] = pngSize(path);
            EXPECT_TRUE(sizes[i].has_value()) << "missing or not a PNG: " << path;
        }
        // A missing variant has already been reported above, so the size comparisons for that
        // image are skipped.
        if (!sizes[0] || !sizes[1] || !sizes[2] || !sizes[3]) continue;
        // A scale-2 image is twice its scale-1 image, on phones and on tablets.
        EXPECT_EQ(sizes[1]->width, 2 * sizes[0]->width) << name;
        EXPECT_EQ(sizes[1]->height, 2 * sizes[0]->height) << name;
        EXPECT_EQ(sizes[3]->width, 2 * sizes[2]->width) << name;
        EXPECT_EQ(sizes[3]->height, 2 * sizes[2]->height) << name;
    }
}

TEST_F(BundleTest, RepeatingTexturesArePowersOfTwo) {
    // Each of these textures is checked at all four suffixes, and both sides must be powers of
    // two.
    for (const char* name : {"terrain1.png", "terrain2.png", "foreground_game_0.png"}) {
        for (const char* suffix : kSuffixes) {
            const auto size = pngSize(bundleDirectory() / withSuffix(name, suffix));
            ASSERT_TRUE(size.has_value()) << name << suffix;
            EXPECT_TRUE(isPowerOfTwo(size->width) && isPowerOfTwo(size->height)) << name << suffix;
        }
    }
}

TEST_F(BundleTest, EverySingleFileExistsWithItsFormat) {
    for (const auto& name : list_->files) {
        const std::string bytes = readFile(bundleDirectory() / name);
        ASSERT_FALSE(bytes.empty()) << "missing or empty: " << name;
        // Only the start of the file is checked: either an ID3 tag or the first sync bits of a
        // frame.
        if (name.ends_with(".mp3")) {
            const bool tagged = bytes.compare(0, 3, "ID3") == 0;
            const bool frame = bytes.size() > 1 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
                               (static_cast<unsigned char>(bytes[1]) & 0xE0) == 0xE0;
            EXPECT_TRUE(tagged || frame) << name << " is no MP3";
        } else if (name.ends_with(".ttf")) {
            // A TrueType file begins with the four version bytes 00 01 00 00.
            EXPECT_EQ(bytes.compare(0, 4, std::string("\0\1\0\0", 4)), 0) << name << " is no TrueType font";
        }
    }
}

TEST_F(BundleTest, ShortEffectsLastUnderHalfASecond) {
    // Every sound but the two music loops and the engine loop is a short effect.
    for (const auto& name : list_->files) {
        // The two music loops and the engine loop are long by design, so they skip the half-second
        // limit.
        if (!name.ends_with(".mp3") || name == "bgaudio.mp3" || name == "menubgaudio.mp3" || name == "engine.mp3") {
            continue;
        }
        const double seconds = mp3Seconds(readFile(bundleDirectory() / name));
        // Requiring more than zero also fails a file whose header gave -1 or that holds no
        // countable frame.
        EXPECT_GT(seconds, 0.0) << name;
        EXPECT_LT(seconds, 0.5) << name;
    }
    // The game music is checked the other way: more than 30 seconds of audio.
    EXPECT_GT(mp3Seconds(readFile(bundleDirectory() / "bgaudio.mp3")), 30.0);
}

TEST_F(BundleTest, FontFamilyIsMoire) {
    EXPECT_EQ(fontFamily(readFile(bundleDirectory() / "fonts" / "Moire.ttf")), "Moire");
    // The font's licence text must ship beside it, and must not be empty.
    EXPECT_FALSE(readFile(bundleDirectory() / "fonts" / "Moire-OFL.txt").empty());
}

TEST_F(BundleTest, DesktopIconIsASquareOf256Pixels) {
    // The desktop icon lies under app/desktop in the source tree, not in the bundle.
    const auto size = pngSize(sourceDirectory() / "app" / "desktop" / "kestrova.png");
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->width, 256u);
    EXPECT_EQ(size->height, 256u);
}

TEST_F(BundleTest, DirtDescriptionNamesABundledTexture) {
    const std::string plist = readFile(bundleDirectory() / "dirty.plist");
    const std::string key = "<key>textureFileName</key>";
    const auto at = plist.find(key);
    ASSERT_NE(at, std::string::npos);
    // Adding 8 skips the "<string>" tag itself; the texture name is the text up to the next
    // "</string>".
    const auto open = plist.find("<string>", at) + 8;
    const std::string texture = plist.substr(open, plist.find("</string>", open) - open);
    const auto& images = list_->images;
    EXPECT_NE(std::find(images.begin(), images.end(), texture), images.end()) << texture;
    // Each key must appear as a whole <key> element, not just as text somewhere in the file.
    for (const char* required : {"maxParticles", "particleLifespan", "emitterType", "speed", "gravityy"}) {
        EXPECT_NE(plist.find(std::string("<key>") + required + "</key>"), std::string::npos) << required;
    }
}

TEST_F(BundleTest, StatisticsDigitsKeepTheirCellLayout) {
    const fs::path folder = sourceDirectory() / "art" / "embedded";
    // The digit strip comes from art/embedded rather than the bundle, and its -hd copy is exactly
    // twice 256 × 32.
    const auto standard = pngSize(folder / "stats_digits.png");
    const auto high = pngSize(folder / "stats_digits-hd.png");
    ASSERT_TRUE(standard && high);
    EXPECT_EQ(standard->width, 256u);
    EXPECT_EQ(standard->height, 32u);
    EXPECT_EQ(high->width, 512u);
    EXPECT_EQ(high->height, 64u);
}

}  // namespace
