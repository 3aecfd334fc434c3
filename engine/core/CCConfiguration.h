#pragma once
// What the device and its GL implementation can do: the system version, the
// texture limits, the extensions the engine cares about and the device kind.
// The GL values are read once, with whatever context is current at the first
// question about them.

#include <cstdint>
#include <string>

#include "engine/core/CCDeviceKind.h"
#include "platform/foundation/Object.h"

class CCConfiguration : public Object {
public:
    // Made with init on first use and never released.
    static CCConfiguration* sharedConfiguration();
    const char* className() const override { return "CCConfiguration"; }

    // Packs the device's system version.
    bool init() override;

    // The components of a dotted version weighted 2^24, 2^16, 2^8, 1, 0, ...
    static uint32_t packOSVersion(const std::string& version);

    // Reads the GL values with the current context, once.
    void getOpenGLvariables();
    // Whether the extension string read with the GL values lists the name as a
    // whole word.
    bool checkForGLExtension(const std::string& name) const;

    int32_t maxTextureSize();
    int32_t maxTextureUnits();
    int32_t maxSamplesAllowed();
    bool supportsNPOT();
    bool supportsPVRTC();
    bool supportsBGRA8888();
    bool supportsDiscardFramebuffer();
    bool supportsShareableVAO();
    // 32-bit element indices (GL_OES_element_index_uint).
    bool supportsElementIndexUint();
    uint32_t OSVersion() const { return OSVersion_; }
    CCDeviceKind runningDevice() const;
    void dumpInfo() const {}

private:
    uint32_t OSVersion_ = 0;
    bool openGLInitialized_ = false;
    int32_t maxSamplesAllowed_ = 0;
    int32_t maxTextureSize_ = 0;
    int32_t maxTextureUnits_ = 0;
    bool supportsNPOT_ = false;
    bool supportsPVRTC_ = false;
    bool supportsBGRA8888_ = false;
    bool supportsDiscardFramebuffer_ = false;
    bool supportsShareableVAO_ = false;
    bool supportsElementIndexUint_ = false;
};
