/*
 * Checks the #include lines of product sources against a fixed table of which folder may include
 * which. componentOf maps a path to the longest table folder it lies in. includeViolations judges
 * each include line of one file by its bracket form and the folder it names. engineReachViolations
 * follows quoted includes header by header, but only for folders that must not reach the engine at
 * all. includeViolationsInTree runs both checks over every source file under the root, through one
 * shared reader, and sorts the findings for describe to print.
 */
#include "tests/layout/IncludeArrows.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <tuple>

namespace {

// Each folder of the house and the folders it may include besides itself.
const std::map<std::string, std::set<std::string>>& arrows() {
    // These groups are joined into the rows below. No row lists its own folder, because includes
    // within one folder pass before the table is consulted.
    static const std::set<std::string> platform = {"platform/foundation", "platform/linux"};
    static const std::set<std::string> engine = {"engine/core",    "engine/render", "engine/render/physics",
                                                 "engine/actions", "engine/nodes",  "engine/audio"};
    static const std::set<std::string> game = {"game/save",     "game/world",       "game/levels",        "game/rules",
                                               "game/services", "game/screens/kit", "game/screens/level", "game/screens"};
    auto join = [](std::initializer_list<std::set<std::string>> parts) {
        std::set<std::string> all;
        for (const auto& part : parts) all.insert(part.begin(), part.end());
        return all;
    };
    // The level's rules know no node, sound, HUD or screen, so no part of the engine.
    static const std::set<std::string> rules = join({platform, {"game/save", "game/world", "game/levels"}});
    // The keys are the only folders componentOf recognises. A new folder needs its own row here,
    // or its files are reported as lying in no folder.
    static const std::map<std::string, std::set<std::string>> table = {
        {"platform/foundation", {}},
        {"platform/linux", {"platform/foundation"}},
        {"engine/core", platform},
        {"engine/audio", join({platform, {"engine/core"}})},
        {"engine/render", join({platform, {"engine/core"}})},
        {"engine/render/physics", join({platform, {"engine/core", "engine/render"}})},
        {"engine/actions", join({platform, {"engine/core", "engine/render"}})},
        {"engine/nodes", join({platform, {"engine/core", "engine/render", "engine/actions"}})},
        {"game/save", join({platform, engine})},
        {"game/world", join({platform, engine, {"game/save"}})},
        {"game/levels", join({platform, engine, {"game/save", "game/world"}})},
        {"game/rules", rules},
        {"game/screens/kit", join({platform, engine, {"game/save", "game/world"}})},
        {"game/services", join({platform, engine, {"game/save", "game/world", "game/levels", "game/screens/kit"}})},
        {"game/screens/level",
         join({platform, engine,
               {"game/save", "game/world", "game/levels", "game/rules", "game/services", "game/screens/kit"}})},
        {"game/screens", join({platform, engine, game})},
        {"tools", join({platform, engine, game})},
        {"app", join({platform, engine, game})},
    };
    return table;
}

// Includes that cross an arrow on purpose: {including file, included file}.
// None at present.
constexpr std::array<std::pair<const char*, const char*>, 0> kAllowedCrossings{};

// Folders whose files may not reach the engine even through the headers they include.
const std::set<std::string>& engineFreeFolders() {
    static const std::set<std::string> folders = {"game/rules"};
    return folders;
}

// Returns every quoted include of the text with its 1-based line number. Angle-bracket includes
// are left out, since only product headers are followed.
std::vector<std::pair<int, std::string>> quotedIncludes(const std::string& text) {
    static const std::regex quotedLine(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<std::pair<int, std::string>> found;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::smatch match;
        if (std::regex_search(line, match, quotedLine)) found.emplace_back(number, match[1]);
    }
    return found;
}

// The first engine header reached from a header, depth first; empty for none.
std::string engineHeaderReached(const std::string& header, const HeaderReader& read, std::set<std::string>& seen) {
    // Recording the header first stops include cycles. A header already met anywhere in the walk
    // yields empty instead of being walked again, and that includes headers met through an earlier
    // top-level include.
    if (!seen.insert(header).second) return {};
    // A path starting with engine/ is answered as soon as it is met, without being read.
    if (header.rfind("engine/", 0) == 0) return header;
    // A header the reader answers empty for has nothing to follow. The first include that leads to
    // the engine ends the search.
    for (const auto& [line, included] : quotedIncludes(read(header))) {
        const std::string reached = engineHeaderReached(included, read, seen);
        if (!reached.empty()) return reached;
    }
    return {};
}

// Looks the pair up in kAllowedCrossings. With that array empty this is false for every pair, so
// every crossing is reported.
bool allowedCrossing(const std::string& file, const std::string& included) {
    return std::any_of(kAllowedCrossings.begin(), kAllowedCrossings.end(),
                       [&](const auto& crossing) { return file == crossing.first && included == crossing.second; });
}

// Headers of the backend libraries that only platform/linux may use.
bool isBackendHeader(const std::string& header) {
    // These are matched as prefixes of the bracketed name. <SDL.h> and <SDL2/SDL.h> match, while
    // <GLES2/gl2.h> matches none and may be included from any folder.
    static const std::array<const char*, 9> prefixes = {"SDL.h",       "SDL2/",       "SDL_", "EGL/", "png.h",
                                                        "jpeglib.h",   "ft2build.h",  "freetype/",
                                                        "fontconfig/"};
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&](const char* prefix) { return header.rfind(prefix, 0) == 0; });
}

}  // namespace

std::string componentOf(const std::string& relativePath) {
    // The longest folder of the house that the path lies in.
    std::string best;
    for (const auto& [component, unused] : arrows()) {
        // A folder counts only when a slash follows it.
        // "engine/render/physics/CCPhysicsSprite.cpp" matches both engine/render and
        // engine/render/physics, and the longer wins. "engine/Stray.cpp" matches no key, so the
        // result stays empty.
        if (relativePath.rfind(component + "/", 0) == 0 && component.size() > best.size()) best = component;
    }
    return best;
}

std::vector<IncludeViolation> includeViolations(const std::string& relativePath, const std::string& text) {
    static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    const std::string from = componentOf(relativePath);
    if (from.empty()) return {{relativePath, 0, "", "the file lies in no folder of the house"}};
    const auto& allowed = arrows().at(from);
    std::vector<IncludeViolation> found;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::smatch match;
        if (!std::regex_search(line, match, includeLine)) continue;
        const std::string included = match[2];
        std::string reason;
        // Angle-bracket includes are judged only by isBackendHeader. Any system or library header
        // outside that list passes from any folder.
        if (match[1] == "<") {
            if (isBackendHeader(included) && from != "platform/linux") reason = "a backend library belongs to platform/linux";
        } else {
            // The quoted name is read as a path from the source root, so "CCNode.h" or
            // "tests/support/LogCapture.h" yields no folder.
            const std::string to = componentOf(included);
            if (to.empty()) {
                reason = "a quoted include must name a product folder from the root";
            } else if (to != from && !allowed.count(to) && !allowedCrossing(relativePath, included)) {
                reason = from + " may not include " + to;
            }
        }
        if (!reason.empty()) found.push_back({relativePath, number, included, reason});
    }
    return found;
}

std::vector<IncludeViolation> engineReachViolations(const std::string& relativePath, const std::string& text,
                                                    const HeaderReader& read) {
    // Only files whose folder is in engineFreeFolders are walked; every other file gets no
    // findings here.
    if (!engineFreeFolders().count(componentOf(relativePath))) return {};
    std::vector<IncludeViolation> found;
    // One seen set serves all of the file's includes, so an engine header reached through two
    // includes is reported only through the first.
    std::set<std::string> seen;
    for (const auto& [line, included] : quotedIncludes(text)) {
        // An engine header named directly is the arrow rule's to report.
        if (included.rfind("engine/", 0) == 0) continue;
        const std::string reached = engineHeaderReached(included, read, seen);
        if (!reached.empty())
            found.push_back({relativePath, line, included, componentOf(relativePath) + " reaches " + reached + " through it"});
    }
    return found;
}

std::vector<IncludeViolation> includeViolationsInTree(const std::filesystem::path& root) {
    static const std::set<std::string> sourceExtensions = {".h", ".hpp", ".c", ".cpp", ".inl"};
    // The same reader supplies each file's own text and the headers that engineReachViolations
    // walks, each path resolved against root.
    const HeaderReader read = [&root](const std::string& relativePath) {
        std::ifstream in(root / relativePath);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    std::vector<IncludeViolation> found;
    // Only these five top folders are scanned, and a missing one is skipped. Folders such as tests
    // are never checked.
    for (const char* top : {"platform", "engine", "game", "tools", "app"}) {
        const std::filesystem::path folder = root / top;
        if (!std::filesystem::is_directory(folder)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file() || !sourceExtensions.count(entry.path().extension().string())) continue;
            const std::string relative = std::filesystem::relative(entry.path(), root).generic_string();
            const std::string text = read(relative);
            for (IncludeViolation& violation : includeViolations(relative, text)) found.push_back(violation);
            for (IncludeViolation& violation : engineReachViolations(relative, text, read)) found.push_back(violation);
        }
    }
    // Findings are ordered by file, then line, so the two checks' findings for one file interleave
    // by line.
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return std::tie(a.file, a.line) < std::tie(b.file, b.line); });
    return found;
}

std::string describe(const IncludeViolation& violation) {
    return violation.file + ":" + std::to_string(violation.line) + ": includes " + violation.included + " (" +
           violation.reason + ")";
}
