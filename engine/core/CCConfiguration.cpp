/*
 * Holds the shared configuration: the system version packed into one integer at init, and GL
 * limits and extension flags read lazily on first query. Every query accessor calls
 * getOpenGLvariables(), which fills all the fields at once and sets a flag so later calls return
 * the stored values. The extension string is kept at file scope so checkForGLExtension() can match
 * whole names against it.
 */
#include "engine/core/CCConfiguration.h"

#include <cstdlib>
#include <string_view>

#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/linux/gl/GLFunctions.h"

namespace {

constexpr GLenum kMaxSamples = 0x8D57;
// The packed form of "4": 4 times 2^24, so "4", "4.0" and "4.3.1" (0x04030100) all compare at or
// above it.
constexpr uint32_t kOSVersion4 = 0x04000000;

SharedInstance<CCConfiguration> sharedInstance;
// The GL extension string, kept from the moment the GL values are read.
std::string glExtensions;

// Returns 0 if the call leaves the value unwritten.
GLint glInteger(GLenum name) {
    GLint value = 0;
    gl().GetIntegerv(name, &value);
    return value;
}

}  // namespace

CCConfiguration* CCConfiguration::sharedConfiguration() { return sharedInstance.get(); }

bool CCConfiguration::init() {
    if (!Object::init()) return false;
    OSVersion_ = packOSVersion(deviceProfile().systemVersion);
    return true;
}

uint32_t CCConfiguration::packOSVersion(const std::string& version) {
    uint32_t packed = 0;
    // Each component's weight is 256 times smaller than the one before. After four components the
    // weight shifts to 0, so a fifth component adds nothing.
    uint32_t weight = 1u << 24;
    std::string_view rest = version;
    while (true) {
        std::size_t dot = rest.find('.');
        std::string component(rest.substr(0, dot));
        // A component reads as its leading number, 0 when it has none.
        packed += static_cast<uint32_t>(std::atoi(component.c_str())) * weight;
        weight >>= 8;
        if (dot == std::string_view::npos) break;
        rest.remove_prefix(dot + 1);
    }
    return packed;
}

void CCConfiguration::getOpenGLvariables() {
    // The flag is set only at the end of the read, so every value is filled before any query can
    // return early.
    if (openGLInitialized_) return;
    // Without a loaded GL every value stays 0 and no extension is listed.
    const GLubyte* extensions = gl().GetString ? gl().GetString(GL_EXTENSIONS) : nullptr;
    glExtensions = extensions ? reinterpret_cast<const char*>(extensions) : "";
    if (gl().GetIntegerv) {
        maxTextureSize_ = glInteger(GL_MAX_TEXTURE_SIZE);
        maxTextureUnits_ = glInteger(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS);
        // Left at 0 on systems packed below version 4, without asking GL.
        maxSamplesAllowed_ = OSVersion_ >= kOSVersion4 ? glInteger(kMaxSamples) : 0;
    }
    // Set unconditionally, not read from GL.
    supportsNPOT_ = true;
    supportsPVRTC_ = checkForGLExtension("GL_IMG_texture_compression_pvrtc");
    supportsBGRA8888_ = checkForGLExtension("GL_IMG_texture_format_BGRA8888") ||
                        checkForGLExtension("GL_APPLE_texture_format_BGRA8888");
    supportsDiscardFramebuffer_ = checkForGLExtension("GL_EXT_discard_framebuffer");
    supportsShareableVAO_ = checkForGLExtension("GL_APPLE_vertex_array_object");
    supportsElementIndexUint_ = checkForGLExtension("GL_OES_element_index_uint");
    openGLInitialized_ = true;
}

bool CCConfiguration::checkForGLExtension(const std::string& name) const {
    std::string_view rest = glExtensions;
    while (true) {
        std::size_t blank = rest.find(' ');
        // Compares whole space-separated names, so a name that is only the prefix of a listed one
        // does not match.
        if (rest.substr(0, blank) == name) return true;
        // With no space left, the last name has just been compared and the search ends.
        if (blank == std::string_view::npos) return false;
        rest.remove_prefix(blank + 1);
    }
}

// Each accessor triggers the lazy GL read, so the first caller needs a current GL context.
int32_t CCConfiguration::maxTextureSize() {
    getOpenGLvariables();
    return maxTextureSize_;
}

int32_t CCConfiguration::maxTextureUnits() {
    getOpenGLvariables();
    return maxTextureUnits_;
}

int32_t CCConfiguration::maxSamplesAllowed() {
    getOpenGLvariables();
    return maxSamplesAllowed_;
}

bool CCConfiguration::supportsNPOT() {
    getOpenGLvariables();
    return supportsNPOT_;
}

bool CCConfiguration::supportsPVRTC() {
    getOpenGLvariables();
    return supportsPVRTC_;
}

bool CCConfiguration::supportsBGRA8888() {
    getOpenGLvariables();
    return supportsBGRA8888_;
}

bool CCConfiguration::supportsDiscardFramebuffer() {
    getOpenGLvariables();
    return supportsDiscardFramebuffer_;
}

bool CCConfiguration::supportsShareableVAO() {
    getOpenGLvariables();
    return supportsShareableVAO_;
}

bool CCConfiguration::supportsElementIndexUint() {
    getOpenGLvariables();
    return supportsElementIndexUint_;
}

CCDeviceKind CCConfiguration::runningDevice() const { return runningDeviceKind(); }
