// A sold piece's coin on screen: drawn by the render system into a hidden window, it moves
// towards the coin label from one frame to the next. Needs a display: run under xvfb-run.
#include "engine/core/object.h"
#include "engine/kits/scene_systems.h"
#include "engine/platform/window.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/render_system.h"
#include "engine/ui/camera_view.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/coin_flights.h"
#include "game/ui/feedback.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

constexpr int kSize = 256;

// A magenta coin icon in the top-left corner over black.
const char* kScene = R"({"objects": [
    {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera",
        "backgroundColor": [0, 0, 0, 1]}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
        {"name": "Coins", "components": [{"type": "RectTransform", "anchorMin": [0, 1],
            "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [40, 40],
            "anchoredPosition": [4, -4]}, {"type": "Image", "color": [1, 0, 1, 1]}]}]}]})";

class CoinFlightScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!engine::HasDisplay()) GTEST_SKIP() << "no display; run under xvfb-run";
        engine::WindowDesc desc;
        desc.width = desc.height = kSize;
        desc.hidden = true;
        desc.resizable = false;
        ASSERT_TRUE(window_.Open(desc));
        ASSERT_TRUE(renderer_.Init());
        w_ = std::make_unique<testing_support::TestWorld>();
        w_->world().input().screenSize = {kSize, kSize};
        engine::AddSceneSystems(w_->world());
        w_->world().AddSystem<engine::RenderSystem>(renderer_);
        ASSERT_TRUE(w_->Load(kScene)) << w_->log().front();
    }
    void TearDown() override {
        w_.reset();
        engine::CameraView::ClearMain();
        renderer_.Shutdown();
        window_.Close();
    }
    // Centre of the magenta pixels below the icon (image rows from the top), if any.
    std::optional<engine::Vec2> CoinOnScreen() {
        const std::vector<uint8_t> px = renderer_.ReadPixels();
        window_.Swap();
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = 50; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const uint8_t* p = &px[static_cast<size_t>((y * kSize + x) * 4)];
                if (p[0] > 200 && p[1] < 60 && p[2] > 200) {
                    sx += x;
                    sy += y;
                    ++n;
                }
            }
        if (n < 20) return std::nullopt;
        return engine::Vec2(static_cast<float>(sx / n), static_cast<float>(sy / n));
    }

    engine::Window window_;
    engine::Renderer renderer_;
    std::unique_ptr<testing_support::TestWorld> w_;
};

TEST_F(CoinFlightScreenshotTest, TheCoinMovesTowardsTheLabelBetweenFrames) {
    game::Feedback::SetEnabled(true);
    game::FeedbackPlayer* f = game::FeedbackPlayer::Get();
    ASSERT_NE(f, nullptr);
    f->coins()->target = w_->Get<engine::RectTransform>("Canvas/Coins");
    f->coins()->Launch({200, 40}, 10);  // low on the right
    w_->Step(1);
    const std::optional<engine::Vec2> first = CoinOnScreen();
    ASSERT_TRUE(first) << "the coin is drawn";
    w_->Step(8);
    const std::optional<engine::Vec2> later = CoinOnScreen();
    ASSERT_TRUE(later) << "still in the air";
    // Up the screen (smaller image rows) and to the left, towards the icon.
    EXPECT_LT(later->x, first->x - 10);
    EXPECT_LT(later->y, first->y - 10);
}

}  // namespace
