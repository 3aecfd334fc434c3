/*
 * Builds the developers' test scene and the DirectorApp subclass that shows it. prepareDirector
 * turns on the statistics display before the view is set. didLaunch preloads the button sound and
 * starts the music with its feeder. firstScene uses an injected SceneMaker when one was given, and
 * otherwise testScene. Only play.png must be in the bundle for main to start it.
 */
#include "app/TestSceneApp.h"

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/core/CCDrawNode.h"
#include "engine/core/CCDrawingPrimitives.h"
#include "engine/core/CCLayerColor.h"
#include "engine/core/CCLayerGradient.h"
#include "engine/core/CCScene.h"
#include "engine/nodes/CCMenu.h"
#include "engine/nodes/CCMenuItemImage.h"
#include "engine/nodes/CCParticleExamples.h"
#include "engine/render/CCDirectorStatsDisplay.h"

namespace {

const char* const kButtonImage = "play.png";
const char* const kButtonSound = "star.mp3";
const char* const kMusic = "menubgaudio.mp3";

// A zig-zag outline drawn with the drawing primitives every frame.
class OutlineNode : public CCNode {
public:
    static OutlineNode* node() { return createAutoreleased<OutlineNode>(); }
    void draw() override {
        // The five points zig-zag between the bottom and top edges of the content size; for 440 by
        // 53.3 points they fall at x 0, 110, 220, 330 and 440.
        const CGSize size = contentSize();
        const CGPoint points[] = {{0, 0}, {size.width / 4, size.height}, {size.width / 2, 0},
                                  {size.width * 3 / 4, size.height}, {size.width, 0}};
        setDrawColor(1, 1, 1, 1);
        drawPolygonOutline(points, 5, false);
    }
};

// A gradient from the palette's dusk blue to sand, a square in the middle,
// primitives (an outline, a segment and a dot), a sun of particles and a menu.
CCScene* testScene(CGSize window) {
    CCScene* scene = CCScene::node();
    scene->addChild(CCLayerGradient::layerWithColor({38, 52, 84, 255}, {222, 184, 120, 255}));
    // Each side is a third of the window height, and the square is centred: a 480 by 320 window
    // gets a square of about 106.7 points at (186.7, 106.7).
    float side = static_cast<float>(window.height / 3);
    CCLayerColor* square = CCLayerColor::layerWithColor({200, 72, 48, 255}, side, side);
    square->setPosition({(window.width - side) / 2, (window.height - side) / 2});
    scene->addChild(square);

    OutlineNode* outline = OutlineNode::node();
    outline->setContentSize({window.width - 40, window.height / 6});
    outline->setPosition({20, 20});
    scene->addChild(outline);

    CCDrawNode* shapes = CCDrawNode::node();
    shapes->drawSegmentFrom({40, window.height - 40}, {window.width - 40, window.height - 40}, 4, {1, 0.76f, 0, 1});
    shapes->drawDot({window.width / 2, window.height - 40}, 12, {0.23f, 0.53f, 1, 1});
    scene->addChild(shapes);

    // A menu button that bursts a fireworks emitter with a sparkle each time it is pressed.
    CCParticleSystem* sun = CCParticleSun::node();
    sun->setPosition({window.width - 60, window.height / 2});
    scene->addChild(sun);
    // The same image serves as the normal and the selected state. Each press plays the preloaded
    // sound and adds a fresh half-second burst that removes itself when it finishes, so presses do
    // not pile up nodes.
    CCMenuItemImage* play = CCMenuItemImage::itemWithNormalImage(kButtonImage, kButtonImage, [scene, window](CCMenuItem*) {
        SimpleAudioEngine::sharedEngine()->playEffect(kButtonSound);
        CCParticleSystem* burst = CCParticleFireworks::node();
        burst->setPosition({window.width / 2, window.height / 2});
        burst->setDuration(0.5);
        burst->setAutoRemoveOnFinish(true);
        scene->addChild(burst);
    });
    CCMenu* menu = CCMenu::menuWithItems({play});
    menu->setPosition({window.width / 2, window.height / 4});
    scene->addChild(menu);
    return scene;
}

}  // namespace

void TestSceneApp::prepareDirector(CCDirector* director) {
    installDirectorStatsDisplay();
    director->setDisplayStats(true);
}

void TestSceneApp::didLaunch() {
    SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine();
    audio->preloadEffect(kButtonSound);
    audio->playBackgroundMusic(kMusic);
    musicFeeder().start();
}

std::vector<std::string> TestSceneApp::requiredBundleFiles() { return {kButtonImage}; }

// A test can pass its own SceneMaker to get its scene in the same launched director; without one
// the built-in scene is made.
CCScene* TestSceneApp::firstScene(CGSize window) { return makeScene_ ? makeScene_(window) : testScene(window); }
