/*
 * Reads the text form of a bitmap font description into glyph and kerning tables, and keeps the
 * process-wide cache of parsed configurations. parseConfigFile resolves the name, reads the bytes
 * within a size limit, splits them at newlines and hands each line to parseLine, which picks a
 * parser by how the line begins. The first parser to report a problem stops the read and logs the
 * problem with its line number. LineValues splits a line at '=' so that each parser reads its
 * values by position. loadCachedFNTConfiguration looks in the cache first and stores only
 * configurations whose parse succeeded.
 */
#include "engine/render/CCBMFontConfiguration.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "engine/core/CCFileUtils.h"
#include "engine/core/CCSharedCaches.h"
#include "engine/core/ResourcePath.h"
#include "platform/foundation/FileIO.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Ref.h"

namespace {

// Descriptions of the largest tables stay well below this.
constexpr std::size_t kMaxDescriptionBytes = 16u << 20;
// The ranges each value must fall in. Atlas positions and sizes fit unsigned 16 bits and metrics
// fit signed 16 bits, so the casts into BMFontDef never wrap.
constexpr int64_t kMaxLineHeight = 32767;
constexpr int64_t kMaxAtlasCoordinate = 65535;
constexpr int64_t kMinMetric = -32768;
constexpr int64_t kMaxMetric = 32767;
constexpr int64_t kMaxCharacterCode = 0xFFFF;

// Compares only the first prefix.size() bytes. substr shortens to the text's own length, so a text
// shorter than the prefix simply fails to match.
bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Every separator ends a piece, and the remainder after the last one is always pushed, so n
// separators give n + 1 pieces: "a=b=" gives "a", "b" and "", and a text without the separator
// gives itself.
std::vector<std::string_view> splitAt(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(separator, start)) != std::string_view::npos; start = end + 1)
        pieces.push_back(text.substr(start, end - start));
    pieces.push_back(text.substr(start));
    return pieces;
}

// The values of a line split at every "=": value i is the integer that starts
// the piece after the i-th "=" (what follows it is the next key).
class LineValues {
public:
    // For "char id=65 x=3" the pieces are "char id", "65 x" and "3", so value 0 is 65 and value 1
    // is 3.
    explicit LineValues(std::string_view line) : pieces_(splitAt(line, '=')) {}

    // Nothing when the value is missing, not an integer or outside [min, max].
    std::optional<int64_t> integer(std::size_t index, int64_t min, int64_t max) const {
        // Value i lives in piece i + 1, because piece 0 is the text before the first '='.
        if (index + 1 >= pieces_.size()) return std::nullopt;
        std::string_view piece = pieces_[index + 1];
        int64_t value = 0;
        // from_chars reads the leading digits and stops at the space before the next key, so "65
        // x" yields 65. A leading space or plus sign is an error and gives nothing.
        const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        if (error != std::errc() || value < min || value > max) return std::nullopt;
        return value;
    }

    // The text between the first pair of double quotes in the value's piece;
    // nothing when the piece holds no quote.
    std::optional<std::string_view> quoted(std::size_t index) const {
        if (index + 1 >= pieces_.size()) return std::nullopt;
        // For a piece holding "title.png" in quotes, the parts are an empty string, title.png and
        // an empty string. A piece with a single quote gives the text after that quote.
        const std::vector<std::string_view> parts = splitAt(pieces_[index + 1], '"');
        if (parts.size() < 2) return std::nullopt;
        return parts[1];
    }

private:
    std::vector<std::string_view> pieces_;
};

// The first code goes in the high 16 bits and the second in the low bits. 'A' (0x41) then 'V'
// (0x56) gives 0x00410056, so (V, A) is a different key from (A, V).
uint32_t kerningKey(char16_t first, char16_t second) { return (uint32_t{first} << 16) | (second & 0xFFFFu); }

void logRefusal(const std::string& fntFile, const std::string& reason) {
    systemLog("zandrel: Error parsing FNTfile %s: %s", fntFile.c_str(), reason.c_str());
}

std::unordered_map<std::string, Ref<CCBMFontConfiguration>>& configurationCache() {
    // Kept for the life of the process; never destroyed, so no configuration
    // is released after the runtime under it has gone.
    static auto* cache = [] {
        auto* made = new std::unordered_map<std::string, Ref<CCBMFontConfiguration>>();
        // Leaves room for three names before the first rehash.
        made->reserve(3);
        // Runs once, inside the one-time initialiser, so the shared cache purge empties this
        // cache.
        registerSharedCachePurge(CCSharedCache::bitmapFontConfigurations, purgeCachedFNTConfigurations);
        return made;
    }();
    return *cache;
}

}  // namespace

CCBMFontConfiguration* CCBMFontConfiguration::configurationWithFNTFile(const std::string& fntFile) {
    return createAutoreleased<CCBMFontConfiguration>(
        [&](CCBMFontConfiguration* c) { return c->initWithFNTfile(fntFile); });
}

bool CCBMFontConfiguration::initWithFNTfile(const std::string& fntFile) {
    // Short-circuits: the description is read only after the base object has initialised.
    return Object::init() && parseConfigFile(fntFile);
}

std::string CCBMFontConfiguration::description() const {
    // The fixed text plus two 20-digit counts take 57 characters, so the counts are never cut off.
    char fields[64];
    std::snprintf(fields, sizeof fields, "Glphys:%llu Kernings:%llu", static_cast<unsigned long long>(glyphRecords_),
                  static_cast<unsigned long long>(kerningRecords_));
    return describeObject(this, std::string(fields) + " | Image = " + atlasName_);
}

const BMFontDef* CCBMFontConfiguration::fontDefForCharacter(char16_t character) const {
    const auto found = fontDefs_.find(character);
    return found == fontDefs_.end() ? nullptr : &found->second;
}

int32_t CCBMFontConfiguration::kerningAmount(char16_t first, char16_t second) const {
    const auto found = kernings_.find(kerningKey(first, second));
    // A pair with no kerning line reads as 0, the same as an explicit zero.
    return found == kernings_.end() ? 0 : found->second;
}

bool CCBMFontConfiguration::parseConfigFile(const std::string& fntFile) {
    const std::string path = CCFileUtils::sharedFileUtils()->fullPathForFilename(fntFile);
    // An empty path means the lookup found nothing. A directory or any other non-regular file is
    // refused in the same way.
    if (path.empty() || !isRegularFile(path)) {
        logRefusal(fntFile, "no such file");
        return false;
    }
    const std::optional<std::vector<uint8_t>> contents = readFileContents(path, kMaxDescriptionBytes);
    if (!contents) {
        logRefusal(fntFile, "the file cannot be read or is too large");
        return false;
    }
    const std::string_view text(reinterpret_cast<const char*>(contents->data()), contents->size());
    std::size_t lineNumber = 0;
    // Lines are counted from 1 for the log. A '\r' before each '\n' stays at the end of its line,
    // where the integer reads stop before it.
    for (std::string_view line : splitAt(text, '\n')) {
        ++lineNumber;
        if (const char* problem = parseLine(fntFile, line)) {
            logRefusal(fntFile, "line " + std::to_string(lineNumber) + ": " + problem);
            return false;
        }
    }
    // Checked after every line has been read, so the page line may appear anywhere in the file.
    if (atlasName_.empty()) {
        logRefusal(fntFile, "no page names the atlas image");
        return false;
    }
    return true;
}

const char* CCBMFontConfiguration::parseLine(const std::string& fntFile, std::string_view line) {
    // The order matters: "chars c" also begins with "char".
    if (startsWith(line, "info face")) return nullptr;
    if (startsWith(line, "common lineHeight")) return parseCommonArguments(line);
    if (startsWith(line, "page id")) return parseImageFileName(line, fntFile);
    if (startsWith(line, "chars c")) return nullptr;
    if (startsWith(line, "char")) return parseCharacterDefinition(line);
    if (startsWith(line, "kerning first")) return parseKerningEntry(line);
    // Any other line, such as a blank line, is skipped without complaint.
    return nullptr;
}

const char* CCBMFontConfiguration::parseCommonArguments(std::string_view line) {
    // Value 0 is the one after lineHeight's '=': "common lineHeight=32 base=26" gives 32, and the
    // rest of the line is ignored.
    const std::optional<int64_t> height = LineValues(line).integer(0, 1, kMaxLineHeight);
    if (!height) return "the line height is not a number from 1 to 32767";
    commonHeight_ = *height;
    return nullptr;
}

const char* CCBMFontConfiguration::parseImageFileName(std::string_view line, const std::string& fntFile) {
    // "page id=0 file="name.png"": the image name is the third piece's quoted text.
    const std::optional<std::string_view> name = LineValues(line).quoted(1);
    // An empty name such as file="" is refused the same way as a missing one.
    if (!name || name->empty()) return "the page names no image";
    const std::string imageName(*name);
    if (!isContainedRelativeName(imageName)) return "the page image lies outside the description's folder";
    // Joined to the folder of the name as the caller gave it. A later page line replaces the atlas
    // name.
    atlasName_ = appendingPathComponent(deletingLastPathComponent(fntFile), imageName);
    return nullptr;
}

const char* CCBMFontConfiguration::parseCharacterDefinition(std::string_view line) {
    // Checked before parsing, so the 65537th char line is refused even when it redefines a glyph
    // already held.
    if (glyphRecords_ == kBMFontMaxGlyphRecords) return "more glyphs than a font may hold";
    const LineValues values(line);
    // Positions 0 to 7 are taken in the order id, x, y, width, height, x offset, y offset, x
    // advance.
    const std::optional<int64_t> id = values.integer(0, 0, kMaxCharacterCode);
    const std::optional<int64_t> x = values.integer(1, 0, kMaxAtlasCoordinate);
    const std::optional<int64_t> y = values.integer(2, 0, kMaxAtlasCoordinate);
    const std::optional<int64_t> width = values.integer(3, 0, kMaxAtlasCoordinate);
    const std::optional<int64_t> height = values.integer(4, 0, kMaxAtlasCoordinate);
    const std::optional<int64_t> xOffset = values.integer(5, kMinMetric, kMaxMetric);
    const std::optional<int64_t> yOffset = values.integer(6, kMinMetric, kMaxMetric);
    const std::optional<int64_t> xAdvance = values.integer(7, kMinMetric, kMaxMetric);
    if (!id || !x || !y || !width || !height || !xOffset || !yOffset || !xAdvance)
        return "a glyph value is missing or out of range";
    BMFontDef def;
    def.charID = static_cast<uint16_t>(*id);
    def.rect = CGRectMake(static_cast<double>(*x), static_cast<double>(*y), static_cast<double>(*width),
                          static_cast<double>(*height));
    def.xOffset = static_cast<int16_t>(*xOffset);
    def.yOffset = static_cast<int16_t>(*yOffset);
    def.xAdvance = static_cast<int16_t>(*xAdvance);
    // A repeated id overwrites the earlier glyph, but the record count still grows.
    fontDefs_[def.charID] = def;
    ++glyphRecords_;
    return nullptr;
}

const char* CCBMFontConfiguration::parseKerningEntry(std::string_view line) {
    // Like the glyph limit, this counts every kerning line read, repeated pairs included.
    if (kerningRecords_ == kBMFontMaxKerningRecords) return "more kerning pairs than a font may hold";
    const LineValues values(line);
    const std::optional<int64_t> first = values.integer(0, 0, kMaxCharacterCode);
    const std::optional<int64_t> second = values.integer(1, 0, kMaxCharacterCode);
    // The amount may be any signed 32-bit value, a wider range than the glyph metrics allow.
    const std::optional<int64_t> amount = values.integer(2, INT32_MIN, INT32_MAX);
    if (!first || !second || !amount) return "a kerning value is missing or out of range";
    kernings_[kerningKey(static_cast<char16_t>(*first), static_cast<char16_t>(*second))] =
        static_cast<int32_t>(*amount);
    ++kerningRecords_;
    return nullptr;
}

CCBMFontConfiguration* loadCachedFNTConfiguration(const std::string& fntFile) {
    auto& cache = configurationCache();
    const auto found = cache.find(fntFile);
    // A hit returns the cached object without reading the file again. Keys are names exactly as
    // passed, so "a.fnt" and "./a.fnt" are cached separately.
    if (found != cache.end()) return found->second.get();
    CCBMFontConfiguration* configuration = CCBMFontConfiguration::configurationWithFNTFile(fntFile);
    // A refused description is not stored, so each later request reads the file again.
    if (configuration) cache.emplace(fntFile, configuration);
    return configuration;
}

void purgeCachedFNTConfigurations() { configurationCache().clear(); }
