// The level scene's top bar at three phone shapes: the coin and level labels stay apart and
// inside the safe area at the largest coin count, and the coin icon on screen is a shaded
// picture, not a flat square.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <set>
#include <string>
#include <sys/wait.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/platform/window.h"
#include "engine/ui/font_shaper.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/boat/ship_manager.h"
#include "game/framework/sa.h"
#include "game/level/global_settings.h"
#include "game/ui/animation_popup.h"
#include "game/ui/get_current_level.h"
#include "game/ui/hint_line.h"
#include "game/ui/pause_script.h"

#include "support/drawn_bounds.h"
#include "support/test_world.h"

namespace {

using engine::Rect;
using game::SA;
using testing_support::TempDir;
using testing_support::DrawnBounds;
using testing_support::TestWorld;

// Lays out the level scene at several screen shapes and compares the rectangles of drawn widgets,
// read from the UI draw list. LayOut measures the top bar and ShownBounds any chosen paths; both
// set global state (save data, settings, text shaper, screen size) before opening the scene and
// remove the shaper before returning. The coin test also runs the real program at the same size
// and reads the pixels under the measured icon. Rectangles have y growing upwards, while picture
// rows run down from the top.
struct Shape {
    int width, height;
};
// The first and last shapes are both 9:16 and differ only in scale; the middle one is taller for
// its width.
constexpr Shape kShapes[] = {{450, 800}, {450, 975}, {1080, 1920}};

bool Overlap(const Rect& a, const Rect& b) {
    // Strict comparisons: rectangles that only share an edge do not overlap. With x 0 and width 10
    // against x 10, the test 10 < 10 fails.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

struct TopBar {
    Rect coins, level, coinIcon;
};

/// Lays out the level scene at `shape` with a safe area leaving out the top `notch` pixels.
TopBar LayOut(Shape shape, int notch) {
    TopBar bar;
    SA::Hide::State().record = {};
    SA::Hide::State().record.coins = 2147483647;
    SA::Hide::State().record.level = 2147483646;
    TestWorld w;
    engine::SetTextShaper(std::make_unique<engine::FontShaper>(std::string(CS_ASSETS_DIR) + "/resources"));
    engine::Screen::SetResolution(shape.width, shape.height);
    engine::Screen::SetSafeArea({0, 0, static_cast<float>(shape.width),
                                 static_cast<float>(shape.height - notch)});
    SA::Hide::LoadSettings();
    EXPECT_TRUE(w.world().OpenSceneFile(std::string(CS_ASSETS_DIR) + "/scenes/level.json"));
    w.Step(3);
    engine::UISystem::Get()->RebuildDrawList();
    const game::GlobalSettings* g = game::GlobalSettings::scr.get();
    const auto levels = engine::FindObjectsOfType<game::GetCurrentLevel>();
    EXPECT_TRUE(g && g->money);
    EXPECT_FALSE(levels.empty());
    if (g && g->money) {
        bar.coins = DrawnBounds(&g->money->gameObject());
        EXPECT_EQ(g->money->text, "2147483647");
        for (const auto& child : g->money->gameObject().parentObject()->children())
            if (child->name() == "CoinIcon") bar.coinIcon = DrawnBounds(child.get());
    }
    for (auto* l : levels)
        if (l->textType == game::GetCurrentLevel::TextType::level && l->gameObject().activeInHierarchy())
            bar.level = DrawnBounds(&l->gameObject());
    engine::SetTextShaper(nullptr);
    engine::Screen::ResetSafeArea();
    return bar;
}

/// Drawn bounds of the objects at these paths under the level canvas, after showing them
/// all at once at `shape`.
std::vector<Rect> ShownBounds(Shape shape, const std::vector<std::string>& show,
                              const std::vector<std::string>& measure) {
    SA::Hide::State().record = {};
    TestWorld w;
    engine::SetTextShaper(std::make_unique<engine::FontShaper>(std::string(CS_ASSETS_DIR) + "/resources"));
    engine::Screen::SetResolution(shape.width, shape.height);
    SA::Hide::LoadSettings();
    EXPECT_TRUE(w.world().OpenSceneFile(std::string(CS_ASSETS_DIR) + "/scenes/level.json"));
    w.Step(3);
    for (const std::string& path : show) {
        engine::Object* o = w.Find("Canvas/" + path);
        EXPECT_NE(o, nullptr) << path;
        if (!o) continue;
        o->SetActive(true);
        // Hints pop in from nothing to 110 %: measured at the widest moment.
        if (o->GetComponent<game::AnimationPopup>()) o->transform().SetLocalScale({1.1f, 1.1f, 1});
    }
    for (game::HintLine* line : engine::FindObjectsOfType<game::HintLine>()) line->Refresh();
    engine::UISystem::Get()->RebuildDrawList();
    std::vector<Rect> out;
    for (const std::string& path : measure) {
        out.push_back(DrawnBounds(w.Find("Canvas/" + path)));
        EXPECT_GT(out.back().width, 0) << path << " is not drawn";
    }
    engine::SetTextShaper(nullptr);
    return out;
}

int RunGame(const std::string& args) {
    const std::string cmd = std::string(CS_GAME_EXE) + " " + args + " >/dev/null 2>&1";
    // The result is a wait status, not an exit code. A program ended by a signal gives -1, which
    // matches no expected code.
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(HudScreenshotTest, LabelsStayApartInsideTheSafeAreaAtEveryPhoneShape) {
    for (const Shape& s : kShapes) {
        // The integer division gives notches of 80, 97 and 192 pixels for the three shapes.
        for (int notch : {0, s.height / 10}) {
            SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + " notch " +
                         std::to_string(notch));
            const TopBar bar = LayOut(s, notch);
            // Checked first, since a label that was not drawn would pass the overlap checks
            // unnoticed.
            ASSERT_GT(bar.coins.width, 0);
            ASSERT_GT(bar.level.width, 0);
            EXPECT_FALSE(Overlap(bar.coins, bar.level));
            ASSERT_GT(bar.coinIcon.width, 0);
            EXPECT_FALSE(Overlap(bar.coinIcon, bar.coins));
            for (const Rect& r : {bar.coins, bar.level, bar.coinIcon}) {
                EXPECT_GE(r.x, 0);
                EXPECT_LE(r.x + r.width, static_cast<float>(s.width));
                // With y growing upwards this is the notch side: at height 800 and notch 80 no top
                // edge may pass 720.
                EXPECT_LE(r.y + r.height, static_cast<float>(s.height - notch));
            }
        }
    }
}

TEST(HudScreenshotTest, TheCoinIconIsAShadedRoundPicture) {
    if (!engine::HasDisplay()) GTEST_SKIP() << "no display";
    for (const Shape& s : kShapes) {
        const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
        SCOPED_TRACE(size);
        // The icon's rectangle comes from a layout in this process and is applied to a picture the
        // program draws at the same size and without a notch.
        const TopBar bar = LayOut(s, 0);
        TempDir dir;
        const std::string shot = (dir.path() / "hud.png").string();
        ASSERT_EQ(RunGame("--size " + size + " --frames 60 --data-dir " + dir.str() + " --screenshot " + shot), 0);
        int w = 0, h = 0, n = 0;
        // The last argument forces four channels whatever the file holds, so the pixel arithmetic
        // below can rely on four bytes each.
        unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 4);
        ASSERT_NE(px, nullptr);
        ASSERT_EQ(w, s.width);
        std::set<int> colours;
        int gold = 0, inside = 0;
        const Rect& c = bar.coinIcon;
        for (int y = static_cast<int>(c.y); y < static_cast<int>(c.y + c.height); ++y)
            for (int x = static_cast<int>(c.x); x < static_cast<int>(c.x + c.width); ++x) {
                // At height 800, y = 0 is row 799 and y = 799 is row 0.
                const int row = h - 1 - y;  // the PNG runs from the top
                if (row < 0 || row >= h || x < 0 || x >= w) continue;
                const unsigned char* p = px + 4 * (row * w + x);
                // Packs the three channels into one int, so the set counts distinct colours and
                // ignores alpha.
                colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
                ++inside;
                gold += p[0] > 200 && p[1] > 140 && p[2] < 110;
            }
        stbi_image_free(px);
        EXPECT_GT(colours.size(), 30u);       // gradient, rim and sign: not one flat colour
        EXPECT_GT(gold, inside / 3);          // mostly the coin's gold
        // A circle fills about 79 % of its square, so a round coin stays under this limit. For an
        // icon of 900 pixels, gold must lie between 301 and 809.
        EXPECT_LT(gold, inside * 9 / 10);     // and not a full square of it
    }
}

const std::vector<std::string> kHints = {"Tutorial/Canal",   "Tutorial/Collect",
                                         "Tutorial/Sell",    "Tutorial/Ship",
                                         "Tutorial/Upgrade", "Hud/FullText"};

TEST(HudScreenshotTest, HintsAndUpgradePanelsKeepClearOfTheShipButtons) {
    const std::string four = "Hud/ShipChanger/ShipChangeCanvas/Four";
    // Each hint in the line on its own (it holds one at a time) and each upgrade panel.
    std::vector<std::string> pieces = kHints;
    pieces.push_back("UpgradeCanvas");
    pieces.push_back("UpgradeCanvasPlastic");
    const std::vector<std::string> ship = {four + "/Collect", four + "/Magnet", four + "/Saw",
                                           four + "/OilPumper"};
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        for (const std::string& piece : pieces) {
            std::vector<std::string> measure = {piece};
            measure.insert(measure.end(), ship.begin(), ship.end());
            const std::vector<Rect> b = ShownBounds(s, {"Hud/ShipChanger", four, piece}, measure);
            ASSERT_EQ(b.size(), measure.size());
            for (size_t k = 1; k < b.size(); ++k)
                EXPECT_FALSE(Overlap(b[0], b[k])) << piece << " runs over " << measure[k];
        }
    }
}

// The hints share one line: the one shown last draws (on a tie the one listed last), each
// fits its line without wrapping at 450 x 800, and the pause panel draws over it.
TEST(HudScreenshotTest, HintsShowOneLineAtATimeUnderThePausePanel) {
    SA::Hide::State().record = {};
    TestWorld w;
    engine::SetTextShaper(std::make_unique<engine::FontShaper>(std::string(CS_ASSETS_DIR) + "/resources"));
    engine::Screen::SetResolution(450, 800);
    SA::Hide::State().settings = engine::ResourcesOf::Current().Load<game::SettingsData>("SettingsData");
    if (SA::State().settings) SA::Hide::State().textSettings = SA::State().settings->uiSettings.textStyles;
    ASSERT_TRUE(w.world().OpenSceneFile(std::string(CS_ASSETS_DIR) + "/scenes/level.json"));
    SA::SetIsGame(true);  // hints close themselves outside play
    w.Step(3);
    for (const std::string& h : kHints) {
        const auto* text = w.Get<engine::Text>("Canvas/" + h);
        const auto* rt = w.Get<engine::RectTransform>("Canvas/" + h);
        ASSERT_TRUE(text && rt) << h;
        const float used = static_cast<float>(text->fontSizeUsedForBestFit());
        EXPECT_LE(text->preferredSize().x * used / static_cast<float>(text->fontSize),
                  rt->rect().width)
            << h << " wraps";
    }
    // Which hint objects are drawn now.
    auto drawn = [&] {
        engine::UISystem::Get()->RebuildDrawList();
        std::vector<std::string> out;
        for (const std::string& h : kHints)
            if (DrawnBounds(w.Find("Canvas/" + h)).width > 0) out.push_back(h);
        return out;
    };
    // The full-load text follows the load on board.
    game::ShipManager& ships = *game::ShipManager::scr;
    auto set = [&](const std::vector<std::string>& paths, bool on) {
        for (const std::string& p : paths) {
            if (p == "Hud/FullText") ships.currentCollect = on ? INT32_MAX : 0;
            else w.Find("Canvas/" + p)->SetActive(on);
        }
        w.Step();
    };
    using Lines = std::vector<std::string>;
    set(kHints, true);  // the ship hint gives way to the others by itself
    EXPECT_EQ(drawn(), Lines{"Hud/FullText"});
    set({"Hud/FullText"}, false);
    EXPECT_EQ(drawn(), Lines{"Tutorial/Upgrade"});
    set({"Tutorial/Collect"}, false);
    set({"Tutorial/Collect"}, true);
    EXPECT_EQ(drawn(), Lines{"Tutorial/Collect"});
    set({"Tutorial/Collect", "Tutorial/Upgrade"}, false);
    EXPECT_EQ(drawn(), Lines{"Tutorial/Sell"});
    // Every hint that was passed over draws again once it is the only one.
    set({"Tutorial/Sell", "Tutorial/Canal"}, false);
    set({"Hud/FullText"}, true);
    EXPECT_EQ(drawn(), Lines{"Hud/FullText"});

    // The pause panel as the start-up object carries it.
    const engine::Template* pausePanel = engine::ResourcesOf::Current().LoadTemplate("UI/PausePanel");
    ASSERT_NE(pausePanel, nullptr);
    engine::Instantiate(*pausePanel, &engine::CreateObject("Startup")->transform());
    w.Step();
    game::PauseScript* pause = game::PauseScript::instance.get();
    ASSERT_TRUE(pause && pause->panel);
    pause->Pause();
    w.Step();
    ASSERT_TRUE(pause->panel->activeInHierarchy());
    EXPECT_EQ(drawn(), Lines{"Hud/FullText"});
    const engine::UIDrawList& list = engine::UISystem::Get()->drawList();
    const engine::Object* hint = w.Find("Canvas/Hud/FullText");
    size_t hintAt = 0, firstPause = list.items.size();
    for (size_t i = 0; i < list.items.size(); ++i) {
        const engine::Object* o = list.items[i].object.get();
        if (o == hint) hintAt = i;
        for (const engine::Object* up = o; up; up = up->parentObject())
            if (up == pause->panel.get()) firstPause = std::min(firstPause, i);
    }
    EXPECT_LT(firstPause, list.items.size()) << "the pause panel is not drawn";
    EXPECT_GT(firstPause, hintAt) << "a hint draws over the pause panel";
    engine::SetTextShaper(nullptr);
}

// Hints sit under the panels that open over play: the upgrade canvases cover them, and the
// settings and developer panels (reached from the pause menu) draw above everything in play.
TEST(HudScreenshotTest, HintsDrawUnderTheUpgradeSettingsAndDeveloperPanels) {
    SA::Hide::State().record = {};
    TestWorld w;
    engine::Screen::SetResolution(450, 800);
    EXPECT_TRUE(w.world().OpenSceneFile(std::string(CS_ASSETS_DIR) + "/scenes/level.json"));
    w.Step(3);
    const std::vector<std::string> order = {"Tutorial/Ship", "UpgradeCanvas", "SettingsPanel", "DevPanel"};
    for (const std::string& path : order) w.Find("Canvas/" + path)->SetActive(true);
    w.StepSeconds(0.5);  // backdrops fade in
    for (const std::string& path : order) w.Find("Canvas/" + path)->SetActive(true);
    engine::UISystem::Get()->RebuildDrawList();
    const engine::UIDrawList& list = engine::UISystem::Get()->drawList();
    // Where each one's own picture is drawn in the list.
    std::vector<size_t> at;
    for (const std::string& path : order) {
        const engine::Object* o = w.Find("Canvas/" + path);
        size_t found = list.items.size();
        for (size_t i = 0; i < list.items.size(); ++i)
            if (list.items[i].object.get() == o) found = i;
        EXPECT_LT(found, list.items.size()) << path << " is not drawn";
        at.push_back(found);
    }
    for (size_t i = 1; i < at.size(); ++i) EXPECT_LT(at[i - 1], at[i]) << order[i - 1] << " over " << order[i];
}

}  // namespace
