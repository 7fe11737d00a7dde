#pragma once
// Shared bits of the interface tests: a screen of known size, safe area and camera reset,
// and a scene with one canvas around given children.

#include "engine/ui/camera_view.h"
#include "engine/ui/rect.h"
#include "engine/ui/screen.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

#include <string>

namespace ui_test {

/// A scene {"objects": [Canvas with `canvasComponents` and `children`]}.
inline std::string CanvasScene(const std::string& children,
                               const std::string& canvasComponents = R"({"type": "Canvas"})") {
    return R"({"name": "UI", "objects": [{"name": "Canvas", "components": [)" + canvasComponents +
           R"(], "children": [)" + children + "]}]}";
}

/// A test world with a 720 x 1280 screen and no safe area or camera left from elsewhere.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::ResetSafeArea();
        engine::CameraView::ClearMain();
        engine::Screen::SetResolution(720, 1280);
    }
    void TearDown() override {
        engine::Screen::ResetSafeArea();
        engine::CameraView::ClearMain();
    }
    /// Loads the scene and fails the test with the log when it does not load.
    void LoadOrFail(const std::string& json) { ASSERT_TRUE(tw.Load(json)) << Log(); }
    std::string Log() const {
        std::string all;
        for (const auto& l : tw.log()) all += l + "\n";
        return all;
    }
    /// Presses and releases at a point, one frame each.
    void Tap(float x, float y) {
        tw.PointerDown(x, y);
        tw.Step();
        tw.PointerUp(x, y);
        tw.Step();
    }

    testing_support::TestWorld tw;
};

inline void ExpectRect(const engine::Rect& r, const engine::Rect& want, float eps = 1e-3f) {
    EXPECT_NEAR(r.x, want.x, eps);
    EXPECT_NEAR(r.y, want.y, eps);
    EXPECT_NEAR(r.width, want.width, eps);
    EXPECT_NEAR(r.height, want.height, eps);
}

}  // namespace ui_test
