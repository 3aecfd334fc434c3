#pragma once
// A headless game for alert tests: a GL context, a phone's 480 x 320 window
// with a fresh director running an empty scene, the scripted services, and a
// finger that taps nodes where they are on the screen, through the director's
// touch dispatcher.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCScene.h"
#include "game/save/GameState.h"
#include "game/screens/kit/AlertView.h"
#include "game/services/GameManager.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/linux/shell/DisplayLink.h"
#include "tests/engine/nodes/MenuTestSupport.h"
#include "tests/game/screens/ScriptedServices.h"

class AlertSceneTest : public MenuGLTest {
protected:
    void SetUp() override {
        MenuGLTest::SetUp();
        if (IsSkipped()) return;
        savedDevice_ = deviceProfile();
        setDeviceProfile(DeviceProfile::phone());
        GameState::purgeSharedInstance();
        GameManager::purgeSharedGameManager();
        services = std::make_unique<ScriptedServices>();
        CCDirector::purgeSharedDirector();
        director = CCDirector::sharedDirector();
        director->reshapeProjection(kMenuTestWindow);
        director->setProjection(kCCDirectorProjection2D);
        scene = Ref<CCScene>(CCScene::node());
        director->runWithScene(scene);
        director->startAnimation();
        frame();
    }
    void TearDown() override {
        if (!director) return;
        services.reset();
        director->end();
        scene->cleanup();
        CCDirector::purgeSharedDirector();
        GameManager::purgeSharedGameManager();
        GameState::purgeSharedInstance();
        setDeviceProfile(savedDevice_);
    }

    void frame() {
        now_ += 1.0 / 60;
        RunLoop::current().displayRefresh(now_);
    }
    // A touch that begins and ends on the middle of the node.
    void tap(CCNode* node) {
        const CGSize size = node->contentSize();
        tapAt(node->convertToWorldSpace({size.width * 0.5, size.height * 0.5}));
    }
    void tapAt(CGPoint point) {
        Finger finger(director->touchDispatcher(), point);
        finger.lift();
    }
    std::vector<AlertView*> alertsShown() const {
        std::vector<AlertView*> alerts;
        if (scene->children())
            for (CCNode* child : scene->children()->objectsAs<CCNode>())
                if (auto* alert = dynamic_cast<AlertView*>(child)) alerts.push_back(alert);
        return alerts;
    }

    CCDirector* director = nullptr;
    Ref<CCScene> scene;
    std::unique_ptr<ScriptedServices> services;

private:
    DeviceProfile savedDevice_;
    double now_ = 100;
};
