#pragma once
// Reads the #include lines of the product code and finds the ones that point
// the wrong way along the house's arrows:
//   platform (foundation <- linux) <- engine (core <- render <- actions <- nodes;
//   audio on core; render/physics on render) <- game (save <- world <- levels
//   <- rules; services and the screens' kit below the level's screens, and those
//   below the other screens) <- tools, app.
// The level's rules reach no engine header, not even through the headers they
// include.
// Quoted includes must name a product folder from the root; the backend
// libraries' headers (SDL, EGL, libpng, libjpeg, FreeType, fontconfig) belong
// to platform/linux alone.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct IncludeViolation {
    std::string file;  // relative to the source root
    int line = 0;
    std::string included;
    std::string reason;
};

// The folder of the house a relative path belongs to ("engine/render/physics",
// "platform/linux", "app", ...); empty for none.
std::string componentOf(const std::string& relativePath);

// The violations in the text of one file at the given relative path.
std::vector<IncludeViolation> includeViolations(const std::string& relativePath, const std::string& text);

// The text of a product header by its path from the root; empty when absent.
using HeaderReader = std::function<std::string(const std::string& relativePath)>;

// For a file of a folder that must stay free of the engine: each of its quoted
// includes through which an engine header is reached, naming that header.
std::vector<IncludeViolation> engineReachViolations(const std::string& relativePath, const std::string& text,
                                                    const HeaderReader& read);

// The violations in every source file of the product folders under the root.
std::vector<IncludeViolation> includeViolationsInTree(const std::filesystem::path& root);

// "file:line: includes X (reason)".
std::string describe(const IncludeViolation& violation);
