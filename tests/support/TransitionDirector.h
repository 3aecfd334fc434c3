#pragma once
// A headless director for transition tests: a fresh director with a window of
// the test's size, an outgoing scene running, an incoming scene ready, and
// frames that come from display refreshes a fixed interval apart. Scenes log
// when they are drawn.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/CCTransitionScene.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCScene.h"
#include "platform/linux/shell/DisplayLink.h"
#include "tests/support/HeadlessGL.h"

class DrawLoggingScene : public CCScene {
public:
    static Ref<DrawLoggingScene> make(const std::string& name, std::vector<std::string>* log) {
        Ref<DrawLoggingScene> scene = newObject<DrawLoggingScene>();
        scene->name = name;
        scene->log = log;
        return scene;
    }
    void draw() override {
        log->push_back(name);
        CCScene::draw();
    }

    std::string name;
    std::vector<std::string>* log = nullptr;
};

class TransitionDirectorTest : public HeadlessGLTest {
protected:
    static constexpr double kFrame = 0.125;

    void SetUp() override { HeadlessGLTest::SetUp(); }
    void TearDown() override {
        if (!director) return;
        director->end();
        outgoing->cleanup();
        incoming->cleanup();
        CCDirector::purgeSharedDirector();
    }

    // The director with a window of the given size in points, running the outgoing scene.
    void startDirector(CGSize window) {
        CCDirector::purgeSharedDirector();
        director = CCDirector::sharedDirector();
        director->reshapeProjection(window);
        outgoing = DrawLoggingScene::make("out", &draws);
        incoming = DrawLoggingScene::make("in", &draws);
        director->runWithScene(outgoing);
        director->startAnimation();
        frame(0);
    }

    // Replaces the running scene by the transition and runs the switch frame
    // and the frame of the transition's first step (its time 0).
    void begin(CCTransitionScene* transition) {
        director->replaceScene(transition);
        frame();
        frame();
    }
    void frame(double dt = kFrame) {
        now += dt;
        RunLoop::current().displayRefresh(now);
    }
    // Frames until the transition's actions have run the given time.
    void advance(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) frame();
    }
    // Frames until the director runs the incoming scene (at most 64); answers how many.
    int framesToHandOver() {
        int frames = 0;
        while (director->runningScene() != incoming.get() && frames < 64) {
            frame();
            ++frames;
        }
        return frames;
    }

    double now = 100;
    CCDirector* director = nullptr;
    Ref<DrawLoggingScene> outgoing, incoming;
    std::vector<std::string> draws;
};
