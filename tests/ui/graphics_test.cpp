// What the interface draws: image fills, best-fit text, mesh effects, stacking and alpha.
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/shadow.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

#include "ui/ui_test_util.h"

#include <algorithm>
#include <cmath>

namespace {

using engine::Rect;
using engine::UIDrawItem;
using engine::UIVertex;
using engine::Vec2;
using ui_test::CanvasScene;

// Steps the world and inspects the draw list that results. The list belongs to the UI system and
// changes with the next step, so an item pointer should be looked up again after each Drawn().
class GraphicsTest : public ui_test::UiTest {
protected:
    const engine::UIDrawList& Drawn() {
        tw.Step();
        return engine::UISystem::Get()->drawList();
    }
    /// The draw item of an object, or null.
    const UIDrawItem* ItemOf(const std::string& path) {
        const engine::Object* o = tw.Find(path);
        for (const UIDrawItem& i : engine::UISystem::Get()->drawList().items)
            if (i.object.get() == o) return &i;
        return nullptr;
    }
    // Returns a copy, so the vertices of one frame can be compared with those of a later one.
    std::vector<UIVertex> VerticesOf(const UIDrawItem& item) {
        const auto& v = engine::UISystem::Get()->drawList().vertices;
        return {v.begin() + item.firstVertex, v.begin() + item.firstVertex + item.vertexCount};
    }
};

/// Area covered by a triangle list.
float Area(const std::vector<UIVertex>& v) {
    // Half the length of the cross product of two edges is a triangle's area. The absolute value
    // makes the winding irrelevant, and triangles that overlap are counted twice.
    float a = 0;
    // Writing the bound as i + 2 < size avoids subtracting from an unsigned size, which would wrap
    // round for an empty list.
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const Vec2 e1 = v[i + 1].position - v[i].position, e2 = v[i + 2].position - v[i].position;
        a += std::abs(e1.x * e2.y - e1.y * e2.x) * 0.5f;
    }
    return a;
}

// Turns the lowest and highest corners into x, y, width and height. An empty list would give a
// negative size, so callers check that there is an item first.
Rect Bounds(const std::vector<UIVertex>& v) {
    Vec2 lo(1e9f), hi(-1e9f);
    for (const UIVertex& x : v) {
        lo = glm::min(lo, x.position);
        hi = glm::max(hi, x.position);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// A 200 x 100 image with its lower-left corner at (100, 100).
const char* kBar = R"({"name": "Bar", "components": [{"type": "RectTransform",
    "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [200, 100],
    "anchoredPosition": [100, 100]}, {"type": "Image", "imageType": "Filled"}]})";

TEST_F(GraphicsTest, FillAmountsCutTheImage) {
    struct Case {
        engine::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Rect bounds;  // of the drawn part
        float areaFraction;
    };
    using FM = engine::FillMethod;
    // The image spans x 100 to 300 and y 100 to 200. A quarter from the right is 50 wide and
    // starts at 250. An eighth of a turn cuts from the centre to the lower-left corner, as if the
    // rect were square: half of the 100 x 50 quarter, with area 2500 = 0.125 x 20000, while the
    // bounds still cover that whole quarter.
    const Case cases[] = {
        {FM::Horizontal, 0, true, 0.25f, {100, 100, 50, 100}, 0.25f},
        {FM::Horizontal, 1, true, 0.25f, {250, 100, 50, 100}, 0.25f},
        {FM::Vertical, 0, true, 0.5f, {100, 100, 200, 50}, 0.5f},
        {FM::Vertical, 1, true, 0.5f, {100, 150, 200, 50}, 0.5f},
        // From the bottom centre clockwise a quarter turn covers the lower-left quarter.
        {FM::Radial360, 0, true, 0.25f, {100, 100, 100, 50}, 0.25f},
        {FM::Radial360, 0, false, 0.25f, {200, 100, 100, 50}, 0.25f},
        {FM::Radial360, 0, true, 0.125f, {100, 100, 100, 50}, 0.125f},
        {FM::Radial360, 2, true, 0.5f, {200, 100, 100, 100}, 0.5f},
        {FM::Radial360, 0, true, 0.75f, {100, 100, 200, 100}, 0.75f},
        {FM::Horizontal, 0, true, 7, {100, 100, 200, 100}, 1},  // clamped
    };
    LoadOrFail(CanvasScene(kBar));
    auto* image = tw.Get<engine::Image>("Canvas/Bar");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " origin "
                                        << c.origin << " amount " << c.amount);
        // The same image serves every row, so all four settings are written each time and nothing
        // carries over from the row before.
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->fillAmount = c.amount;
        Drawn();
        const UIDrawItem* item = ItemOf("Canvas/Bar");
        ASSERT_NE(item, nullptr);
        const auto v = VerticesOf(*item);
        ui_test::ExpectRect(Bounds(v), c.bounds);
        // Bounds alone cannot tell a three-quarter turn from a full image, since both reach all
        // four sides; the area can.
        EXPECT_NEAR(Area(v), c.areaFraction * 200 * 100, 1e-1);
        // The item's rect remains that of the whole widget, however much of the image is cut away.
        ui_test::ExpectRect(item->screenRect, {100, 100, 200, 100});
    }
    // Texture coordinates follow the cut: v = 0 is the sprite's top row.
    image->fillMethod = FM::Horizontal;
    image->fillOrigin = 0;
    image->fillAmount = 0.25f;
    Drawn();
    for (const UIVertex& v : VerticesOf(*ItemOf("Canvas/Bar"))) {
        // A quarter fill ends at x = 150, where u is 50 / 200 = 0.25: the sprite is cut, not
        // squeezed into the smaller part.
        EXPECT_NEAR(v.uv.x, (v.position.x - 100) / 200, 1e-5);
        EXPECT_NEAR(v.uv.y, 1 - (v.position.y - 100) / 100, 1e-5);
    }
    // Nothing left to draw: no item.
    for (float empty : {0.0f, -1.0f, std::nanf("")}) {
        image->fillAmount = empty;
        Drawn();
        EXPECT_EQ(ItemOf("Canvas/Bar"), nullptr) << empty;
    }
}

TEST_F(GraphicsTest, BestFitReportsTheSizeItChose) {
    // The built-in shaper gives each character half the size in width and the size in
    // height, so ten characters fit 200 x 40 up to size 40.
    LoadOrFail(CanvasScene(R"({"name": "Label", "components": [{"type": "RectTransform",
        "sizeDelta": [200, 40]}, {"type": "Text", "text": "ABCDEFGHIJ", "fontSize": 25}]})"));
    auto* text = tw.Get<engine::Text>("Canvas/Label");
    struct Case {
        bool bestFit;
        int min, max;
        engine::HorizontalWrapMode wrap;
        int want;
    };
    using W = engine::HorizontalWrapMode;
    // At size 40 the ten characters are 10 x 20 = 200 wide and 40 high, an exact fit; at 41 they
    // would be 205 wide and 41 high. With Overflow the width no longer limits, but the height
    // still stops the text at 40.
    const Case cases[] = {
        {false, 10, 60, W::Wrap, 25},  // off: the authored size
        {true, 10, 60, W::Wrap, 40},   // largest that fits
        {true, 10, 30, W::Wrap, 30},   // capped by the maximum
        {true, 50, 60, W::Wrap, 50},   // none fits: the minimum
        {true, 60, 10, W::Wrap, 60},   // a maximum below the minimum gives the minimum
        {true, 10, 60, W::Overflow, 40},
    };
    for (const Case& c : cases) {
        text->resizeTextForBestFit = c.bestFit;
        text->resizeTextMinSize = c.min;
        text->resizeTextMaxSize = c.max;
        text->horizontalOverflow = c.wrap;
        // Asked before the frame is drawn, so the size must follow the new settings at once. The
        // draw item must then carry the same number.
        EXPECT_EQ(text->fontSizeUsedForBestFit(), c.want) << c.min << ".." << c.max;
        Drawn();
        EXPECT_EQ(ItemOf("Canvas/Label")->fontSize, c.want);
    }
    // A wider rect lets the text grow to the height limit.
    tw.Get<engine::RectTransform>("Canvas/Label")->sizeDelta = {600, 55};
    text->resizeTextMinSize = 10;
    text->resizeTextMaxSize = 60;
    EXPECT_EQ(text->fontSizeUsedForBestFit(), 55);
}

TEST_F(GraphicsTest, EffectsRewriteTheTextStream) {
    LoadOrFail(CanvasScene(R"({"name": "Label", "components": [{"type": "RectTransform",
        "sizeDelta": [200, 40]}, {"type": "Text", "text": "AB", "fontSize": 20,
        "color": [1, 1, 1, 0.5]}, {"type": "Outline", "effectColor": [1, 0, 0, 1],
        "effectDistance": [2, 3], "useGraphicAlpha": false}]})"));
    auto* outline = tw.Get<engine::Outline>("Canvas/Label");
    // The stream is first recorded with the outline off, to have the bare glyphs to compare
    // against.
    outline->SetEnabled(false);
    Drawn();
    const auto plain = VerticesOf(*ItemOf("Canvas/Label"));
    ASSERT_EQ(plain.size(), 12u);  // two glyphs, two triangles each

    outline->SetEnabled(true);
    Drawn();
    const auto out = VerticesOf(*ItemOf("Canvas/Label"));
    // Four shifted copies and the original make 5 x 12 = 60 vertices.
    ASSERT_EQ(out.size(), 60u);
    const Vec2 offsets[4] = {{2, 3}, {2, -3}, {-2, 3}, {-2, -3}};
    // Block k holds one whole copy of the text. Blocks 0 to 3 are the corner offsets in the order
    // above, and block 4 is the text itself, which ends up on top by being drawn last.
    for (size_t k = 0; k < 5; ++k) {
        for (size_t i = 0; i < 12; ++i) {
            const UIVertex& v = out[k * 12 + i];
            const Vec2 want = plain[i].position + (k < 4 ? offsets[k] : Vec2(0));
            EXPECT_NEAR(v.position.x, want.x, 1e-4) << k;
            EXPECT_NEAR(v.position.y, want.y, 1e-4) << k;
            // Outline copies first, in the effect colour; the glyphs last, unchanged.
            const engine::Color32 c = k < 4 ? engine::Color32{255, 0, 0, 255} : plain[i].color;
            // The glyphs are half transparent, yet the copies have alpha 255, because
            // useGraphicAlpha is off.
            EXPECT_EQ(v.color, c) << k;
        }
    }

    // A shadow after it doubles the stream; with graphic alpha its alpha is multiplied.
    tw.Find("Canvas/Label")->AddComponent<engine::Shadow>()->effectDistance = {1000, -1000};
    Drawn();
    const auto both = VerticesOf(*ItemOf("Canvas/Label"));
    // The shadow works on the outline's result, not on the bare glyphs, so 60 vertices become 120.
    // Its copies fill the first half.
    ASSERT_EQ(both.size(), 120u);
    // The distance asked for was 1000 on each axis, and 600 is the most that is applied.
    EXPECT_NEAR(both[0].position.x, out[0].position.x + 600, 1e-3);  // clamped distance
    EXPECT_NEAR(both[0].position.y, out[0].position.y - 600, 1e-3);
    EXPECT_EQ(both[0].color.a, 128 * 255 / 255);   // shadow 0.5 x outline's opaque
    // Index 48 is the shadow of the first glyph vertex, after the 4 x 12 outline copies. Both
    // alphas are 128, and 128 x 128 / 255 gives 64 in whole numbers.
    EXPECT_EQ(both[48].color.a, 128 * 128 / 255);  // shadow 0.5 x the glyph's 0.5
    // The second half is the incoming stream unchanged, so vertex 60 + 59 equals the last outlined
    // one.
    EXPECT_EQ(both[119].color, out[59].color);
}

TEST_F(GraphicsTest, DrawOrderFollowsCanvasesAndHierarchy) {
    LoadOrFail(R"({"name": "UI", "objects": [
      {"name": "Top", "components": [{"type": "Canvas", "sortingOrder": 5}],
       "children": [{"name": "A", "components": [{"type": "Image"}]}]},
      {"name": "Low", "components": [{"type": "Canvas"}], "children": [
        {"name": "B", "components": [{"type": "Image"}], "children": [
          {"name": "C", "components": [{"type": "Image"}]}]},
        {"name": "D", "components": [{"type": "Image"}]},
        {"name": "Hidden", "active": false, "components": [{"type": "Image"}]},
        {"name": "Clear", "components": [{"type": "Image", "color": [1, 1, 1, 0]}]},
        {"name": "Off", "components": [{"type": "Canvas", "enabled": false}],
         "children": [{"name": "E", "components": [{"type": "Image"}]}]},
        {"name": "Faded", "components": [{"type": "CanvasGroup", "alpha": 0.5}],
         "children": [{"name": "F", "components": [{"type": "Image"}]}]}]},
      {"name": "Back", "components": [{"type": "Canvas", "renderMode": "ScreenSpaceCamera",
        "sortingOrder": 99}], "children": [{"name": "G", "components": [{"type": "Image"}]}]}
    ]})");
    const auto& list = Drawn();
    std::vector<std::string> names;
    for (const UIDrawItem& i : list.items) names.push_back(i.object->name());
    // The camera canvas comes first in spite of its order of 99, because the render mode is
    // weighed before sortingOrder. Then follow Low at 0 and Top at 5. Inside a canvas a parent
    // comes before its children and these before the next sibling: B, C, D. The inactive, the
    // fully transparent and the disabled-canvas images are left out.
    EXPECT_EQ(names, (std::vector<std::string>{"G", "B", "C", "D", "F", "A"}));
    const UIDrawItem* f = ItemOf("Low/Faded/F");
    EXPECT_FLOAT_EQ(f->color.a, 0.5f);
    // The group's alpha of 0.5 reaches the vertices as well, where 127.5 is rounded up to 128.
    EXPECT_EQ(VerticesOf(*f)[0].color.a, 128);
    EXPECT_EQ(ItemOf("Back/G")->renderMode, engine::CanvasRenderMode::ScreenSpaceCamera);
    // Without a RectTransform a widget fills its parent.
    ui_test::ExpectRect(ItemOf("Top/A")->screenRect, {0, 0, 720, 1280});
    EXPECT_EQ(list.screenSize, Vec2(720, 1280));
}

}  // namespace
