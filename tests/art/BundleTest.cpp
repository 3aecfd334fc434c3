// The bundle holds every file the game loads: each image at every device
// suffix with consistent pixel sizes, repeating textures in power-of-two sizes,
// and each sound, particle description and font once.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const kSuffixes[] = {"", "-hd", "-ipad", "-ipadhd"};

struct BundleList {
    std::vector<std::string> images;
    std::vector<std::string> files;
};

// CTest sets the source folder; the bundle is its resources/ folder.
fs::path sourceDirectory() {
    const char* source = std::getenv("KESTROVA_SOURCE_DIR");
    return fs::path(source ? source : ".");
}

fs::path bundleDirectory() { return sourceDirectory() / "resources"; }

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

std::string withSuffix(const std::string& name, const std::string& suffix) {
    const auto dot = name.rfind('.');
    return name.substr(0, dot) + suffix + name.substr(dot);
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct PixelSize {
    uint32_t width = 0, height = 0;
};

uint32_t bigEndian32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Width and height from the PNG header, or nothing when the file is no PNG.
std::optional<PixelSize> pngSize(const fs::path& path) {
    const std::string bytes = readFile(path);
    static const std::string signature("\x89PNG\r\n\x1a\n", 8);
    if (bytes.size() < 24 || bytes.compare(0, 8, signature) != 0 || bytes.compare(12, 4, "IHDR") != 0) {
        return std::nullopt;
    }
    return PixelSize{bigEndian32(bytes, 16), bigEndian32(bytes, 20)};
}

bool isPowerOfTwo(uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

class BundleTest : public testing::Test {
protected:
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
        if (!sizes[0] || !sizes[1] || !sizes[2] || !sizes[3]) continue;
        // A scale-2 image is twice its scale-1 image, on phones and on tablets.
        EXPECT_EQ(sizes[1]->width, 2 * sizes[0]->width) << name;
        EXPECT_EQ(sizes[1]->height, 2 * sizes[0]->height) << name;
        EXPECT_EQ(sizes[3]->width, 2 * sizes[2]->width) << name;
        EXPECT_EQ(sizes[3]->height, 2 * sizes[2]->height) << name;
    }
}

TEST_F(BundleTest, RepeatingTexturesArePowersOfTwo) {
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
        if (name.ends_with(".mp3")) {
            const bool tagged = bytes.compare(0, 3, "ID3") == 0;
            const bool frame = bytes.size() > 1 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
                               (static_cast<unsigned char>(bytes[1]) & 0xE0) == 0xE0;
            EXPECT_TRUE(tagged || frame) << name << " is no MP3";
        } else if (name.ends_with(".ttf")) {
            EXPECT_EQ(bytes.compare(0, 4, std::string("\0\1\0\0", 4)), 0) << name << " is no TrueType font";
        }
    }
}

TEST_F(BundleTest, DirtDescriptionNamesABundledTexture) {
    const std::string plist = readFile(bundleDirectory() / "dirty.plist");
    const std::string key = "<key>textureFileName</key>";
    const auto at = plist.find(key);
    ASSERT_NE(at, std::string::npos);
    const auto open = plist.find("<string>", at) + 8;
    const std::string texture = plist.substr(open, plist.find("</string>", open) - open);
    const auto& images = list_->images;
    EXPECT_NE(std::find(images.begin(), images.end(), texture), images.end()) << texture;
    for (const char* required : {"maxParticles", "particleLifespan", "emitterType", "speed", "gravityy"}) {
        EXPECT_NE(plist.find(std::string("<key>") + required + "</key>"), std::string::npos) << required;
    }
}

TEST_F(BundleTest, StatisticsDigitsKeepTheirCellLayout) {
    const fs::path folder = sourceDirectory() / "art" / "embedded";
    const auto standard = pngSize(folder / "stats_digits.png");
    const auto high = pngSize(folder / "stats_digits-hd.png");
    ASSERT_TRUE(standard && high);
    EXPECT_EQ(standard->width, 256u);
    EXPECT_EQ(standard->height, 32u);
    EXPECT_EQ(high->width, 512u);
    EXPECT_EQ(high->height, 64u);
}

}  // namespace
