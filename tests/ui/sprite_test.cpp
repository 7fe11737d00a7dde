// Sprites drawn on the CPU: round shapes with gradients and icons, PNG files from the
// resources folder, the errors of broken ones, and sliced images.
#include "engine/ui/sprite.h"

#include "engine/render/png_writer.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite_raster.h"

#include "ui/ui_test_util.h"

#include <array>
#include <cmath>
#include <set>
#include <string>

namespace {

using testing_support::TempDir;
using testing_support::TestWorld;
using testing_support::WriteFile;

/// RGBA of pixel (x, y), rows from the top.
std::array<int, 4> At(const engine::SpritePixels& p, int x, int y) {
    // Pixels lie row by row, four bytes each: (2, 2) in a picture 128 wide starts at byte 4 * (2 *
    // 128 + 2) = 1032. The casts come before the multiplication so that it is not done in int.
    // Nothing checks the range, so x and y must lie inside the picture.
    const size_t i = 4 * (static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x));
    return {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2], p.rgba[i + 3]};
}

TEST(SpriteTest, TheCoinIsARoundShadedPictureWithItsSign) {
    TestWorld w;
    const engine::Sprite* coin = engine::FindSprite("Sprites/Coin");
    ASSERT_NE(coin, nullptr);
    const engine::SpritePixels& p = coin->pixels();
    ASSERT_EQ(p.width, 128);
    EXPECT_EQ(At(p, 2, 2)[3], 0);      // corners stay clear: it is round
    EXPECT_EQ(At(p, 125, 2)[3], 0);
    EXPECT_EQ(At(p, 64, 20)[3], 255);  // inside the disc
    // Counts distinct RGBA values. A flat disc with a flat sign would give only a few, so more
    // than 50 shows that the shading is there.
    std::set<std::array<int, 4>> colours;
    // The box tested below spans x 41 to 87 and y 31 to 97, 47 * 67 = 3149 pixels, of which more
    // than 200 must be opaque and dark. Each true condition adds one.
    int dark = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const auto c = At(p, x, y);
            colours.insert(c);
            // The sign's dark gold inside the bright face.
            dark += x > 40 && x < 88 && y > 30 && y < 98 && c[3] == 255 && c[0] < 200 && c[2] < 60;
        }
    EXPECT_GT(colours.size(), 50u);
    EXPECT_GT(dark, 200);
    EXPECT_FALSE(w.LogContains("sprite"));
}

TEST(SpriteTest, EveryShippedSpriteDrawsWithoutErrors) {
    TestWorld w;
    for (const char* name : {"Coin", "JoystickBase", "JoystickHandle", "ButtonGreen", "Panel",
                             "IconCollect", "IconOil", "IconMagnet", "IconSaw", "StationSell",
                             "Stage0", "IconNoConnection"}) {
        const engine::Sprite* s = engine::FindSprite(std::string("Sprites/") + name);
        ASSERT_NE(s, nullptr) << name;
        std::string error;
        // Draw is called directly because it hands the error text back to the caller, where it can
        // be compared per sprite.
        const engine::SpritePixels p = s->Draw(error);
        EXPECT_EQ(error, "") << name;
        int opaque = 0;
        // Starts at byte 3 and moves by 4, so it reads only alpha. A picture that came out blank
        // without an error fails the next check: at 128 x 128 more than 819 pixels must be
        // covered.
        for (size_t i = 3; i < p.rgba.size(); i += 4) opaque += p.rgba[i] > 128;
        EXPECT_GT(opaque, p.width * p.height / 20) << name;
    }
}

TEST(SpriteTest, PngFilesAndTheErrorsOfBrokenSprites) {
    TempDir dir;
    const std::string res = dir.str() + "/resources";
    // Three by two pixels of four bytes, all zero. The loop sets only red and alpha, so each pixel
    // becomes (200, 0, 0, 255), the value read back at (1, 1) below.
    std::vector<uint8_t> rgba(4 * 3 * 2, 0);
    for (int i = 0; i < 6; ++i) {
        rgba[4 * static_cast<size_t>(i)] = 200;
        rgba[4 * static_cast<size_t>(i) + 3] = 255;
    }
    WriteFile(res + "/Sprites/placeholder.txt", "");
    ASSERT_TRUE(engine::SavePng(res + "/Sprites/Red.png", 3, 2, rgba));
    const struct {
        const char* json;
        const char* error;  // empty: draws
        int width;
    } cases[] = {
        {R"({"file": "Sprites/Red.png"})", "", 3},
        {R"({"file": "../outside.png"})", "inside the resources folder", 128},
        {R"({"file": "Sprites/Missing.png"})", "cannot open", 128},
        {R"({"file": "Sprites/Red.jpg"})", "expected a .png file", 128},
        {R"({"icon": "zz"})", "expected a code point in hex", 128},
        {R"({"icon": "e532", "iconFont": "regular"})", "has no glyph for e532", 128},
        {R"({"icon": "e532", "iconFont": "../x"})", "not a plain resource name", 128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Adding 1 to the pointer skips the case's opening brace, so its fields continue the
        // object begun here: {"asset": "Sprite", "file": "Sprites/Red.png"}. Every case overwrites
        // the same Case.json, so the file must be written before its world is made.
        WriteFile(res + "/Sprites/Case.json",
                  std::string(R"({"asset": "Sprite", )") + (c.json + 1));
        TestWorld w(dir.str());
        // Each case in its own world: the asset is read afresh.
        const engine::Sprite* s = engine::FindSprite("Sprites/Case");
        // A broken sprite is still found as an asset. Its error appears only when it is drawn.
        ASSERT_NE(s, nullptr);
        std::string error;
        const engine::SpritePixels p = s->Draw(error);
        if (*c.error == 0) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(At(p, 1, 1), (std::array<int, 4>{200, 0, 0, 255}));
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
        // A good file keeps its own width of 3, while every failing case still returns a picture,
        // 128 wide.
        EXPECT_EQ(p.width, c.width);
    }
}

TEST(SpriteTest, RoundedRectDistance) {
    using engine::sprite_raster::RoundedRectDistance;
    // The arguments are the point, the half extents and the corner radius. From the centre the
    // nearest edge is 5 away and inside counts as negative, giving -5. The point (12, 0) lies 2
    // beyond the right edge at 10.
    EXPECT_FLOAT_EQ(RoundedRectDistance({0, 0}, {10, 5}, 2), -5);
    EXPECT_FLOAT_EQ(RoundedRectDistance({12, 0}, {10, 5}, 2), 2);
    // At the corner the edge is the arc: sqrt(2) * 2 - 2 past the arc's centre diagonal.
    EXPECT_NEAR(RoundedRectDistance({10, 5}, {10, 5}, 2), 2 * std::sqrt(2.0f) - 2, 1e-5f);
}

class SlicedImageTest : public ui_test::UiTest {};

TEST_F(SlicedImageTest, CornersKeepTheirSizeAndTheMiddleStretches) {
    LoadOrFail(ui_test::CanvasScene(R"({"name": "B", "components": [
        {"type": "RectTransform", "sizeDelta": [400, 100]},
        {"type": "Image", "sprite": "Sprites/ButtonGreen", "imageType": "Sliced"}]})"));
    tw.Step();
    auto* img = tw.Get<engine::Image>("Canvas/B");
    engine::VertexStream v;
    img->PopulateMesh({-200, -50, 400, 100}, v);
    // Nine patches of two triangles each, six vertices per patch with no sharing.
    ASSERT_EQ(v.size(), 9u * 6u);
    // The lower-left corner quad: 48 canvas units (the sprite's border), uv 48/128 of the way.
    float maxX = -1e9f;
    // The first six vertices are the lower-left patch, so their largest x is where the corner ends
    // and the stretched part begins.
    for (int i = 0; i < 6; ++i) maxX = std::max(maxX, v[static_cast<size_t>(i)].position.x);
    EXPECT_FLOAT_EQ(maxX, -200 + 48);
    // A rect smaller than two borders shares it out.
    v.clear();
    // A multiplier of 2 halves the drawn border, 48 / 2 = 24. The stream was emptied first so that
    // vertices 0 to 5 belong to the new mesh.
    img->pixelsPerUnitMultiplier = 2;
    img->PopulateMesh({0, 0, 400, 100}, v);
    maxX = -1e9f;
    for (int i = 0; i < 6; ++i) maxX = std::max(maxX, v[static_cast<size_t>(i)].position.x);
    EXPECT_FLOAT_EQ(maxX, 24);
}

}  // namespace
