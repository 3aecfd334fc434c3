// Particle systems built from particle descriptions: property-list
// dictionaries that give every emitter parameter, the particle count and the
// texture, by file name or as base64 text of a zlib- or gzip-compressed image.
//
// A description is bounded before it is trusted: the particle count must lie
// in 1..kCCParticleMaxFileParticles, blend factors must be GL blend factors,
// texture names stay below the description's folder and an embedded image may
// inflate to kMaxEmbeddedImageBytes at most.

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/CCConfiguration.h"
#include "engine/core/CCFileUtils.h"
#include "engine/core/ResourcePath.h"
#include "engine/core/ZipUtils.h"
#include "engine/core/base64.h"
#include "engine/nodes/CCParticleSystem.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/linux/image/ImageDecoder.h"

namespace {

// Limit on the inflated size of an embedded image, 16 << 20 = 16,777,216 bytes, passed to
// inflateMemoryWithHint in textureFromEmbeddedImage.
constexpr size_t kMaxEmbeddedImageBytes = size_t{16} << 20;

// A missing key, or a value that is neither a number nor numeric text, reads as 0.
double numberFor(const PlistDictionary& d, const char* key) {
    const PlistValue* value = d.find(key);
    return value ? value->asDouble() : 0.0;
}

// Narrows numberFor's double to float, keeping its 0 for a missing key.
float floatFor(const PlistDictionary& d, const char* key) { return static_cast<float>(numberFor(d, key)); }

// Reads the value as an integer; a missing key gives 0, which initWithDictionary rejects as a
// particle count.
int64_t integerFor(const PlistDictionary& d, const char* key) {
    const PlistValue* value = d.find(key);
    return value ? value->asInt() : 0;
}

// Builds four keys from the prefix, e.g. "startColor" gives "startColorRed", "startColorGreen",
// "startColorBlue" and "startColorAlpha"; each missing key gives a component of 0.
ccColor4F colorFor(const PlistDictionary& d, const std::string& prefix) {
    return {floatFor(d, (prefix + "Red").c_str()), floatFor(d, (prefix + "Green").c_str()),
            floatFor(d, (prefix + "Blue").c_str()), floatFor(d, (prefix + "Alpha").c_str())};
}

// Besides GL_ZERO and GL_ONE, the two range tests accept the consecutively numbered factors
// GL_SRC_COLOR through GL_SRC_ALPHA_SATURATE and GL_CONSTANT_COLOR through
// GL_ONE_MINUS_CONSTANT_ALPHA.
bool isBlendFactor(int64_t factor) {
    return factor == GL_ZERO || factor == GL_ONE || (factor >= GL_SRC_COLOR && factor <= GL_SRC_ALPHA_SATURATE) ||
           (factor >= GL_CONSTANT_COLOR && factor <= GL_ONE_MINUS_CONSTANT_ALPHA);
}

// base64 text -> inflated bytes -> image -> texture cached under the key.
CCTexture2D* textureFromEmbeddedImage(const std::string& text, const std::string& key) {
    std::vector<uint8_t> compressed;
    // A decoded length of 0, from bad or empty text, ends the attempt with no texture.
    if (base64Decode(reinterpret_cast<const uint8_t*>(text.data()), text.size(), compressed) == 0) return nullptr;
    std::vector<uint8_t> bytes;
    // A result of 0 is taken as failure, so the caller gets nullptr and logs that the particles
    // draw untextured.
    if (inflateMemoryWithHint(compressed.data(), compressed.size(), bytes, kInflateDefaultHint,
                              kMaxEmbeddedImageBytes) == 0) {
        return nullptr;
    }
    compressed = {};
    // A negative maxTextureSize is clamped to 0 before the unsigned cast, so it cannot wrap to a
    // huge side limit for decodeImage.
    const auto maxSide = static_cast<uint32_t>(std::max(0, CCConfiguration::sharedConfiguration()->maxTextureSize()));
    std::optional<PlatformImage> image = decodeImage(bytes.data(), bytes.size(), maxSide, "textureImageData");
    if (!image) return nullptr;
    // An empty key leaves cacheKey unset, so addCGImage gets no key at all rather than an empty
    // string.
    std::optional<std::string> cacheKey;
    if (!key.empty()) cacheKey = key;
    return CCTextureCache::sharedTextureCache()->addCGImage(std::move(*image), cacheKey);
}

}  // namespace

// Fails with a log when the name does not resolve or the plist root is not a dictionary. The
// folder passed on comes from the name as given, not the resolved path, e.g. "fx/fire.plist" gives
// "fx".
bool CCParticleSystem::initWithFile(const std::string& file) {
    const std::string path = CCFileUtils::sharedFileUtils()->fullPathForFilename(file);
    std::optional<PlistValue> description = path.empty() ? std::nullopt : readPropertyListFile(path);
    if (!description || !description->isDictionary()) {
        systemLog("Particle system: cannot read the particle description %s", file.c_str());
        return false;
    }
    return initWithDictionary(*description->dictValue(), deletingLastPathComponent(file));
}

bool CCParticleSystem::initWithDictionary(const PlistDictionary& dictionary) {
    // With an empty folder, readTexture has no description folder to join texture names to.
    return initWithDictionary(dictionary, "");
}

bool CCParticleSystem::initWithDictionary(const PlistDictionary& dictionary, const std::string& folder) {
    // The count is checked before anything is allocated: 0, negative values and anything above
    // kCCParticleMaxFileParticles are refused. The unsigned cast comes only after count >= 1, so a
    // negative count cannot wrap.
    const int64_t count = integerFor(dictionary, "maxParticles");
    if (count < 1 || static_cast<uint64_t>(count) > kCCParticleMaxFileParticles) {
        systemLog("Particle system: maxParticles %lld is outside 1..%llu", static_cast<long long>(count),
                  static_cast<unsigned long long>(kCCParticleMaxFileParticles));
        return false;
    }
    // The system is sized first, because readDescription derives the emission rate from
    // _totalParticles.
    if (!initWithTotalParticles(static_cast<uint64_t>(count))) return false;
    readDescription(dictionary);
    readTexture(dictionary, folder);
    // Succeeds even when readTexture found no texture.
    return true;
}

void CCParticleSystem::readDescription(const PlistDictionary& d) {
    _angle = floatFor(d, "angle");
    _angleVar = floatFor(d, "angleVariance");
    _duration = floatFor(d, "duration");

    // The value is cut to 32 bits before the check, e.g. 0x100000001 becomes 1, which is GL_ONE
    // and is accepted.
    const int64_t source = static_cast<int32_t>(integerFor(d, "blendFuncSource"));
    const int64_t destination = static_cast<int32_t>(integerFor(d, "blendFuncDestination"));
    // Both factors must pass; if either fails, _blendFunc keeps whatever it held before, for
    // source and destination alike.
    if (isBlendFactor(source) && isBlendFactor(destination)) {
        _blendFunc = {static_cast<uint32_t>(source), static_cast<uint32_t>(destination)};
    } else {
        systemLog("Particle system: blend factors %lld, %lld are not GL blend factors; keeping the default",
                  static_cast<long long>(source), static_cast<long long>(destination));
    }

    _startColor = colorFor(d, "startColor");
    _startColorVar = colorFor(d, "startColorVariance");
    _endColor = colorFor(d, "finishColor");
    _endColorVar = colorFor(d, "finishColorVariance");

    _startSize = floatFor(d, "startParticleSize");
    _startSizeVar = floatFor(d, "startParticleSizeVariance");
    _endSize = floatFor(d, "finishParticleSize");
    _endSizeVar = floatFor(d, "finishParticleSizeVariance");

    // The source position moves the node itself; the emission centre stays (0, 0).
    setPosition({floatFor(d, "sourcePositionx"), floatFor(d, "sourcePositiony")});
    _posVar = {floatFor(d, "sourcePositionVariancex"), floatFor(d, "sourcePositionVariancey")};

    _startSpin = floatFor(d, "rotationStart");
    _startSpinVar = floatFor(d, "rotationStartVariance");
    _endSpin = floatFor(d, "rotationEnd");
    _endSpinVar = floatFor(d, "rotationEndVariance");

    // An emitterType matching neither mode is stored as given, and neither _mode.A nor _mode.B is
    // read.
    _emitterMode = static_cast<int32_t>(integerFor(d, "emitterType"));
    if (_emitterMode == CCEmitterModeRadial) {
        // maxRadius becomes the start radius and minRadius the end radius, so particles move from
        // the larger radius to the smaller; the end radius has no variance key.
        _mode.B.startRadius = floatFor(d, "maxRadius");
        _mode.B.startRadiusVar = floatFor(d, "maxRadiusVariance");
        _mode.B.endRadius = floatFor(d, "minRadius");
        _mode.B.endRadiusVar = 0;
        _mode.B.rotatePerSecond = floatFor(d, "rotatePerSecond");
        _mode.B.rotatePerSecondVar = floatFor(d, "rotatePerSecondVariance");
    } else if (_emitterMode == CCEmitterModeGravity) {
        _mode.A.gravity = {floatFor(d, "gravityx"), floatFor(d, "gravityy")};
        _mode.A.speed = floatFor(d, "speed");
        _mode.A.speedVar = floatFor(d, "speedVariance");
        _mode.A.radialAccel = floatFor(d, "radialAcceleration");
        _mode.A.radialAccelVar = floatFor(d, "radialAccelVariance");
        _mode.A.tangentialAccel = floatFor(d, "tangentialAcceleration");
        _mode.A.tangentialAccelVar = floatFor(d, "tangentialAccelVariance");
    }

    _life = floatFor(d, "particleLifespan");
    _lifeVar = floatFor(d, "particleLifespanVariance");
    // Emits the whole population once per lifespan, e.g. 200 particles living 2 s give 100 per
    // second.
    _emissionRate = static_cast<float>(_totalParticles) / _life;
}

// The texture file named in the description, looked up in the description's
// folder; when it does not load, the image embedded in the description.
void CCParticleSystem::readTexture(const PlistDictionary& d, const std::string& folder) {
    _opacityModifyRGB = false;
    const std::string name = d.stringFor("textureFileName");
    std::string textureName = name;
    // A name already inside the folder is kept, and any other is joined to it, e.g. folder "fx"
    // turns "spark.png" into "fx/spark.png" but leaves "fx/spark.png" alone. textureName is also
    // the cache key for an embedded image.
    if (!name.empty() && deletingLastPathComponent(name) != folder) {
        textureName = appendingPathComponent(folder, name);
    }

    if (!name.empty()) {
        // The containment test looks at the name as written, not the joined one. A refused name
        // skips only the file, and the embedded image is still tried.
        if (isContainedRelativeName(name)) {
            // A file that fails to load falls through to the embedded image instead of ending
            // here.
            if (CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(textureName)) {
                setTexture(texture);
                return;
            }
        } else {
            systemLog("Particle system: texture name %s leaves the bundle; not loaded", name.c_str());
        }
    }

    const std::string embedded = d.stringFor("textureImageData");
    // With no file name, textureName is empty, so the embedded texture is added without a cache
    // key.
    CCTexture2D* texture = embedded.empty() ? nullptr : textureFromEmbeddedImage(embedded, textureName);
    if (!texture) {
        // The logged name may be empty when the description gave none.
        systemLog("Particle system: no texture for \"%s\"; the particles draw untextured", name.c_str());
        return;
    }
    setTexture(texture);
}
