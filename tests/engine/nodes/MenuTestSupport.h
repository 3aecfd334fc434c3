#pragma once
// Shared by the menu tests: a fresh director with a 480 x 320 window and a 2D
// projection, a finger that sends one touch through the director's touch
// dispatcher at GL points, a stand-in label node, items that log their
// activations, and a headless GL suite for the items that make textures.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/CCActionManager.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCNodeRGBA.h"
#include "engine/core/CCTouchDispatcher.h"
#include "engine/core/MatrixStack.h"
#include "engine/nodes/CCMenuItem.h"
#include "engine/render/CCLabelProtocol.h"
#include "engine/render/CCTextureCache.h"
#include "platform/foundation/Ref.h"
#include "platform/linux/ui/Touch.h"
#include "tests/support/HeadlessGL.h"

inline constexpr CGSize kMenuTestWindow{480, 320};

// Each test gets a new shared director; the matrices its projection loads are
// put back afterwards.
class DirectorTest : public testing::Test {
protected:
    void SetUp() override {
        matrixStacksLazyInit();
        forBothMatrixStacks(matrixStackPushCurrent);
        CCDirector::purgeSharedDirector();
        director = CCDirector::sharedDirector();
        director->reshapeProjection(kMenuTestWindow);
        director->setProjection(kCCDirectorProjection2D);
    }
    void TearDown() override {
        CCDirector::purgeSharedDirector();
        forBothMatrixStacks(matrixStackPopCurrent);
    }

    CCTouchDispatcher* dispatcher() const { return director->touchDispatcher(); }
    // Runs the actions for dt seconds.
    void stepActions(ccTime dt) const { director->actionManager()->update(dt); }

    CCDirector* director = nullptr;

private:
    template <class F>
    static void forBothMatrixStacks(F f) {
        for (uint32_t mode : {KM_GL_PROJECTION, KM_GL_MODELVIEW}) {
            matrixStackSelectMode(mode);
            f();
        }
    }
};

// One touch, placed in GL points (origin at the bottom left), sent through a
// dispatcher as it begins, moves, ends or is cancelled.
class Finger {
public:
    Finger(CCTouchDispatcher* dispatcher, CGPoint at) : dispatcher_(dispatcher), touch_(Touch::touchAt(inView(at), 0)) {
        send(&CCTouchDispatcher::touchesBegan);
    }
    void moveTo(CGPoint at) {
        touch_->update(TouchPhase::Moved, inView(at), 0);
        send(&CCTouchDispatcher::touchesMoved);
    }
    void lift() {
        touch_->update(TouchPhase::Ended, touch_->locationInView(), 0);
        send(&CCTouchDispatcher::touchesEnded);
    }
    void cancel() {
        touch_->update(TouchPhase::Cancelled, touch_->locationInView(), 0);
        send(&CCTouchDispatcher::touchesCancelled);
    }
    Touch* touch() const { return touch_; }

private:
    static CGPoint inView(CGPoint gl) { return {gl.x, kMenuTestWindow.height - gl.y}; }
    void send(void (CCTouchDispatcher::*phase)(const TouchSet&, const TouchEvent*)) {
        const TouchSet touches(touch_);
        const TouchEvent event(0, touches);
        (dispatcher_->*phase)(touches, &event);
    }

    CCTouchDispatcher* dispatcher_;
    Ref<Touch> touch_;
};

// A label whose size follows its text: 10 points a character, 20 high.
class StandInLabel : public CCNodeRGBA, public CCLabelProtocol {
public:
    static StandInLabel* labelWithString(const std::string& text) {
        StandInLabel* label = createAutoreleased<StandInLabel>();
        label->setString(text);
        return label;
    }
    void setString(const std::string& text) override {
        text_ = text;
        setContentSize({10.0 * static_cast<double>(text.size()), 20});
    }
    std::string string() const override { return text_; }

private:
    std::string text_;
};

// A block that appends the name to the log.
inline CCMenuItemBlock logging(std::vector<std::string>* log, std::string name) {
    return [log, name = std::move(name)](CCMenuItem*) { log->push_back(name); };
}

// A plain item of the given size that logs its activations under its name.
inline CCMenuItem* loggingItem(std::vector<std::string>* log, std::string name, CGSize size = {100, 40}) {
    CCMenuItem* item = CCMenuItem::itemWithBlock(logging(log, std::move(name)));
    item->setContentSize(size);
    return item;
}

// A headless GL context for the items that make sprites and text textures;
// the textures go with the suite's context.
using MenuGLTest = HeadlessGLTest;
