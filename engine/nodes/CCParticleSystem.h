#pragma once
// CCParticleSystem: the node that emits, moves and retires particles.
//
// It owns the emitter's parameters, a fixed pool of particle records and the
// emission clock, and steps every live particle once per frame (its update
// runs at scheduler priority 1). It draws nothing: for every live particle the
// step hands the particle and its drawing position to updateQuadWithParticle,
// and after the step of a system that draws itself it calls postStep.
// CCParticleSystemQuad supplies both and the drawing.
//
// Live records are always the first particleCount() of the pool; a dying
// particle is replaced by the last live one. Every variance draws one value of
// the engine's `random` stream, in the order initParticle documents.
//
// Fields the game's own effects write directly are protected and keep their
// names; everything else goes through the accessors.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/CCNode.h"
#include "engine/render/CCTextureProtocol.h"
#include "platform/foundation/Ref.h"

class CCParticleBatchNode;
class CCTexture2D;
class PlistDictionary;

// The emitter duration that never ends.
inline constexpr float CCEmitterDurationEndless = -1;
// An end size / end radius of -1 keeps each particle at its start value.
inline constexpr float CCParticleSizeUnchanged = -1;
inline constexpr float CCParticleRadiusUnchanged = -1;
// Particle counts a description file may ask for: what one self-drawing
// system can address with 16-bit vertex indices.
inline constexpr uint64_t kCCParticleMaxFileParticles = 16384;

enum CCEmitterMode : int64_t {
    CCEmitterModeGravity = 0,
    CCEmitterModeRadial = 1,
};

enum CCParticleFollowMode : int32_t {
    CCParticleFollowNone = 0,     // particles stay where they were emitted, in world space
    CCParticleFollowParent = 1,   // they stay where they were emitted, in the parent's space
    CCParticleFollowEmitter = 2,  // they move with the emitter
};

// One particle.
struct sCCParticle {
    CGPoint position;       // relative to the system's origin
    CGPoint startPosition;  // the emitter's reference position at emission
    ccColor4F color;
    ccColor4F deltaColor;  // per second
    float size = 0;
    float deltaSize = 0;
    float rotation = 0;  // degrees, clockwise
    float deltaRotation = 0;
    double timeToLive = 0;
    uint64_t atlasIndex = 0;  // quad within the system's run of a batch atlas
    struct {
        CGPoint direction;  // points per second
        float radialAccel = 0;
        float tangentialAccel = 0;
    } modeA;  // gravity mode
    struct {
        float angle = 0;  // radians
        float anglePerSecond = 0;
        float radius = 0;
        float deltaRadius = 0;
    } modeB;  // radius mode
};

// The emitter's parameters of each mode; only the set of the current mode means anything.
struct CCParticleGravityParameters {
    CGPoint gravity;
    float speed = 0, speedVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    float radialAccel = 0, radialAccelVar = 0;
};

struct CCParticleRadiusParameters {
    float startRadius = 0, startRadiusVar = 0;
    float endRadius = 0, endRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;  // degrees per second
};

// Class-level constructors that answer an autoreleased system of the class
// they are named on (a description file read through CCParticleSystemQuad
// makes a CCParticleSystemQuad).
#define CC_PARTICLE_SYSTEM_CONSTRUCTORS(Class)                                                              \
    static Class* node() { return createAutoreleased<Class>(); }                                            \
    static Class* particleWithTotalParticles(uint64_t count) {                                              \
        return createAutoreleased<Class>([&](Class* made) { return made->initWithTotalParticles(count); }); \
    }                                                                                                       \
    static Class* particleWithFile(const std::string& file) {                                               \
        return createAutoreleased<Class>([&](Class* made) { return made->initWithFile(file); });            \
    }

class CCParticleSystem : public CCNode, public CCTextureProtocol {
public:
    CC_PARTICLE_SYSTEM_CONSTRUCTORS(CCParticleSystem)

    CCParticleSystem();
    ~CCParticleSystem() override;
    const char* className() const override { return "CCParticleSystem"; }

    // 150 particles.
    bool init() override;
    // The designated initialiser: a zeroed pool of `count` records, emitting,
    // blend (GL_ONE, GL_ONE_MINUS_SRC_ALPHA), the update at priority 1.
    // Every other parameter starts at 0.
    virtual bool initWithTotalParticles(uint64_t count);
    // From a particle description file or dictionary (CCParticleSystemDescription.cpp).
    bool initWithFile(const std::string& file);
    bool initWithDictionary(const PlistDictionary& dictionary);
    // `folder` is where the description lives; texture names are looked up there.
    bool initWithDictionary(const PlistDictionary& dictionary, const std::string& folder);

    // Emission control.
    bool addParticle();
    virtual void initParticle(sCCParticle* particle);
    void stopSystem();
    // Emits from the start again; every live particle retires at the next step.
    void resetSystem();
    bool isFull() const { return _particleCount >= _totalParticles; }
    void update(ccTime dt) override;
    void updateWithNoTime() { update(0); }
    // Called once per live particle per step with its drawing position.
    virtual void updateQuadWithParticle(sCCParticle* /*particle*/, CGPoint /*newPosition*/) {}
    // Called after each step of a system that is not batched.
    virtual void postStep() {}

    // Texture and blending.
    CCTexture2D* texture() const override { return _texture.get(); }
    void setTexture(CCTexture2D* texture) override;
    ccBlendFunc blendFunc() const override { return _blendFunc; }
    void setBlendFunc(const ccBlendFunc& blendFunc) override;
    void updateBlendFunc();
    void setBlendAdditive(bool additive);
    bool blendAdditive() const;
    bool doesOpacityModifyRGB() const { return _opacityModifyRGB; }
    void setOpacityModifyRGB(bool modify) { _opacityModifyRGB = modify; }

    // Batch-node hooks.
    virtual void setBatchNode(CCParticleBatchNode* batchNode);
    CCParticleBatchNode* batchNode() const { return _batchNode; }
    uint64_t atlasIndex() const { return _atlasIndex; }
    void setAtlasIndex(uint64_t index) { _atlasIndex = index; }
    // Here only within the allocated pool (larger counts are clamped);
    // CCParticleSystemQuad reallocates.
    virtual void setTotalParticles(uint64_t count);
    uint64_t totalParticles() const { return _totalParticles; }

    // Plain parameters.
    float duration() const { return _duration; }
    void setDuration(float v) { _duration = v; }
    float life() const { return _life; }
    void setLife(float v) { _life = v; }
    float lifeVar() const { return _lifeVar; }
    void setLifeVar(float v) { _lifeVar = v; }
    float emissionRate() const { return _emissionRate; }
    void setEmissionRate(float v) { _emissionRate = v; }
    CGPoint sourcePosition() const { return _sourcePosition; }
    void setSourcePosition(CGPoint v) { _sourcePosition = v; }
    CGPoint posVar() const { return _posVar; }
    void setPosVar(CGPoint v) { _posVar = v; }
    float angle() const { return _angle; }
    void setAngle(float v) { _angle = v; }
    float angleVar() const { return _angleVar; }
    void setAngleVar(float v) { _angleVar = v; }
    float startSize() const { return _startSize; }
    void setStartSize(float v) { _startSize = v; }
    float startSizeVar() const { return _startSizeVar; }
    void setStartSizeVar(float v) { _startSizeVar = v; }
    float endSize() const { return _endSize; }
    void setEndSize(float v) { _endSize = v; }
    float endSizeVar() const { return _endSizeVar; }
    void setEndSizeVar(float v) { _endSizeVar = v; }
    float startSpin() const { return _startSpin; }
    void setStartSpin(float v) { _startSpin = v; }
    float startSpinVar() const { return _startSpinVar; }
    void setStartSpinVar(float v) { _startSpinVar = v; }
    float endSpin() const { return _endSpin; }
    void setEndSpin(float v) { _endSpin = v; }
    float endSpinVar() const { return _endSpinVar; }
    void setEndSpinVar(float v) { _endSpinVar = v; }
    ccColor4F startColor() const { return _startColor; }
    void setStartColor(ccColor4F v) { _startColor = v; }
    ccColor4F startColorVar() const { return _startColorVar; }
    void setStartColorVar(ccColor4F v) { _startColorVar = v; }
    ccColor4F endColor() const { return _endColor; }
    void setEndColor(ccColor4F v) { _endColor = v; }
    ccColor4F endColorVar() const { return _endColorVar; }
    void setEndColorVar(ccColor4F v) { _endColorVar = v; }
    // Gravity set.
    CGPoint gravity() const { return _mode.A.gravity; }
    void setGravity(CGPoint v) { _mode.A.gravity = v; }
    float speed() const { return _mode.A.speed; }
    void setSpeed(float v) { _mode.A.speed = v; }
    float speedVar() const { return _mode.A.speedVar; }
    void setSpeedVar(float v) { _mode.A.speedVar = v; }
    float radialAccel() const { return _mode.A.radialAccel; }
    void setRadialAccel(float v) { _mode.A.radialAccel = v; }
    float radialAccelVar() const { return _mode.A.radialAccelVar; }
    void setRadialAccelVar(float v) { _mode.A.radialAccelVar = v; }
    float tangentialAccel() const { return _mode.A.tangentialAccel; }
    void setTangentialAccel(float v) { _mode.A.tangentialAccel = v; }
    float tangentialAccelVar() const { return _mode.A.tangentialAccelVar; }
    void setTangentialAccelVar(float v) { _mode.A.tangentialAccelVar = v; }
    // Radius set.
    float startRadius() const { return _mode.B.startRadius; }
    void setStartRadius(float v) { _mode.B.startRadius = v; }
    float startRadiusVar() const { return _mode.B.startRadiusVar; }
    void setStartRadiusVar(float v) { _mode.B.startRadiusVar = v; }
    float endRadius() const { return _mode.B.endRadius; }
    void setEndRadius(float v) { _mode.B.endRadius = v; }
    float endRadiusVar() const { return _mode.B.endRadiusVar; }
    void setEndRadiusVar(float v) { _mode.B.endRadiusVar = v; }
    float rotatePerSecond() const { return _mode.B.rotatePerSecond; }
    void setRotatePerSecond(float v) { _mode.B.rotatePerSecond = v; }
    float rotatePerSecondVar() const { return _mode.B.rotatePerSecondVar; }
    void setRotatePerSecondVar(float v) { _mode.B.rotatePerSecondVar = v; }
    // Modes. A new emitter mode applies to live particles at the next step.
    int64_t emitterMode() const { return _emitterMode; }
    void setEmitterMode(int64_t mode) { _emitterMode = mode; }
    CCParticleFollowMode positionType() const { return _positionType; }
    void setPositionType(CCParticleFollowMode type) { _positionType = type; }
    bool autoRemoveOnFinish() const { return _autoRemoveOnFinish; }
    void setAutoRemoveOnFinish(bool v) { _autoRemoveOnFinish = v; }
    // Read-only.
    bool active() const { return _active; }
    uint64_t particleCount() const { return _particleCount; }
    // The live records, particleCount() of them.
    const sCCParticle* particles() const { return _particles.data(); }

protected:
    // Numbers the records' atlasIndex 0 .. totalParticles - 1.
    void numberAtlasIndexes();
    // Moves every live particle on by dt, retires the dead and hands each
    // live one to updateQuadWithParticle; false when the last one died and
    // the system removed itself.
    virtual bool stepLiveParticles(ccTime dt);
    // The same step with each live particle handed to
    // writeQuad(particle, drawingPosition, index) instead, so that a
    // subclass's quad writing inlines (CCParticleStep.h).
    template <class WriteQuad>
    bool stepLiveParticlesWith(ccTime dt, WriteQuad&& writeQuad);
    // The reference position the particles' start positions are measured from.
    CGPoint referencePosition();

    bool _active = false;
    float _duration = 0;
    float _elapsed = 0;
    CGPoint _sourcePosition;
    CGPoint _posVar;
    float _angle = 0, _angleVar = 0;
    int64_t _emitterMode = CCEmitterModeGravity;
    struct {
        CCParticleGravityParameters A;
        CCParticleRadiusParameters B;
    } _mode;
    float _startSize = 0, _startSizeVar = 0, _endSize = 0, _endSizeVar = 0;
    float _life = 0, _lifeVar = 0;
    ccColor4F _startColor, _startColorVar, _endColor, _endColorVar;
    float _startSpin = 0, _startSpinVar = 0, _endSpin = 0, _endSpinVar = 0;
    std::vector<sCCParticle> _particles;
    uint64_t _totalParticles = 0;
    uint64_t _particleCount = 0;
    uint64_t _allocatedParticles = 0;
    float _emissionRate = 0;
    float _emitCounter = 0;
    Ref<CCTexture2D> _texture;
    ccBlendFunc _blendFunc;
    bool _opacityModifyRGB = false;
    CCParticleFollowMode _positionType = CCParticleFollowNone;
    bool _autoRemoveOnFinish = false;
    // During a step the particle being stepped; after it the number drawn.
    uint64_t _particleIdx = 0;
    CCParticleBatchNode* _batchNode = nullptr;  // not retained
    uint64_t _atlasIndex = 0;

private:
    void readDescription(const PlistDictionary& dictionary);
    void readTexture(const PlistDictionary& dictionary, const std::string& folder);
};
