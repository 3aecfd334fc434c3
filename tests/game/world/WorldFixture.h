#pragma once
// Common ground for the game-world tests: recording analytics and ad networks
// installed, a phone on the newest system version, empty service settings, and no shared game state or
// game manager left over from another test (each test has its own documents
// folder). Everything is put back when the test ends.

#include <gtest/gtest.h>

#include <memory>

#include "game/save/GameState.h"
#include "game/services/GameManager.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/linux/services/RecordingAdNetwork.h"
#include "platform/linux/services/RecordingAnalytics.h"
#include "platform/linux/services/ServiceSettings.h"

class WorldFixture : public testing::Test {
protected:
    void SetUp() override {
        savedDevice_ = deviceProfile();
        setDeviceProfile(DeviceProfile::phone());
        setAnalyticsService(analytics);
        setAdNetwork(AdNetworkKind::General, generalAds);
        setAdNetwork(AdNetworkKind::ChineseLanguage, chineseAds);
        GameState::purgeSharedInstance();
        GameManager::purgeSharedGameManager();
    }

    void TearDown() override {
        GameManager::purgeSharedGameManager();
        GameState::purgeSharedInstance();
        setAdNetwork(AdNetworkKind::ChineseLanguage, nullptr);
        setAdNetwork(AdNetworkKind::General, nullptr);
        setAnalyticsService(nullptr);
        setServiceSettings({});
        setDeviceProfile(savedDevice_);
    }

    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<RecordingAdNetwork> generalAds = std::make_shared<RecordingAdNetwork>();
    std::shared_ptr<RecordingAdNetwork> chineseAds = std::make_shared<RecordingAdNetwork>();

private:
    DeviceProfile savedDevice_;
};
