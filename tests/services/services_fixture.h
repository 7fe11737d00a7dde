#pragma once
// Shared by the panel, game manager and service tests: the analytics clients and the Android
// bridge replaced by recording backends, and the save folder in a temporary directory.

#include "engine/core/time.h"
#include "engine/platform/analytics_client.h"
#include "engine/platform/android_bridge.h"
#include "game/framework/sa.h"
#include "game/level/game_manager.h"
#include "game/services/ad_script.h"
#include "game/services/event_script.h"
#include "game/services/vibration.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace services_test {

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::SetPersistentDataPath(data.str());
        recorder = engine::AnalyticsRecorder::Install();
        bridge = engine::RecordingAndroidBridge::Install();
    }
    void TearDown() override {
        engine::SetAnalyticsClients(nullptr, nullptr);
        engine::AndroidBridge::Set(nullptr);
        engine::Application::SetPersistentDataPath("");
    }

    /// Log lines equal to `line`.
    static int CountLines(const testing_support::TestWorld& w, const std::string& line) {
        int n = 0;
        for (const std::string& l : w.log()) n += l == line ? 1 : 0;
        return n;
    }

    testing_support::TempDir data;
    std::shared_ptr<engine::AnalyticsRecorder> recorder;
    std::shared_ptr<engine::RecordingAndroidBridge> bridge;
};

}  // namespace services_test
