#include "engine/nodes/CCParticleSystemQuad.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/CCDirector.h"
#include "engine/core/CCGLProgram.h"
#include "engine/core/CCShaderCache.h"
#include "engine/core/ccGLStateCache.h"
#include "engine/nodes/CCParticleBatchNode.h"
#include "engine/nodes/CCParticleStep.h"
#include "engine/render/CCSpriteFrame.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureAtlas.h"
#include "platform/foundation/EngineException.h"
#include "platform/foundation/Log.h"
#include "platform/linux/gl/GLFunctions.h"

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr GLsizeiptr kQuadBytes = sizeof(ccV3F_C4B_T2F_Quad);

uint32_t nameOf(const CCTexture2D* texture) { return texture ? texture->name() : 0; }

// Each component × 255, truncated; the low eight bits make the byte (0 out
// of the 32-bit range: larger floats are multiples of 256 anyway), as the
// bytes lie in a vertex, to store in one go.
uint32_t packedColor(const ccColor4F& c) {
#if defined(__SSE2__)
    // A truncation out of range gives 0x80000000, whose low byte is 0.
    const __m128 scaled = _mm_mul_ps(_mm_setr_ps(c.r, c.g, c.b, c.a), _mm_set1_ps(255));
    __m128i words = _mm_and_si128(_mm_cvttps_epi32(scaled), _mm_set1_epi32(0xFF));
    words = _mm_packs_epi32(words, words);
    words = _mm_packus_epi16(words, words);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(words));
#else
    auto byteOf = [](float component) -> uint8_t {
        const float scaled = component * 255;
        if (!(std::fabs(scaled) < 2147483648.0f)) return 0;
        return static_cast<uint8_t>(static_cast<int32_t>(scaled));
    };
    const ccColor4B bytes{byteOf(c.r), byteOf(c.g), byteOf(c.b), byteOf(c.a)};
    uint32_t packed;
    std::memcpy(&packed, &bytes, sizeof packed);
    return packed;
#endif
}

void setVertex(ccV3F_C4B_T2F& vertex, float x, float y, uint32_t color) {
    vertex.vertices.x = x;
    vertex.vertices.y = y;
    std::memcpy(static_cast<void*>(&vertex.colors), &color, sizeof color);
}

}  // namespace

CCParticleSystemQuad::CCParticleSystemQuad() = default;

CCParticleSystemQuad::~CCParticleSystemQuad() { deleteBuffersAndVAO(); }

bool CCParticleSystemQuad::initWithTotalParticles(uint64_t count) {
    if (count > kCCParticleMaxFileParticles) {
        systemLog("Particle system: %llu particles are more than the %llu one system can draw",
                  static_cast<unsigned long long>(count), static_cast<unsigned long long>(kCCParticleMaxFileParticles));
        return false;
    }
    if (!CCParticleSystem::initWithTotalParticles(count)) return false;
    if (!allocMemory()) return false;
    initIndices();
    initVAO();
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    return true;
}

bool CCParticleSystemQuad::allocMemory() {
    try {
        _quads.assign(_totalParticles, ccV3F_C4B_T2F_Quad{});
        _indices.assign(_totalParticles * 6, 0);
    } catch (const std::bad_alloc&) {
        _quads = {};
        _indices = {};
        systemLog("Particle system: no memory for %llu quads", static_cast<unsigned long long>(_totalParticles));
        return false;
    }
    return true;
}

void CCParticleSystemQuad::initIndices() {
    fillQuadIndices(_indices.data(), std::min<uint64_t>(_totalParticles, _indices.size() / 6));
}

// GL objects.

// Vertices carry x and y only.
void CCParticleSystemQuad::initVAO() { makeQuadBuffers(_buffers, _quads.data(), _indices.data(), _totalParticles, 2); }

void CCParticleSystemQuad::deleteBuffersAndVAO() { deleteQuadBuffers(_buffers); }

// Size.

void CCParticleSystemQuad::setTotalParticles(uint64_t count) {
    if (count > kCCParticleMaxFileParticles) {
        systemLog("Particle system: %llu particles are more than the %llu one system can draw; unchanged",
                  static_cast<unsigned long long>(count), static_cast<unsigned long long>(kCCParticleMaxFileParticles));
        return;
    }
    if (_batchNode && count > _totalParticles) {
        // The batch node reserved totalParticles quads for this system when it was added.
        systemLog("Particle system: cannot grow to %llu particles inside a batch node; unchanged",
                  static_cast<unsigned long long>(count));
        return;
    }
    if (count > _allocatedParticles) {
        try {
            _particles.resize(count);
            _quads.resize(count);
            _indices.resize(count * 6);
        } catch (const std::bad_alloc&) {
            systemLog("Particle system: no memory for %llu particles; unchanged",
                      static_cast<unsigned long long>(count));
            return;
        }
        std::fill(_particles.begin(), _particles.end(), sCCParticle{});
        std::fill(_indices.begin(), _indices.end(), uint16_t{0});
        _allocatedParticles = _totalParticles = count;
        initIndices();
        deleteBuffersAndVAO();
        initVAO();
    } else {
        _totalParticles = count;
    }
    resetSystem();
}

// Texture.

ccV3F_C4B_T2F_Quad* CCParticleSystemQuad::quadRun() {
    if (_batchNode) return _batchNode->textureAtlas()->quads() + _atlasIndex;
    return _quads.data();
}

void CCParticleSystemQuad::initTexCoordsWithRect(CGRect rect) {
    if (!_texture) return;
    const auto wide = static_cast<float>(_texture->pixelsWide());
    const auto high = static_cast<float>(_texture->pixelsHigh());
    if (wide == 0 || high == 0) return;
    const float scale = globalContentScaleFactor();
    const float left = static_cast<float>(rect.origin.x) * scale / wide;
    const float right = left + static_cast<float>(rect.size.width) * scale / wide;
    // The image's first row is at v = 0: the top vertices take the smaller v.
    const float top = static_cast<float>(rect.origin.y) * scale / high;
    const float bottom = top + static_cast<float>(rect.size.height) * scale / high;

    const uint64_t count = _batchNode ? _totalParticles : std::min<uint64_t>(_totalParticles, _quads.size());
    ccV3F_C4B_T2F_Quad* quads = quadRun();
    for (uint64_t i = 0; i < count; ++i) {
        quads[i].tl.texCoords = {left, top};
        quads[i].bl.texCoords = {left, bottom};
        quads[i].tr.texCoords = {right, top};
        quads[i].br.texCoords = {right, bottom};
    }
}

void CCParticleSystemQuad::setTexture(CCTexture2D* texture, CGRect rect) {
    if (nameOf(texture) != nameOf(_texture.get())) CCParticleSystem::setTexture(texture);
    initTexCoordsWithRect(rect);
}

void CCParticleSystemQuad::setTexture(CCTexture2D* texture) {
    const CGSize size = texture ? texture->contentSize() : CGSizeZero;
    setTexture(texture, CGRectMake(0, 0, size.width, size.height));
}

void CCParticleSystemQuad::setDisplayFrame(CCSpriteFrame* frame) {
    if (!frame) return;
    CCTexture2D* texture = frame->texture();
    if (nameOf(texture) != nameOf(_texture.get())) setTexture(texture);
}

// Quads.

// Writes particles' quads into the system's run, with what stays the same
// over a step read once.
class CCParticleSystemQuad::QuadWriter {
public:
    QuadWriter(ccV3F_C4B_T2F_Quad* run, uint64_t runSize, bool batched, bool premultiply)
        : run_(run), runSize_(runSize), batched_(batched), premultiply_(premultiply) {}

    // A batched particle's quad is its atlasIndex within the run; a
    // self-drawn one's is its index among the live ones, if the run has it.
    void operator()(const sCCParticle& particle, CGPoint newPosition, uint64_t index) const {
        uint64_t slot = particle.atlasIndex;
        if (!batched_) {
            if (index >= runSize_) return;
            slot = index;
        }
        write(run_[slot], particle, newPosition);
    }

private:
    void write(ccV3F_C4B_T2F_Quad& quad, const sCCParticle& particle, CGPoint newPosition) const {
        ccColor4F c = particle.color;
        if (premultiply_) {
            c.r *= c.a;
            c.g *= c.a;
            c.b *= c.a;
        }
        const uint32_t color = packedColor(c);

        const float h = particle.size * 0.5f;
        if (particle.rotation == 0) {
            const double x = newPosition.x, y = newPosition.y;
            setVertex(quad.bl, static_cast<float>(x - h), static_cast<float>(y - h), color);
            setVertex(quad.br, static_cast<float>(x + h), static_cast<float>(y - h), color);
            setVertex(quad.tl, static_cast<float>(x - h), static_cast<float>(y + h), color);
            setVertex(quad.tr, static_cast<float>(x + h), static_cast<float>(y + h), color);
            return;
        }
        // A positive rotation turns the square clockwise on screen.
        const auto x = static_cast<float>(newPosition.x);
        const auto y = static_cast<float>(newPosition.y);
        const float theta = particle.rotation * kDegreesToRadians;
        // -sin(theta) is sin(-theta) bit for bit, and the pair compiles to one sincosf.
        const float cr = std::cos(theta);
        const float sr = -std::sin(theta);
        const float x1 = -h, y1 = -h, x2 = h, y2 = h;
        setVertex(quad.bl, x1 * cr - y1 * sr + x, x1 * sr + y1 * cr + y, color);
        setVertex(quad.br, x2 * cr - y1 * sr + x, x2 * sr + y1 * cr + y, color);
        setVertex(quad.tr, x2 * cr - y2 * sr + x, x2 * sr + y2 * cr + y, color);
        setVertex(quad.tl, x1 * cr - y2 * sr + x, x1 * sr + y2 * cr + y, color);
    }

    ccV3F_C4B_T2F_Quad* run_;
    uint64_t runSize_;
    bool batched_;
    bool premultiply_;
};

CCParticleSystemQuad::QuadWriter CCParticleSystemQuad::quadWriter() {
    return {quadRun(), _quads.size(), _batchNode != nullptr, _opacityModifyRGB};
}

void CCParticleSystemQuad::updateQuadWithParticle(sCCParticle* particle, CGPoint newPosition) {
    quadWriter()(*particle, newPosition, _particleIdx);
}

bool CCParticleSystemQuad::stepLiveParticles(ccTime dt) {
    // Nothing to write or retire: the batch atlas's quads are left alone
    // (fetching them marks them all for upload).
    if (_particleCount == 0) return true;
    return stepLiveParticlesWith(dt, quadWriter());
}

// Respecifies the vertex buffer with the live quads, packed at the front, in
// one call: a store respecified empty is zero-filled by software drivers
// before the copy, and mapping costs more than this on the drivers we meet.
void CCParticleSystemQuad::postStep() {
    if (_buffers.vertices == 0) return;
    const uint64_t live = std::min({_particleCount, _totalParticles, static_cast<uint64_t>(_quads.size())});
    gl().BindBuffer(GL_ARRAY_BUFFER, _buffers.vertices);
    gl().BufferData(GL_ARRAY_BUFFER, kQuadBytes * static_cast<GLsizeiptr>(live), _quads.data(), GL_STREAM_DRAW);
    gl().BindBuffer(GL_ARRAY_BUFFER, 0);
}

void CCParticleSystemQuad::draw() {
    if (_buffers.vertices == 0) return;
    stateCacheEnableServerState(glServerState_);
    if (shaderProgram_) {
        shaderProgram_->use();
        shaderProgram_->setUniformsForBuiltins();
    }
    stateCacheBindTexture2D(nameOf(_texture.get()));
    stateCacheBlendFunc(_blendFunc.src, _blendFunc.dst);

    drawQuadBuffers(_buffers, 2, 0, _particleIdx * 6);
    ++drawCallCounter;
}

// Batching.

void CCParticleSystemQuad::setBatchNode(CCParticleBatchNode* batchNode) {
    if (_batchNode == batchNode) return;
    CCParticleBatchNode* old = _batchNode;
    CCParticleSystem::setBatchNode(batchNode);

    if (!batchNode) {
        // Leaving: fresh arrays and GL objects, and the batch node's texture.
        if (!allocMemory()) {
            _totalParticles = _particleCount = 0;
            return;
        }
        initIndices();
        setTexture(old->texture());
        initVAO();
    } else if (!old) {
        // Joining: the quads move into the batch node's atlas.
        CCTextureAtlas* atlas = batchNode->textureAtlas();
        engineAssert(_atlasIndex + _totalParticles <= atlas->capacity(),
                     "setBatchNode: the batch node must have made room for the system's quads");
        std::copy(_quads.begin(), _quads.begin() + static_cast<std::ptrdiff_t>(_totalParticles),
                  atlas->quads() + _atlasIndex);
        _quads = {};
        _indices = {};
        deleteBuffersAndVAO();
    }
}
