/*
 * Tests CCConfiguration: how it packs the device system version, and how it reads GL limits and
 * extensions through a replaceable function table. The FakeGL fixture swaps in fixed GL answers
 * and a chosen device version, builds a private configuration, and restores the real table and
 * device profile when the test ends. The tests show the GL values are read once on first use,
 * multisampling depends on the packed version, and extension names match only whole words.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/CCConfiguration.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/Ref.h"
#include "platform/linux/gl/GLFunctions.h"

TEST(CCConfiguration, PacksTheSystemVersion) {
    struct Case {
        const char* version;
        uint32_t packed;
    };
    for (const Case& c : {Case{"6.1.3", 0x06010300}, Case{"7.0", 0x07000000}, Case{"4.3.5.1", 0x04030501},
                          Case{"9.0", 0x09000000}, Case{"5", 0x05000000}, Case{"1.2.3.4.5", 0x01020304}}) {
        EXPECT_EQ(CCConfiguration::packOSVersion(c.version), c.packed) << c.version;
    }
}

namespace {

// A GL that answers fixed values, installed in the function table for one test.
const char* fakeExtensions = "";
// Changed by one test to show that a cached value is not read again.
GLint fakeMaxSamples = 4;

const GLubyte* GL_APIENTRY fakeGetString(GLenum name) {
    // Any name other than GL_EXTENSIONS answers an empty string.
    return reinterpret_cast<const GLubyte*>(name == GL_EXTENSIONS ? fakeExtensions : "");
}

void GL_APIENTRY fakeGetIntegerv(GLenum name, GLint* value) {
    switch (name) {
        case GL_MAX_TEXTURE_SIZE: *value = 4096; break;
        case GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS: *value = 16; break;
        case 0x8D57: *value = fakeMaxSamples; break;
        // Any other integer query answers 0.
        default: *value = 0;
    }
}

struct FakeGL : testing::Test {
    // Saved as members before the constructor body replaces two entries, so the destructor can put
    // back the whole table.
    GLFunctions saved = gl();
    DeviceProfile savedDevice = deviceProfile();
    FakeGL() {
        gl().GetString = fakeGetString;
        gl().GetIntegerv = fakeGetIntegerv;
    }
    ~FakeGL() override {
        gl() = saved;
        setDeviceProfile(savedDevice);
    }
    // A configuration of its own (the shared one reads GL once per process).
    Ref<CCConfiguration> configurationFor(const char* systemVersion, const char* extensions) {
        DeviceProfile device = deviceProfile();
        device.systemVersion = systemVersion;
        setDeviceProfile(device);
        fakeExtensions = extensions;
        // The device version and extension string are set before the object is made and before its
        // first question reads them.
        return newObject<CCConfiguration>();
    }
};

}  // namespace

TEST_F(FakeGL, ReadsTheGLValuesOnceOnFirstQuestion) {
    Ref<CCConfiguration> configuration = configurationFor("9.0", "GL_OES_rgb8_rgba8 GL_EXT_discard_framebuffer");
    EXPECT_EQ(configuration->maxTextureSize(), 4096);
    EXPECT_EQ(configuration->maxTextureUnits(), 16);
    EXPECT_EQ(configuration->maxSamplesAllowed(), 4);
    EXPECT_TRUE(configuration->supportsNPOT());
    EXPECT_TRUE(configuration->supportsDiscardFramebuffer());
    EXPECT_FALSE(configuration->supportsPVRTC());
    EXPECT_FALSE(configuration->supportsShareableVAO());
    fakeMaxSamples = 8;
    // The configuration still answers 4 after the fake changes to 8, so GL was read on the first
    // question only; the value is then put back for later tests.
    EXPECT_EQ(configuration->maxSamplesAllowed(), 4);
    fakeMaxSamples = 4;
}

TEST_F(FakeGL, NoMultisamplingBeforeSystemVersion4) {
    // A packed version below 4 answers 0 samples even though GL reports 4.
    EXPECT_EQ(configurationFor("3.2", "")->maxSamplesAllowed(), 0);
    EXPECT_EQ(configurationFor("4.0", "")->maxSamplesAllowed(), 4);
}

TEST_F(FakeGL, ExtensionsMatchWholeNamesOnly) {
    Ref<CCConfiguration> configuration =
        configurationFor("9.0", "GL_EXT_discard_framebuffer GL_APPLE_texture_format_BGRA8888 GL_IMG_texture_compression_pvrtc");
    // Loads the GL values before asking for an extension directly.
    configuration->getOpenGLvariables();
    EXPECT_FALSE(configuration->checkForGLExtension("GL_EXT_discard"));
    // Neither a prefix nor a suffix of a listed name counts as a match.
    EXPECT_FALSE(configuration->checkForGLExtension("discard_framebuffer"));
    EXPECT_TRUE(configuration->checkForGLExtension("GL_EXT_discard_framebuffer"));
    EXPECT_TRUE(configuration->supportsBGRA8888());
    EXPECT_TRUE(configuration->supportsPVRTC());
}

TEST(CCConfiguration, SharedInstanceIsCreatedOnceAndReadsTheDeviceVersion) {
    CCConfiguration* shared = CCConfiguration::sharedConfiguration();
    // Repeated calls return the same instance.
    EXPECT_EQ(shared, CCConfiguration::sharedConfiguration());
    EXPECT_EQ(shared->OSVersion(), CCConfiguration::packOSVersion(deviceProfile().systemVersion));
}

TEST_F(FakeGL, ThirtyTwoBitIndicesFollowTheirExtension) {
    EXPECT_TRUE(configurationFor("9.0", "GL_OES_rgb8_rgba8 GL_OES_element_index_uint")->supportsElementIndexUint());
    // A longer name that begins with the wanted one does not count as the extension.
    EXPECT_FALSE(configurationFor("9.0", "GL_OES_element_index_uint8")->supportsElementIndexUint());
}
