/*
 * Checks how CCParticleSystemQuad reads a plist particle description: the fields it sets, the
 * emission and retirement that follow, the two emitter modes, and how it finds textures by name,
 * in a folder, or embedded as compressed base64 image data. Descriptions come from fixture files
 * or are built in memory from a minimal dictionary plus one changed key. Malformed descriptions
 * must either yield no system or yield one without a texture, and each must leave a specific log
 * line.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <string>
#include <vector>

#include "engine/nodes/CCParticleSystemQuad.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "platform/foundation/FileIO.h"
#include "platform/foundation/PlistBase64.h"
#include "platform/foundation/PlistValue.h"
#include "platform/linux/image/PlatformImage.h"
#include "tests/engine/nodes/ParticleTestSupport.h"
#include "tests/support/DeclaredImageSize.h"
#include "tests/support/LogCapture.h"

namespace {

using ParticleFileTest = ParticleGLTest;

// Runs initWithDictionary on a new autoreleased system; the tests expect null back whenever the
// description is refused, and folder is where texture names are resolved.
CCParticleSystemQuad* fromDictionary(const PlistDictionary& d, const std::string& folder = "") {
    return createAutoreleased<CCParticleSystemQuad>(
        [&](CCParticleSystemQuad* s) { return s->initWithDictionary(d, folder); });
}

// The smallest description the tests build on: a count, a life and both blend factors with no
// texture key, so each case adds only the key under test.
PlistDictionary minimalDescription() {
    PlistDictionary d;
    d.set("maxParticles", 4);
    d.set("particleLifespan", 1.0);
    d.set("blendFuncSource", 1);
    d.set("blendFuncDestination", 771);
    return d;
}

// Compresses with zlib at level 9 and base64-encodes the result, the form in which
// textureImageData is given.
std::string gzipBase64(const std::vector<uint8_t>& bytes) {
    // compressBound gives the worst-case output size; compress2 writes the real length back into
    // length, and resize then trims the buffer to it.
    uLongf length = compressBound(bytes.size());
    std::vector<uint8_t> packed(length);
    EXPECT_EQ(compress2(packed.data(), &length, bytes.data(), bytes.size(), 9), Z_OK);
    packed.resize(length);
    return plistBase64Encode(packed);
}

TEST_F(ParticleFileTest, ASystemHasTheFieldsItsDescriptionGives) {
    CCParticleSystemQuad* system = CCParticleSystemQuad::particleWithFile(particleFixture("small.plist"));
    ASSERT_NE(system, nullptr);
    EXPECT_STREQ(system->className(), "CCParticleSystemQuad");
    EXPECT_EQ(system->totalParticles(), 12u);
    EXPECT_FLOAT_EQ(system->angle(), 90);
    EXPECT_FLOAT_EQ(system->angleVar(), 10);
    EXPECT_FLOAT_EQ(system->duration(), CCEmitterDurationEndless);
    EXPECT_EQ(system->blendFunc(), (ccBlendFunc{GL_SRC_ALPHA, GL_ONE}));
    EXPECT_EQ(system->startColor(), (ccColor4F{1, 0.5f, 0.25f, 1}));
    EXPECT_FLOAT_EQ(system->startSize(), 6);
    EXPECT_FLOAT_EQ(system->endSize(), CCParticleSizeUnchanged);
    EXPECT_FLOAT_EQ(system->startSpin(), 10);
    EXPECT_FLOAT_EQ(system->endSpin(), 20);
    // The source position moves the node; the emission centre stays put.
    EXPECT_EQ(system->position(), (CGPoint{40, 30}));
    EXPECT_EQ(system->sourcePosition(), CGPointZero);
    EXPECT_EQ(system->posVar(), (CGPoint{5, 3}));
    EXPECT_EQ(system->emitterMode(), CCEmitterModeGravity);
    EXPECT_EQ(system->gravity(), (CGPoint{1.5, -98}));  // numeric text reads as a number
    EXPECT_FLOAT_EQ(system->speed(), 50);
    EXPECT_FLOAT_EQ(system->radialAccel(), 2);
    EXPECT_FLOAT_EQ(system->tangentialAccel(), 3);
    EXPECT_FLOAT_EQ(system->startRadius(), 0);  // a radius key in gravity mode is not read
    EXPECT_FLOAT_EQ(system->life(), 3);
    EXPECT_FLOAT_EQ(system->lifeVar(), 0.5f);
    EXPECT_FLOAT_EQ(system->emissionRate(), 4);
    ASSERT_NE(system->texture(), nullptr);
    EXPECT_EQ(system->texture()->pixelsWide(), 4u);
}

TEST_F(ParticleFileTest, ASystemEmitsAtItsRateAndRetiresItsParticles) {
    CCParticleSystemQuad* system = CCParticleSystemQuad::particleWithFile(particleFixture("small.plist"));
    ASSERT_NE(system, nullptr);
    // Without a life variance every particle lives exactly 3 s, so the counts below are exact.
    system->setLifeVar(0);
    // 4 per second: steps of 0.375 s emit 1, 1, 2, 1, 2.
    for (int i = 0; i < 5; ++i) system->update(0.375);
    // A new particle is aged by the whole step that emits it, so after the five steps the first
    // has 3 - 1.875 = 1.125 s left and the second 1.5 s; only the first falls under the 1.2 s
    // step.
    EXPECT_EQ(system->particleCount(), 7u);
    system->stopSystem();
    system->update(1.2);  // only the first particle has lived its 3 s
    EXPECT_EQ(system->particleCount(), 6u);
    // The youngest had 3 - 0.375 - 1.2 = 1.425 s left, under this 2 s step, so all are gone.
    system->update(2);
    EXPECT_EQ(system->particleCount(), 0u);
}

TEST_F(ParticleFileTest, RadiusModeReadsOnlyTheRadiusKeys) {
    CCParticleSystemQuad* system = CCParticleSystemQuad::particleWithFile(particleFixture("radial.plist"));
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->emitterMode(), CCEmitterModeRadial);
    EXPECT_FLOAT_EQ(system->startRadius(), 40);
    EXPECT_FLOAT_EQ(system->startRadiusVar(), 4);
    EXPECT_FLOAT_EQ(system->endRadius(), 10);
    EXPECT_FLOAT_EQ(system->endRadiusVar(), 0);
    EXPECT_FLOAT_EQ(system->rotatePerSecond(), 90);
    EXPECT_FLOAT_EQ(system->rotatePerSecondVar(), 9);
    // In radial mode the gravity-mode fields stay at zero, as the gravity and speed checks show.
    EXPECT_EQ(system->gravity(), CGPointZero);
    EXPECT_FLOAT_EQ(system->speed(), 0);
}

TEST_F(ParticleFileTest, TheTextureMayComeEmbeddedInTheDescription) {
    CCParticleSystemQuad* system = CCParticleSystemQuad::particleWithFile(particleFixture("embedded.plist"));
    ASSERT_NE(system, nullptr);
    ASSERT_NE(system->texture(), nullptr);
    EXPECT_EQ(system->texture()->pixelsWide(), 4u);
    // The decoded embedded image is registered in the texture cache under the fixture path of
    // embedded-dot.png, so a lookup by that key gives the system's texture.
    EXPECT_EQ(CCTextureCache::sharedTextureCache()->textureForKey(particleFixture("embedded-dot.png")),
              system->texture());
}

TEST_F(ParticleFileTest, TextureNamesAreLookedUpInTheDescriptionsFolder) {
    // A 2 x 2 image takes 16 bytes, four per pixel; it is cached under two keys so each case shows
    // which key the name resolved to.
    PlatformImage image;
    image.width = image.height = 2;
    image.pixels.assign(16, 255);
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    CCTexture2D* inFolder = cache->addCGImage(&image, std::string("fx/dirt.png"));
    CCTexture2D* nested = cache->addCGImage(&image, std::string("fx/other/dirt.png"));
    struct Case {
        const char* name;
        CCTexture2D* expected;
    };
    // With folder fx: a name that already holds the folder matches fx/dirt.png as given, a bare
    // name is looked up inside fx, and other/dirt.png is joined to give fx/other/dirt.png.
    for (const Case& c : {Case{"fx/dirt.png", inFolder}, Case{"dirt.png", inFolder}, Case{"other/dirt.png", nested}}) {
        SCOPED_TRACE(c.name);
        PlistDictionary d = minimalDescription();
        d.set("textureFileName", c.name);
        CCParticleSystemQuad* system = fromDictionary(d, "fx");
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->texture(), c.expected);
    }
}

TEST_F(ParticleFileTest, TheGamesDirtDescriptionGivesASystem) {
    // This description is named without particleFixture, unlike the other files read here.
    CCParticleSystemQuad* system = CCParticleSystemQuad::particleWithFile("dirty.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->totalParticles(), 40u);
    EXPECT_NE(system->texture(), nullptr);
    EXPECT_EQ(system->blendFunc(), (ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
    // A 0.1 s step must emit at least one of the 40 particles.
    system->update(0.1);
    EXPECT_GT(system->particleCount(), 0u);
}

// Hostile descriptions: no system, or a system without texture, and a log line.
TEST_F(ParticleFileTest, HostileDescriptionsAreRefusedOrLoseOnlyTheirTexture) {
    // 17 << 20 bytes is 17 MiB of zeros, which compresses to very little but inflates past the
    // embedded-image cap.
    std::vector<uint8_t> zeros(size_t{17} << 20, 0);  // inflates past the embedded-image cap
    const std::string bomb = gzipBase64(zeros);
    zeros = {};
    // A few hundred bytes whose header asks for 16384 x 16384 pixels, 1 GiB decoded.
    const std::vector<uint8_t> dot = readFileContents(particleFixture("dot.png")).value_or(std::vector<uint8_t>{});
    ASSERT_FALSE(dot.empty());
    // The bytes of dot.png, with the size declared in the header changed, compressed and encoded
    // like any embedded image.
    const std::string huge = gzipBase64(pngDeclaringSize(dot, 16384, 16384));
    struct Case {
        const char* what;
        const char* key;
        PlistValue value;
        bool makesSystem;
        const char* logged;
    };
    // Count problems refuse the whole description, texture problems keep a system without a
    // texture, and the unknown blend factor keeps a system; a count given as text reads as 0.
    const std::vector<Case> cases = {
        {"negative count", "maxParticles", PlistValue(-1), false, "maxParticles -1"},
        {"zero count", "maxParticles", PlistValue(0), false, "maxParticles 0"},
        {"huge count", "maxParticles", PlistValue(int64_t{1} << 40), false, "outside"},
        {"count as text", "maxParticles", PlistValue("many"), false, "maxParticles 0"},
        {"missing texture", "textureFileName", PlistValue("no-such-image.png"), true, "no texture"},
        {"name leaving the bundle", "textureFileName", PlistValue("../../secret.png"), true, "leaves the bundle"},
        {"embedded text that is not an image", "textureImageData", PlistValue(plistBase64Encode({1, 2, 3, 4})), true,
         "no texture"},
        {"embedded image past the cap", "textureImageData", PlistValue(bomb), true, "no texture"},
        {"embedded image over the pixel budget", "textureImageData", PlistValue(huge), true,
         "more pixels (16384 x 16384) than the 4096 x 4096 one image may hold"},
        {"blend factor that is not one", "blendFuncSource", PlistValue(12345), true, "not GL blend factors"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh minimal description and changes only its one key.
        PlistDictionary d = minimalDescription();
        d.set(c.key, c.value);
        // The capture is made per case, so each log check sees only that case's lines.
        LogCapture log;
        CCParticleSystemQuad* system = fromDictionary(d);
        EXPECT_EQ(system != nullptr, c.makesSystem);
        EXPECT_TRUE(log.contains(c.logged));
        if (system) {
            // Every system made is expected to carry {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}, including
            // the one whose source factor was refused, and none has a texture, because no case
            // names a usable one.
            EXPECT_EQ(system->blendFunc(), (ccBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}));
            EXPECT_EQ(system->texture(), nullptr);
        }
    }
}

TEST_F(ParticleFileTest, AFileThatIsNotADescriptionGivesNoSystem) {
    LogCapture log;
    // dot.png exists but is not a plist, and the second file does not exist; both give null. The
    // single log check passes if either load logged the line.
    EXPECT_EQ(CCParticleSystemQuad::particleWithFile(particleFixture("dot.png")), nullptr);
    EXPECT_EQ(CCParticleSystemQuad::particleWithFile("no-such-description.plist"), nullptr);
    EXPECT_TRUE(log.contains("cannot read the particle description"));
}

}  // namespace
