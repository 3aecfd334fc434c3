// truck_fixture_overlay OUTPUT_FOLDER [BUNDLE_FOLDER]
//
// Draws each of the ten trucks as the game builds it (its image, its wheels
// and its chassis bodies from the saved truck choice), headless, and outlines
// every fixture of its bodies over the sprites: the bed's edge chain in green,
// the rear and front polygons in magenta and the wheels in blue. One PNG a
// truck, named as its image (truck.png, truck2.png ... truck10.png): the phone
// drawing at phone-hd on the left, the tablet drawing at tablet on the right. A developer looks at them to see that the
// drawn bed and cab are where the goods and the ground meet them.

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/CCDirector.h"
#include "engine/core/CCDrawingPrimitives.h"
#include "engine/core/CCFileUtils.h"
#include "engine/core/ccGLStateCache.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "game/save/GameState.h"
#include "game/world/PhysicsConventions.h"
#include "game/world/SpritesFollowBodies.h"
#include "game/world/Truck.h"
#include "game/world/TruckModels.h"
#include "platform/foundation/AutoreleasePool.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/Ref.h"
#include "platform/linux/gl/GLContext.h"
#include "platform/linux/gl/GLFunctions.h"
#include "platform/linux/gl/HeadlessGLDisplay.h"
#include "platform/linux/image/PNGWriter.h"

namespace {

namespace fs = std::filesystem;

// Points of free space around the truck image in each panel.
constexpr double kMargin = 8;
constexpr int kCircleSegments = 48;

struct Colour {
    float r, g, b;
};

constexpr Colour kBackground{0.96f, 0.97f, 0.98f};
constexpr Colour kChainColour{0.0f, 0.85f, 0.0f};
constexpr Colour kPolygonColour{1.0f, 0.0f, 1.0f};
constexpr Colour kWheelColour{0.1f, 0.45f, 1.0f};

// A framebuffer of its own to draw one panel into.
class Canvas {
public:
    Canvas(int width, int height) : width_(width), height_(height) {
        gl().GenFramebuffers(1, &framebuffer_);
        gl().BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        gl().GenRenderbuffers(1, &colour_);
        gl().BindRenderbuffer(GL_RENDERBUFFER, colour_);
        gl().RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width, height);
        gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        gl().Viewport(0, 0, width, height);
        gl().ClearColor(kBackground.r, kBackground.g, kBackground.b, 1);
        gl().Clear(GL_COLOR_BUFFER_BIT);
    }
    ~Canvas() {
        gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl().DeleteFramebuffers(1, &framebuffer_);
        gl().DeleteRenderbuffers(1, &colour_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    FrameImage image() const { return readFramebuffer(framebuffer_, width_, height_); }

private:
    int width_, height_;
    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
};

void drawOutline(const std::vector<CGPoint>& points, bool closed, Colour colour) {
    setDrawColor(colour.r, colour.g, colour.b, 1);
    drawPolygonOutline(points.data(), static_cast<uint32_t>(points.size()), closed);
}

CGPoint worldPoints(const b2Body* body, const b2Vec2& local) { return pointsFromMetres(body->GetWorldPoint(local)); }

void outlineFixtures(const b2Body* body) {
    for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        std::vector<CGPoint> points;
        switch (fixture->GetType()) {
            case b2Shape::e_edge: {
                const auto* edge = static_cast<const b2EdgeShape*>(fixture->GetShape());
                drawOutline({worldPoints(body, edge->m_vertex1), worldPoints(body, edge->m_vertex2)}, false,
                            kChainColour);
                break;
            }
            case b2Shape::e_polygon: {
                const auto* polygon = static_cast<const b2PolygonShape*>(fixture->GetShape());
                for (int i = 0; i < polygon->m_count; ++i) points.push_back(worldPoints(body, polygon->m_vertices[i]));
                drawOutline(points, true, kPolygonColour);
                break;
            }
            case b2Shape::e_circle: {
                const auto* circle = static_cast<const b2CircleShape*>(fixture->GetShape());
                for (int i = 0; i < kCircleSegments; ++i) {
                    const float turn = 2 * b2_pi * static_cast<float>(i) / kCircleSegments;
                    const b2Vec2 rim = circle->m_p + circle->m_radius * b2Vec2(std::cos(turn), std::sin(turn));
                    points.push_back(worldPoints(body, rim));
                }
                drawOutline(points, true, kWheelColour);
                break;
            }
            default:
                break;
        }
    }
}

// Switches the engine to the device: its content scale and its images.
void useDevice(const DeviceProfile& device) {
    setDeviceProfile(device);
    CCDirector::sharedDirector()->setContentScaleFactor(device.scale);
    CCTextureCache::sharedTextureCache()->removeAllTextures();
    CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    CCFileUtils::sharedFileUtils()->buildSearchResolutionsOrder();
}

// The truck of the index drawn with its fixtures on the device, in a window
// of its image's size and a margin; empty when it could not be built.
FrameImage drawTruck(const DeviceProfile& device, int index) {
    useDevice(device);
    const CCTexture2D* truckImage = CCTextureCache::sharedTextureCache()->addImage(truckModel(index).image);
    if (!truckImage) return {};
    const CGSize window{truckImage->contentSize().width + 2 * kMargin, truckImage->contentSize().height + 2 * kMargin};
    CCDirector::sharedDirector()->reshapeProjection(window);
    const CGSize pixels = CCDirector::sharedDirector()->winSizeInPixels();
    Canvas canvas(static_cast<int>(pixels.width), static_cast<int>(pixels.height));
    CCDirector::sharedDirector()->setProjection(kCCDirectorProjection2D);

    GameState::sharedInstance()->setTruckindex(index);
    b2World world(b2Vec2(0.0f, -10.0f));
    Ref<Truck> truck(Truck::truckWithWorld(&world, {window.width / 2, window.height / 2}));
    if (!truck) return {};
    moveSpritesToBodies(world);
    truck->visit();
    truck->wheelL()->visit();
    truck->wheelR()->visit();
    gl().LineWidth(1);
    for (const b2Body* body : {truck->body(), truck->wheelLBody(), truck->wheelRBody()}) outlineFixtures(body);
    FrameImage image = canvas.image();
    AutoreleasePool::drainCurrent();
    return image;
}

// The images side by side, their tops aligned, on the background colour.
FrameImage sideBySide(const std::vector<FrameImage>& images) {
    FrameImage out;
    for (const FrameImage& image : images) {
        out.width += image.width;
        out.height = std::max(out.height, image.height);
    }
    const auto byte = [](float channel) { return static_cast<std::uint8_t>(std::lround(channel * 255)); };
    const std::uint8_t background[4] = {byte(kBackground.r), byte(kBackground.g), byte(kBackground.b), 255};
    for (int pixel = 0; pixel < out.width * out.height; ++pixel)
        out.rgba.insert(out.rgba.end(), background, background + 4);
    int left = 0;
    for (const FrameImage& image : images) {
        for (int y = 0; y < image.height; ++y)
            std::copy_n(image.rgba.begin() + static_cast<std::ptrdiff_t>(y) * image.width * 4, image.width * 4,
                        out.rgba.begin() + (static_cast<std::ptrdiff_t>(y) * out.width + left) * 4);
        left += image.width;
    }
    return out;
}

std::string truckFileName(int index) { return index == 0 ? "truck.png" : "truck" + std::to_string(index + 1) + ".png"; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: truck_fixture_overlay OUTPUT_FOLDER [BUNDLE_FOLDER]\n");
        return 2;
    }
    const fs::path output = argv[1];
    std::error_code error;
    fs::create_directories(output, error);
    std::string documents = (fs::temp_directory_path() / "truck-overlay-XXXXXX").string();
    if (!mkdtemp(documents.data())) {
        std::fprintf(stderr, "truck_fixture_overlay: no temporary documents folder\n");
        return 1;
    }
    markCurrentThreadAsMainThread();
    setBundleDirectory(argc == 3 ? argv[2] : KESTROVA_SOURCE_BUNDLE);
    setDocumentsDirectory(documents);
    Ref<GLContext> context(GLContext::contextWithSharegroup());
    if (!context) {
        std::fprintf(stderr, "truck_fixture_overlay: no headless OpenGL ES 2.0 context (EGL surfaceless)\n");
        return 1;
    }
    stateCacheInvalidate();
    int status = 0;
    for (int index = 0; index < kTruckModelCount; ++index) {
        std::vector<FrameImage> images;
        for (const DeviceProfile& device : {DeviceProfile::phoneHD(), DeviceProfile::tablet()})
            images.push_back(drawTruck(device, index));
        const FrameImage sheet = sideBySide(images);
        const std::string path = (output / truckFileName(index)).string();
        if (images[0].rgba.empty() || images[1].rgba.empty() ||
            !writePNGFile(path, sheet.width, sheet.height, sheet.rgba.data())) {
            std::fprintf(stderr, "truck_fixture_overlay: %s not written\n", path.c_str());
            status = 1;
        }
    }
    GameState::purgeSharedInstance();
    fs::remove_all(documents, error);
    return status;
}
