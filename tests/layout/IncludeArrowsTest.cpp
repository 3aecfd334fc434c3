// The dependency arrows of the house, read from the #include lines of the
// product code: every include points down the ladder, and the file and line
// of one that does not are named.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tests/layout/IncludeArrows.h"

// Scans the real source tree and turns each finding into its own non-fatal failure, so one run
// lists every wrong include.
TEST(IncludeArrows, TheProductCodeIncludesOnlyDownTheArrows) {
    const char* source = std::getenv("KESTROVA_SOURCE_DIR");
    // The path of the source tree comes only from this environment variable. Without it the test
    // stops here.
    ASSERT_NE(source, nullptr) << "KESTROVA_SOURCE_DIR names the source tree";
    // includeViolationsInTree skips missing top folders, so a wrong root would find nothing and
    // pass. Requiring the engine folder rules that out.
    ASSERT_TRUE(std::filesystem::is_directory(std::filesystem::path(source) / "engine"));
    for (const IncludeViolation& violation : includeViolationsInTree(source)) ADD_FAILURE() << describe(violation);
}

TEST(IncludeArrows, EachRuleOfTheLadder) {
    // One include line checked from one file. The include keeps its quotes or angle brackets
    // exactly as written in source.
    struct Case {
        const char* file;
        const char* include;
        const char* reason;  // empty: allowed
    };
    // Covers allowed and forbidden neighbours along the ladder, plus the quoted-path rule and the
    // backend rule. <GLES2/gl2.h> shows an angle include outside the backend list passing in the
    // engine.
    const std::vector<Case> cases = {
        {"engine/render/CCSprite.cpp", "\"engine/core/CCNode.h\"", ""},
        {"engine/core/CCNode.cpp", "\"engine/render/CCSprite.h\"", "engine/core may not include engine/render"},
        {"engine/nodes/CCMenu.cpp", "\"engine/actions/CCAction.h\"", ""},
        {"engine/actions/CCGrid.cpp", "\"engine/nodes/CCMenu.h\"", "engine/actions may not include engine/nodes"},
        {"engine/audio/CDSoundEngine.cpp", "\"engine/core/CCNode.h\"", ""},
        {"engine/audio/CDSoundEngine.cpp", "\"engine/render/CCSprite.h\"", "engine/audio may not include engine/render"},
        {"engine/render/physics/CCPhysicsSprite.cpp", "\"engine/render/CCSprite.h\"", ""},
        {"engine/render/CCSprite.cpp", "\"engine/render/physics/CCPhysicsSprite.h\"",
         "engine/render may not include engine/render/physics"},
        {"platform/linux/gl/GLContext.cpp", "\"platform/foundation/Object.h\"", ""},
        {"platform/foundation/Object.cpp", "\"platform/linux/gl/GLContext.h\"",
         "platform/foundation may not include platform/linux"},
        {"platform/linux/shell/AppShell.cpp", "\"engine/core/CCDirector.h\"", "platform/linux may not include engine/core"},
        {"engine/core/CCDirector.cpp", "\"game/services/GameManager.h\"", "engine/core may not include game/services"},
        {"game/screens/Menu.cpp", "\"game/services/GameManager.h\"", ""},
        {"game/rules/LevelRules.cpp", "\"game/world/TruckModels.h\"", ""},
        {"game/rules/LevelRules.cpp", "\"engine/core/CCNode.h\"", "game/rules may not include engine/core"},
        {"game/rules/LevelRules.cpp", "\"engine/render/CCSprite.h\"", "game/rules may not include engine/render"},
        {"game/rules/LevelRules.cpp", "\"engine/audio/SimpleAudioEngine.h\"", "game/rules may not include engine/audio"},
        {"game/rules/LevelRules.cpp", "\"game/screens/level/mainSceneHud.h\"",
         "game/rules may not include game/screens/level"},
        {"game/world/Truck.cpp", "\"game/rules/LevelRules.h\"", "game/world may not include game/rules"},
        {"game/screens/kit/ZoomButton.cpp", "\"game/screens/MainMenuScene.h\"", "game/screens/kit may not include game/screens"},
        {"game/world/GameManager.cpp", "\"game/levels/Level.h\"", "game/world may not include game/levels"},
        {"app/main.cpp", "\"game/screens/Menu.h\"", ""},
        {"game/levels/Level.cpp", "\"app/LauncherOptions.h\"", "game/levels may not include app"},
        {"tools/checker/Main.cpp", "\"game/levels/Level.h\"", ""},
        {"engine/core/CCNode.cpp", "\"CCNode.h\"", "a quoted include must name a product folder from the root"},
        {"engine/core/CCNode.cpp", "\"tests/support/LogCapture.h\"",
         "a quoted include must name a product folder from the root"},
        {"platform/linux/shell/WindowShell.cpp", "<SDL.h>", ""},
        {"engine/core/CCDirector.cpp", "<SDL.h>", "a backend library belongs to platform/linux"},
        {"engine/render/CCTexture2D.cpp", "<png.h>", "a backend library belongs to platform/linux"},
        {"engine/core/CCDirector.cpp", "<GLES2/gl2.h>", ""},
    };
    for (const Case& c : cases) {
        // The include sits on the third line, after a comment and a blank line, which is why the
        // expected text carries ":3:".
        const std::string text = "// a file\n\n#include " + std::string(c.include) + "\n";
        const std::vector<IncludeViolation> found = includeViolations(c.file, text);
        // An empty reason means the include must raise nothing. If something is found anyway, the
        // first finding is printed.
        if (std::string(c.reason).empty()) {
            EXPECT_TRUE(found.empty()) << c.file << " -> " << c.include << ": " << (found.empty() ? "" : describe(found[0]));
            continue;
        }
        // ASSERT ends the whole test at the first case with a wrong count, leaving the later cases
        // unchecked.
        ASSERT_EQ(found.size(), 1u) << c.file << " -> " << c.include;
        // substr(1, size - 2) drops the first and last character, the quotes or brackets, since a
        // finding names the header without them.
        EXPECT_EQ(describe(found[0]),
                  std::string(c.file) + ":3: includes " + std::string(c.include).substr(1, std::string(c.include).size() - 2) +
                      " (" + c.reason + ")");
    }
}

TEST(IncludeArrows, TheLevelsRulesReachNoEngineHeaderThroughTheHeadersTheyInclude) {
    // TruckBodies.h leads only to <cmath>, which is not followed. Truck.h leads through
    // Box2DSprite.h to an engine header.
    const std::map<std::string, std::string> headers = {
        {"game/world/TruckBodies.h", "#include \"game/world/PhysicsUnits.h\"\n"},
        {"game/world/PhysicsUnits.h", "#include <cmath>\n"},
        {"game/world/Truck.h", "#include \"game/world/Box2DSprite.h\"\n"},
        {"game/world/Box2DSprite.h", "#include \"engine/render/CCSprite.h\"\n"},
    };
    // Unknown paths read as empty. engine/render/CCSprite.h is not in the map, yet it is still
    // reported, because engine headers are recognised by name before any read.
    const HeaderReader read = [&](const std::string& path) {
        const auto found = headers.find(path);
        return found == headers.end() ? std::string() : found->second;
    };
    const std::string rules = "#include \"game/world/TruckBodies.h\"\n#include \"game/world/Truck.h\"\n";
    const std::vector<IncludeViolation> found = engineReachViolations("game/rules/LevelRules.cpp", rules, read);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(describe(found[0]), "game/rules/LevelRules.cpp:2: includes game/world/Truck.h (game/rules reaches "
                                  "engine/render/CCSprite.h through it)");
    // Only the engine-free folders are held to it.
    EXPECT_TRUE(engineReachViolations("game/screens/level/Hud.cpp", rules, read).empty());
}

// engine itself is not a folder of the table, only its subfolders are, so a file directly under
// engine/ lies in none.
TEST(IncludeArrows, ASourceFileOutsideTheFoldersIsNamed) {
    // Even a harmless system include is not examined; the single finding concerns the file's
    // place.
    const std::vector<IncludeViolation> found = includeViolations("engine/Stray.cpp", "#include <vector>\n");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].reason, "the file lies in no folder of the house");
}
