// Writes the seed corpus of every harness: `fuzz_seeds <folder>` makes
// <folder>/<harness>/<seed> for each. Files the project writes itself (property
// lists, keyed archives, the saved game, the report queue, PNG and JPEG images,
// base64 text) come from its own writers; the formats it only reads (PVR, TGA,
// WAV, tile maps, bitmap fonts) are built here from their layouts, and
// compressed with zlib as the game's files are; the bundle's smallest MP3 and
// its font are taken as they stand. A level's inputs are steps of a player.

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/CompanionFiles.h"
#include "game/save/GameState.h"
#include "game/services/GCHelper.h"
#include "platform/foundation/FileIO.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/PlistBase64.h"
#include "platform/foundation/PropertyList.h"
#include "platform/linux/image/JPEGWriter.h"
#include "platform/linux/image/PNGWriter.h"
#include "platform/linux/services/LeaderboardReports.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Seeds = std::vector<std::pair<std::string, Bytes>>;

// Copies the characters byte for byte, with no terminator, so "abc" gives the three bytes 0x61
// 0x62 0x63.
Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Both serialisers go through the project's own property-list writer, so the seeds are laid out
// exactly as the game's files are; the binary form is for harnesses that must also accept bplist
// input.
Bytes xml(const PlistValue& value) { return serializePropertyList(value, PlistFormat::Xml); }
Bytes binary(const PlistValue& value) { return serializePropertyList(value, PlistFormat::Binary); }

// zlib (windowBits 15) or gzip (31) compression at the best level.
Bytes compressed(const Bytes& bytes, int windowBits) {
    // Zero-initialised so that zalloc, zfree and opaque are null, which makes zlib use its default
    // allocator.
    z_stream stream{};
    // With windowBits 15 zlib writes its two-byte header and Adler-32 trailer; with 31 (15 plus
    // 16) it writes a gzip header and CRC-32 trailer instead. Memory level 8 is zlib's default.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the most a single Z_FINISH pass can produce for this input length, so the
    // whole stream fits in one deflate call; the 32 bytes are extra room on top of that bound.
    Bytes out(deflateBound(&stream, bytes.size()) + 32);
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    // Cuts the buffer down to the bytes actually written; total_out counts every output byte,
    // headers and trailer included.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}
Bytes zlibbed(const Bytes& bytes) { return compressed(bytes, 15); }
Bytes gzipped(const Bytes& bytes) { return compressed(bytes, 31); }

// Least significant byte first: value 0x1234 with width 2 gives 0x34 0x12. Bytes above the width
// are dropped.
void putLE(Bytes& out, uint64_t value, int width) {
    for (int i = 0; i < width; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
// Most significant byte first: 0x1234 with width 2 gives 0x12 0x34.
void putBE(Bytes& out, uint64_t value, int width) {
    for (int i = width - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Filler that is not all zeros. Because 37 is odd, the sequence repeats exactly every 256 bytes:
// index 0 gives 11, index 1 gives 48, and index 7 gives 270, which wraps to 14.
Bytes pattern(size_t length) {
    Bytes out(length);
    for (size_t i = 0; i < length; ++i) out[i] = static_cast<uint8_t>(i * 37 + 11);
    return out;
}

// Each pixel takes four bytes, giving width*height*4 in all. Red is i*40 and green is 200-i, both
// wrapping: pixel 7 has red 280, which wraps to 24. In a 16x16 image, pixel 255 has green -55,
// which wraps to 201.
Bytes rgbaPixels(int width, int height, uint8_t alpha) {
    Bytes rgba;
    for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {uint8_t(i * 40), uint8_t(200 - i), 90, alpha});
    return rgba;
}

// Uses the project's PNG encoder on the RGBA buffer above. For example, png(5, 3, 128) encodes 15
// half-transparent pixels from 60 bytes.
Bytes png(int width, int height, uint8_t alpha) {
    Bytes out;
    encodePNG(width, height, rgbaPixels(width, height, alpha).data(), out);
    return out;
}

// Alpha is fixed at 255. The 0.8 passed to the project's encoder is its quality setting.
Bytes jpeg(int width, int height) {
    Bytes out;
    encodeJPEG(width, height, rgbaPixels(width, height, 255).data(), 0.8f, out);
    return out;
}

// Property lists, user defaults, keyed archives

PlistValue everyKind() {
    // A dictionary nested under a key that contains a dot ("frame.png"), so a reader has to treat
    // the dot as part of the key and not as a path.
    PlistDictionary nested;
    nested.set("frame", "{{2,2},{64,32}}");
    nested.set("rotated", false);
    PlistDictionary d;
    // Mixes multi-byte UTF-8 sequences with the three characters that XML must escape, so that
    // both text encodings of the writer get exercised.
    d.set("name", "Kestrova \xE2\x80\x94 caf\xC3\xA9 <&>");
    d.set("count", 42);
    d.set("negative", int64_t{-7});
    d.set("ratio", 0.1);
    d.set("on", true);
    // The data holds both the byte 0 and the byte 0xFF.
    d.set("bytes", PlistData{0, 1, 2, 0xFF});
    d.set("when", PlistDate{1700000000});
    d.set("reference", PlistUid{3});
    // One array mixes an integer, a string and an empty array.
    d.set("list", PlistArray{PlistValue(1), PlistValue("two"), PlistValue(PlistArray{})});
    d.set("frame.png", nested);
    return PlistValue(d);
}

// Covers the scalar kinds a defaults file holds: a string, reals, integers, both boolean values
// and a date.
PlistDictionary userDefaults() {
    PlistDictionary d;
    d.set("kQuillavetCurrentVersion", "1.0");
    d.set("kQuillavetFirstUseDate", 1.5e9);
    d.set("kQuillavetUseCount", 12);
    d.set("kQuillavetSignificantEventCount", 3);
    d.set("kQuillavetRatedCurrentVersion", false);
    d.set("kQuillavetDeclinedToRate", true);
    d.set("kQuillavetReminderRequestDate", 1.6e9);
    d.set("kLastPlayed", PlistDate{1.7e9});
    return d;
}

// Each value is written in both formats under one number: list0.xml and list0.bplist, then list1,
// then list2. The counter only advances on the second push.
Seeds propertyLists() {
    const PlistValue values[] = {everyKind(), PlistValue(PlistArray{PlistValue(1.5), PlistValue("x")}),
                                 PlistValue(userDefaults())};
    Seeds seeds;
    int n = 0;
    for (const PlistValue& value : values) {
        seeds.push_back({"list" + std::to_string(n) + ".xml", xml(value)});
        seeds.push_back({"list" + std::to_string(n++) + ".bplist", binary(value)});
    }
    return seeds;
}

Seeds userDefaultsFiles() {
    return {{"defaults.xml", xml(PlistValue(userDefaults()))}, {"defaults.bplist", binary(PlistValue(userDefaults()))}};
}

Seeds keyedArchives() {
    Seeds seeds;
    int n = 0;
    // Each archive holds a property-list value under "Data" and an integer under "Coins".
    for (const PlistValue& value : {everyKind(), PlistValue(PlistArray{PlistValue("a"), PlistValue(PlistDate{0})})}) {
        KeyedArchiver archiver;
        archiver.encodeValue(value, "Data");
        archiver.encodeInt(250, "Coins");
        seeds.push_back({"archive" + std::to_string(n++), archiver.finishEncoding()});
    }
    // The third archive puts an integer array (including a negative value and one above 65535)
    // under "Data" and a plain string under "StoreTransactions".
    KeyedArchiver numbers;
    numbers.encodeIntArray({1, -2, 300000}, "Data");
    numbers.encodeString("text", "StoreTransactions");
    seeds.push_back({"numbers", numbers.finishEncoding()});
    return seeds;
}

// The saved game and the report queue

Seeds savedGames() {
    Seeds seeds;
    // newObject runs the initialiser lambda on the new object. initForNewPlayer gives the
    // untouched state that a first launch would archive.
    Ref<GameState> fresh = newObject<GameState>([](GameState* s) { return s->initForNewPlayer(); });
    seeds.push_back({"new-player", archivedDataWithRootObject(*fresh, "Data")});
    Ref<GameState> played = newObject<GameState>([](GameState* s) { return s->initForNewPlayer(); });
    // Fills the scores for levels 1 to 12 with level*1000, so level 12 holds 12000. The store
    // credits, the purchase and the truck index then move the state away from the new-player seed.
    for (int level = 1; level <= 12; ++level) played->setScore(level, level * 1000);
    played->creditStoreTransaction("1000000000000001", 500);
    played->creditStoreTransaction("1000000000000002", 2500);
    played->buyProduct(10);
    played->setTruckindex(1);
    seeds.push_back({"played", archivedDataWithRootObject(*played, "Data")});
    return seeds;
}

Seeds reportQueues() {
    std::vector<Ref<LeaderboardScore>> scores;
    // One of the two scores is negative (-5), so the loader reads a signed value as well as a
    // large positive one.
    scores.emplace_back(LeaderboardScore::scoreWithCategory("com.kestrova.total", 123456));
    scores.emplace_back(LeaderboardScore::scoreWithCategory("com.kestrova.level1", -5));
    std::vector<Ref<LeaderboardAchievement>> achievements;
    achievements.emplace_back(LeaderboardAchievement::achievementWithIdentifier("com.kestrova.first", 50.0));
    Ref<GCHelper> queued = newObject<GCHelper>(
        [&](GCHelper* client) { return client->initWithScoresToReport(scores, achievements); });
    // A queue with no reports, so the loader also meets empty lists.
    Ref<GCHelper> empty = newObject<GCHelper>([](GCHelper* client) { return client->initWithScoresToReport({}, {}); });
    return {{"queued", archivedDataWithRootObject(*queued, "Data")},
            {"empty", archivedDataWithRootObject(*empty, "Data")}};
}

// Decoders

Seeds inflateStreams() {
    // Repeated text, so the compressed stream contains back-references and not just literals.
    const Bytes text = bytesOf("Kestrova Kestrova Kestrova: tiles, layers and embedded images");
    // Puts one leading byte in front of each compressed stream, for the inflate harness to read
    // before the stream itself.
    auto hinted = [](uint8_t hint, Bytes stream) {
        stream.insert(stream.begin(), hint);
        return stream;
    };
    // The large stream inflates to 70000 bytes of a pattern that repeats every 256 bytes.
    return {{"zlib", hinted(4, zlibbed(text))}, {"gzip", hinted(0, gzipped(text))},
            {"zlib-large", hinted(200, zlibbed(pattern(70000)))}};
}

Seeds base64Texts() {
    // The first byte is the size of the caller's buffer, as the base64 harness reads it through
    // data[0], and the text follows it.
    auto sized = [](uint8_t capacity, const std::string& text) {
        Bytes out{capacity};
        out.insert(out.end(), text.begin(), text.end());
        return out;
    };
    // The 26-byte sentence fits in the 64-byte buffer. In "lines", 100 bytes are decoded into a
    // buffer of 8, so writes must be bounded. The last text has 11 characters, which is not a
    // multiple of four, and carries no padding.
    return {{"padded", sized(64, plistBase64Encode(bytesOf("Kestrova drives over hills")))},
            {"lines", sized(8, plistBase64Encode(pattern(100)))},
            {"unpadded", sized(255, "S2VzdHJvdmE")}};
}

// PVR files

// Version 2: 52-byte little-endian header, "PVR!" at 44, then the levels.
Bytes pvrV2(uint32_t width, uint32_t height, uint8_t pixelType, uint32_t mipmaps, const Bytes& data) {
    Bytes out;
    // The header-length field comes first; 52 matches the bytes written before the data: thirteen
    // 4-byte fields plus the 4-byte tag.
    putLE(out, 52, 4);
    // Height is written before width.
    putLE(out, height, 4);
    putLE(out, width, 4);
    putLE(out, mipmaps, 4);
    putLE(out, 0x8000u | pixelType, 4);
    // The length of the pixel data that follows, covering every level.
    putLE(out, data.size(), 4);
    putLE(out, 32, 4);
    putLE(out, 0xFF, 4);
    putLE(out, 0xFF00, 4);
    putLE(out, 0xFF0000, 4);
    putLE(out, 0xFF000000u, 4);
    out.insert(out.end(), {'P', 'V', 'R', '!'});
    putLE(out, 1, 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Version 3: version, flags, pixel format, colour space, channel type,
// height, width, depth, surfaces, faces, levels, metadata length; then the
// metadata and the levels.
Bytes pvrV3(uint32_t width, uint32_t height, uint64_t format, uint32_t flags, uint32_t levels, const Bytes& metadata,
            const Bytes& data) {
    Bytes out;
    // The first 4-byte field, which the format comment above calls the version.
    putLE(out, 0x03525650, 4);
    putLE(out, flags, 4);
    // The pixel format takes 8 bytes. It is the only field of that width, and the following fields
    // start at offset 16.
    putLE(out, format, 8);
    putLE(out, 0, 4);
    putLE(out, 0, 4);
    // Height is written before width here as well. Depth, surfaces and faces below are each fixed
    // at 1.
    putLE(out, height, 4);
    putLE(out, width, 4);
    putLE(out, 1, 4);
    putLE(out, 1, 4);
    putLE(out, 1, 4);
    putLE(out, levels, 4);
    // The metadata length; the metadata bytes come straight after the header and before the level
    // data.
    putLE(out, metadata.size(), 4);
    out.insert(out.end(), metadata.begin(), metadata.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Seeds pvrFiles() {
    constexpr uint64_t kRGBA8888 = 0x0808080861626772;
    constexpr uint64_t kRGB565 = 0x0005060500626772;
    constexpr uint64_t kLA88 = 0x000008080000616C;
    // The data lengths follow from the names. rgba8888 at 2x2 is 4 pixels times 4 bytes, giving
    // 16. rgb565 at 4x4 with two smaller levels is 32+8+2 = 42 (4x4, 2x2 and 1x1 at 2 bytes each).
    // The v3 rgba8888 file has levels of 64, 16 and 4 bytes. A 3x5 rgb565 image is 30 bytes, and a
    // 2x2 la88 image is 8 bytes.
    return {
        {"v2-rgba8888", pvrV2(2, 2, 0x12, 0, pattern(16))},
        {"v2-rgb565-mipmaps", pvrV2(4, 4, 0x13, 2, pattern(32 + 8 + 2))},
        {"v2-a8", pvrV2(4, 2, 0x1B, 0, pattern(8))},
        {"v3-rgba8888-levels", pvrV3(4, 4, kRGBA8888, 2, 3, pattern(12), pattern(64 + 16 + 4))},
        {"v3-rgb565", pvrV3(3, 5, kRGB565, 0, 1, {}, pattern(30))},
        {"v3-la88", pvrV3(2, 2, kLA88, 0, 0, {}, pattern(8))},
    };
}

Seeds gzippedPVRFiles() {
    Seeds seeds;
    // The same six PVR files, each as a whole gzip file named after it plus ".gz".
    for (auto& [name, bytes] : pvrFiles()) seeds.push_back({name + ".gz", gzipped(bytes)});
    return seeds;
}

// "CCZ!", compression 0 (zlib), version 2, reserved, the length; then zlib data.
Seeds containedPVRFiles() {
    Seeds seeds;
    for (auto& [name, bytes] : pvrFiles()) {
        Bytes out = {'C', 'C', 'Z', '!'};
        // These header fields are big-endian, unlike the PVR headers inside. Together with the tag
        // they make a 16-byte header.
        putBE(out, 0, 2);
        putBE(out, 2, 2);
        putBE(out, 0, 4);
        // The length field holds the uncompressed size of the PVR file, not the size of the zlib
        // data that follows.
        putBE(out, bytes.size(), 4);
        Bytes packed = zlibbed(bytes);
        out.insert(out.end(), packed.begin(), packed.end());
        seeds.push_back({name + ".ccz", out});
    }
    return seeds;
}

// Sounds and fonts

Bytes bundleFile(const std::string& name) {
    // A missing bundle file gives an empty vector, so its seed is still written, as an empty file.
    return readFileContents(std::string(KESTROVA_RESOURCES) + "/" + name).value_or(Bytes{});
}

// A RIFF WAVE file of linear PCM: format chunk, then the samples.
Bytes wav(uint16_t channels, uint16_t bitsPerSample, const Bytes& samples) {
    // blockAlign is the bytes per sample frame. In stereo 16-bit that is 2*16/8 = 4, so the byte
    // rate is 22050*4 = 88200. Mono 8-bit gives 1 and 22050.
    const uint32_t rate = 22050, blockAlign = channels * bitsPerSample / 8;
    Bytes out = bytesOf("RIFF");
    // The RIFF size counts everything after this field: 4 bytes for "WAVE", 8+16 for the format
    // chunk and 8 for the data chunk header make 36, plus the samples.
    putLE(out, 36 + samples.size(), 4);
    for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<uint8_t>(c));
    // The format chunk is 16 bytes long, the size used by plain PCM with no extension.
    putLE(out, 16, 4);
    putLE(out, 1, 2);  // linear PCM
    putLE(out, channels, 2);
    putLE(out, rate, 4);
    putLE(out, rate * blockAlign, 4);
    putLE(out, blockAlign, 2);
    putLE(out, bitsPerSample, 2);
    for (char c : std::string("data")) out.push_back(static_cast<uint8_t>(c));
    putLE(out, samples.size(), 4);
    out.insert(out.end(), samples.begin(), samples.end());
    return out;
}

Seeds sounds() {
    return {{"mono8.wav", wav(1, 8, pattern(64))},
            {"stereo16.wav", wav(2, 16, pattern(128))},
            {"click.mp3", bundleFile("click.mp3")}};
}

Seeds fonts() { return {{"Moire.ttf", bundleFile("fonts/Moire.ttf")}}; }

// Images, TGA maps, tile maps, fonts

Seeds textureImages() {
    // One half-transparent PNG, one opaque PNG and one JPEG.
    return {{"rgba.png", png(5, 3, 128)}, {"opaque.png", png(16, 16, 255)}, {"photo.jpg", jpeg(16, 8)}};
}

// 18-byte header: image-ID length, colour-map type, image type, colour-map
// description (5), origin (4), width, height, depth, descriptor; then pixels.
Bytes tga(uint8_t type, uint16_t width, uint16_t height, uint8_t depth, uint8_t descriptor, const Bytes& pixels,
          const std::string& id = "") {
    // The image-ID length, colour-map type and image type, then nine zero bytes for the colour-map
    // description and origin, give 12 bytes. Width, height, depth and descriptor bring the header
    // to 18.
    Bytes out = {uint8_t(id.size()), 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    putLE(out, width, 2);
    putLE(out, height, 2);
    out.push_back(depth);
    out.push_back(descriptor);
    out.insert(out.end(), id.begin(), id.end());
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

Seeds tgaFiles() {
    // Run-length packets: 3 repeats of one cell, then 2 literal cells.
    const Bytes packets = {0x82, 1, 2, 3, 0x01, 4, 5, 6, 7, 8, 9};
    // Pixel data matches each size. 4x3 pixels at 24 bits take 36 bytes, and 2x2 take 12, which
    // follow the 3-byte ID "map". The run-length seed covers its 5x1 pixels with 3 repeated plus 2
    // literal. The 8-bit 3x3 image takes 9 bytes. The seed named top-first sets descriptor 0x20.
    return {{"cells.tga", tga(2, 4, 3, 24, 0, pattern(36))},
            {"top-first.tga", tga(2, 2, 2, 24, 0x20, pattern(12), "map")},
            {"runs.tga", tga(10, 5, 1, 24, 0, packets)},
            {"grey.tga", tga(3, 3, 3, 8, 0, pattern(9))}};
}

std::string layerData(const Bytes& cells, const std::string& compression) {
    // An empty compression name leaves the cells raw. Any other name is base64-encoded after
    // packing, and an empty name also drops the compression attribute.
    Bytes packed = compression == "zlib" ? zlibbed(cells) : compression == "gzip" ? gzipped(cells) : cells;
    std::string attribute = compression.empty() ? "" : " compression=\"" + compression + "\"";
    return "<data encoding=\"base64\"" + attribute + ">" + plistBase64Encode(packed) + "</data>";
}

Seeds tileMaps() {
    Bytes cells;
    // Eight little-endian 32-bit cells fill the 4x2 layer, giving 32 bytes. One of them has its
    // top bit set, and two are 0.
    for (uint32_t gid : {1u, 2u, 0u, 3u, 4u, 0x80000001u, 2u, 1u}) putLE(cells, gid, 4);
    const std::string head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<map version=\"1.0\" orientation=\"orthogonal\" width=\"4\" height=\"2\" tilewidth=\"8\" tileheight=\"8\">\n"
        " <properties><property name=\"title\" value=\"hills\"/></properties>\n";
    const std::string tileset =
        " <tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"8\" tileheight=\"8\" spacing=\"0\" margin=\"0\">\n"
        "  <image source=\"tiles.png\" width=\"32\" height=\"32\"/>\n"
        "  <tile id=\"1\"><properties><property name=\"kind\" value=\"rock\"/></properties></tile>\n"
        " </tileset>\n";
    const std::string objects =
        " <objectgroup name=\"things\"><object name=\"start\" x=\"8\" y=\"4\" width=\"8\" height=\"8\">"
        "<properties><property name=\"speed\" value=\"3\"/></properties></object></objectgroup>\n";
    // Builds the whole map around the chosen tileset and layer data. The header, object group and
    // closing tag are the same every time.
    auto map = [&](const std::string& tilesets, const std::string& data, const std::string& orientation) {
        std::string text = head + tilesets + " <layer name=\"ground\" width=\"4\" height=\"2\">" + data + "</layer>\n" +
                           objects + "</map>\n";
        const std::string from = "orthogonal";
        // The first "orthogonal" in the text is the one in the map header. Passing "orthogonal"
        // leaves it unchanged, so only the iso and hex seeds differ here.
        text.replace(text.find(from), from.size(), orientation);
        return bytesOf(text);
    };
    std::string plainTiles = "<data>";
    // The XML tile form of the same 4x2 layer, with gids 0,1,2,3,0,1,2,3.
    for (int i = 0; i < 8; ++i) plainTiles += "<tile gid=\"" + std::to_string(i % 4) + "\"/>";
    plainTiles += "</data>";
    return {
        {"zlib.tmx", map(tileset, layerData(cells, "zlib"), "orthogonal")},
        {"gzip-iso.tmx", map(tileset, layerData(cells, "gzip"), "isometric")},
        {"base64-hex.tmx", map(tileset, layerData(cells, ""), "hexagonal")},
        {"tiles.tmx", map(tileset, plainTiles, "orthogonal")},
        {"external.tmx", map(" <tileset firstgid=\"1\" source=\"tileset.tsx\"/>\n", layerData(cells, "zlib"),
                             "orthogonal")},
        {"tileset.tsx", bytesOf("<?xml version=\"1.0\"?>\n" + tileset)},
    };
}

Seeds bitmapFonts() {
    // The "count" lines agree with what follows: five char lines and two kerning lines.
    const std::string font =
        "info face=\"Moire\" size=16 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
        "padding=0,0,0,0 spacing=1,1\n"
        "common lineHeight=18 base=14 scaleW=64 scaleH=64 pages=1 packed=0\n"
        "page id=0 file=\"font.png\"\n"
        "chars count=5\n"
        "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=4 page=0 chnl=0\n"
        "char id=65 x=0 y=0 width=8 height=12 xoffset=0 yoffset=2 xadvance=9 page=0 chnl=0\n"
        "char id=75 x=8 y=0 width=8 height=12 xoffset=1 yoffset=2 xadvance=9 page=0 chnl=0\n"
        "char id=101 x=16 y=0 width=7 height=9 xoffset=0 yoffset=5 xadvance=8 page=0 chnl=0\n"
        "char id=233 x=24 y=0 width=7 height=12 xoffset=0 yoffset=2 xadvance=8 page=0 chnl=0\n"
        "kernings count=2\n"
        "kerning first=65 second=75 amount=-1\n"
        "kerning first=75 second=101 amount=-2\n";
    return {{"moire.fnt", bytesOf(font)}};
}

// Particles, sprite sheets, animations

PlistDictionary particleDescription(int emitterType) {
    PlistDictionary d;
    d.set("maxParticles", 40);
    d.set("particleLifespan", 1.5);
    d.set("particleLifespanVariance", 0.25);
    d.set("duration", -1.0);
    d.set("emitterType", emitterType);
    d.set("angle", 90.0);
    d.set("angleVariance", 20.0);
    d.set("blendFuncSource", 770);
    d.set("blendFuncDestination", 771);
    // Produces 16 keys, from startColorRed and startColorVarianceRed up to
    // finishColorVarianceAlpha, with every colour part set to 0.75 and every variance to 0.1.
    for (const char* colour : {"startColor", "finishColor"}) {
        for (const char* part : {"Red", "Green", "Blue", "Alpha"}) {
            d.set(std::string(colour) + part, 0.75);
            d.set(std::string(colour) + "Variance" + part, 0.1);
        }
    }
    d.set("startParticleSize", 12.0);
    d.set("finishParticleSize", -1.0);
    d.set("sourcePositionx", 40.0);
    d.set("sourcePositiony", 30.0);
    d.set("sourcePositionVariancex", 5.0);
    d.set("gravityx", 0.0);
    d.set("gravityy", -98.0);
    d.set("speed", 50.0);
    d.set("speedVariance", 10.0);
    d.set("radialAcceleration", 2.0);
    d.set("tangentialAcceleration", 3.0);
    d.set("maxRadius", 40.0);
    d.set("minRadius", 10.0);
    d.set("rotatePerSecond", 90.0);
    d.set("rotationStart", 10.0);
    d.set("rotationEnd", 20.0);
    d.set("textureFileName", "spark.png");
    return d;
}

Seeds particleDescriptions() {
    // The texture comes as base64 of a gzipped PNG inside the description. In the second case the
    // file name is empty and the image is a zlib-packed JPEG.
    PlistDictionary embedded = particleDescription(0);
    embedded.set("textureFileName", "embedded-spark.png");
    embedded.set("textureImageData", plistBase64Encode(gzipped(png(4, 4, 200))));
    PlistDictionary zlibEmbedded = particleDescription(1);
    zlibEmbedded.set("textureFileName", "");
    zlibEmbedded.set("textureImageData", plistBase64Encode(zlibbed(jpeg(8, 8))));
    return {{"gravity.plist", xml(PlistValue(particleDescription(0)))},
            {"radial.bplist", binary(PlistValue(particleDescription(1)))},
            {"embedded.plist", xml(PlistValue(embedded))},
            {"embedded-jpeg.plist", xml(PlistValue(zlibEmbedded))}};
}

Seeds spriteSheets() {
    // Wraps one frame named "wheel.png" in "frames", with "metadata" giving the format number and
    // the texture name.
    auto sheet = [](int format, PlistDictionary frame) {
        PlistDictionary frames;
        frames.set("wheel.png", frame);
        PlistDictionary metadata;
        metadata.set("format", format);
        metadata.set("textureFileName", "sheet.png");
        PlistDictionary d;
        d.set("frames", frames);
        d.set("metadata", metadata);
        return xml(PlistValue(d));
    };
    PlistDictionary format0;
    // Format 0 gives each field as a separate real number. Formats 1 and 3 below use brace strings
    // instead.
    for (auto [key, value] : {std::pair{"x", 2.0}, {"y", 2.0}, {"width", 16.0}, {"height", 12.0}, {"offsetX", 1.0},
                              {"offsetY", -1.0}, {"originalWidth", 18.0}, {"originalHeight", 14.0}}) {
        format0.set(key, value);
    }
    PlistDictionary format1;
    format1.set("frame", "{{0,0},{16,16}}");
    format1.set("offset", "{1,-1}");
    format1.set("sourceSize", "{18,18}");
    PlistDictionary format3;
    format3.set("spriteSize", "{16,16}");
    format3.set("spriteOffset", "{0,0}");
    format3.set("spriteSourceSize", "{16,16}");
    format3.set("textureRect", "{{16,0},{16,16}}");
    format3.set("textureRotated", true);
    // The alias "alias" is the sprite-frame name used by the third frame of the format-2 animation
    // seed.
    format3.set("aliases", PlistArray{PlistValue("alias"), PlistValue("truck.png")});
    return {{"format0.plist", sheet(0, format0)},
            {"format1.plist", sheet(1, format1)},
            {"format2.plist", sheetPlist()},
            {"format3.plist", sheet(3, format3)}};
}

Seeds animationLists() {
    PlistDictionary drive;
    // The format-1 list has only an "animations" dictionary. "drive" is one of the two names the
    // animation harness looks up.
    drive.set("frames", PlistArray{PlistValue("wheel.png"), PlistValue("truck.png"), PlistValue("wheel.png")});
    drive.set("delay", 0.1);
    PlistDictionary formatOne;
    PlistDictionary animations;
    animations.set("drive", drive);
    formatOne.set("animations", animations);

    auto frame = [](const char* name, double units) {
        PlistDictionary f;
        f.set("spriteframe", name);
        f.set("delayUnits", units);
        return PlistValue(f);
    };
    // Copies the dictionary out of the value that frame() returns, so a "notification" entry can
    // be added to this one frame.
    PlistDictionary noted = *frame("crash.png", 2).dictValue();
    PlistDictionary note;
    note.set("step", 1);
    noted.set("notification", note);
    PlistDictionary crash;
    crash.set("frames", PlistArray{frame("wheel.png", 1), PlistValue(noted), frame("alias", 0.5)});
    crash.set("delayPerUnit", 0.05);
    crash.set("loops", 3);
    crash.set("restoreOriginalFrame", true);
    PlistDictionary properties;
    properties.set("format", 2);
    // The properties point at sheet.plist, the file the animation harness writes into the bundle
    // at start-up.
    properties.set("spritesheets", PlistArray{PlistValue("sheet.plist")});
    PlistDictionary twoAnimations;
    twoAnimations.set("crash", crash);
    PlistDictionary formatTwo;
    formatTwo.set("properties", properties);
    formatTwo.set("animations", twoAnimations);
    return {{"format1.plist", xml(PlistValue(formatOne))}, {"format2.plist", xml(PlistValue(formatTwo))}};
}

// A level played from inputs

// The steering byte, then per step its byte of controls and the sideways tilt as raw float bytes.
Bytes levelInput(uint8_t steering, const std::vector<std::pair<uint8_t, float>>& steps) {
    // The result is 1 byte plus, per step, 1 byte of controls and sizeof(float) bytes of tilt;
    // where a float is 4 bytes, 40 steps make 201 bytes.
    Bytes out{steering};
    for (const auto& [controls, sideways] : steps) {
        out.push_back(controls);
        uint8_t raw[sizeof sideways];
        // Copied byte for byte in the host's own order, so NaN and infinity keep their exact bit
        // patterns.
        std::memcpy(raw, &sideways, sizeof sideways);
        out.insert(out.end(), raw, raw + sizeof raw);
    }
    return out;
}

Seeds levelInputs() {
    constexpr uint8_t kRightHalf = 0x02, kAcceleratorKey = 0x10, kRotateLeft = 0x04, kFourFrames = 0xC0;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    std::vector<std::pair<uint8_t, float>> drive;
    // The tilt runs 0.05*(step%7-3): step 0 gives -0.15, step 3 gives 0 and step 6 gives 0.15,
    // then it repeats.
    for (int step = 0; step < 40; ++step) drive.push_back({kRightHalf | kFourFrames, 0.05f * float(step % 7 - 3)});
    // The first two seeds feed a NaN tilt and both infinities; the third combines the control bits
    // named above.
    return {{"nan-tilt", levelInput(0, {{kRightHalf, 0}, {0, nan}, {kFourFrames, 0}, {kFourFrames, 0.1f}})},
            {"infinite-tilt", levelInput(2, {{kAcceleratorKey, infinity}, {kFourFrames, -infinity}})},
            {"buttons", levelInput(1, {{kRightHalf | kFourFrames, 0}, {kRightHalf | kRotateLeft | kFourFrames, 0},
                                       {kFourFrames, 0}})},
            {"drive", levelInput(0, drive)}};
}

void writeSeeds(const std::filesystem::path& folder, const Seeds& seeds) {
    // Creates the harness folder and any missing parents. Existing seed files of the same name are
    // truncated and rewritten.
    std::filesystem::create_directories(folder);
    for (const auto& [name, bytes] : seeds) {
        std::ofstream(folder / name, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Exactly one argument, the root folder, is accepted; anything else prints the usage line and
    // returns 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
        return 2;
    }
    // Done before any game object is made, since the harnesses' start-up does the same through
    // startFuzzing.
    markCurrentThreadAsMainThread();
    // The saved game saves itself while the seeds are made: into a scratch folder.
    std::string scratch = (std::filesystem::temp_directory_path() / "kestrova-seeds-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the buffer in place, which is why the string's mutable data
    // is passed. If no folder can be made, the program returns 1 before writing any seeds.
    if (!mkdtemp(scratch.data())) return 1;
    // Points the documents folder at the scratch folder, so whatever the game state saves while
    // the seeds are built lands there and not in a real folder.
    setDocumentsDirectory(scratch);

    const std::filesystem::path root = argv[1];
    // Each entry maps a harness folder name to the function that builds its seeds. Entries are
    // written in this order, and each one gets its own subfolder under the root.
    const std::vector<std::pair<const char*, std::function<Seeds()>>> corpora = {
        {"property_list", propertyLists},
        {"user_defaults", userDefaultsFiles},
        {"keyed_archive", keyedArchives},
        {"saved_game", savedGames},
        {"game_center_data", reportQueues},
        {"inflate", inflateStreams},
        {"base64", base64Texts},
        {"pvr", pvrFiles},
        {"pvr_gz", gzippedPVRFiles},
        {"pvr_ccz", containedPVRFiles},
        {"texture_image", textureImages},
        {"tga", tgaFiles},
        {"tile_map", tileMaps},
        {"bitmap_font", bitmapFonts},
        {"particle_description", particleDescriptions},
        {"sprite_frames", spriteSheets},
        {"animation", animationLists},
        {"sound", sounds},
        {"font", fonts},
        {"level_inputs", levelInputs},
    };
    for (const auto& [harness, make] : corpora) writeSeeds(root / harness, make());
    // Deletes the scratch documents folder and everything saved into it; the seed folders under
    // the root are kept.
    std::filesystem::remove_all(scratch);
    return 0;
}
