/*
 * Draws one level template as a top-down picture with a legend and writes it out as a PNG.
 * RunContentMap parses the command line and calls DrawLevelMap, which loads and surveys the
 * template, derives one scale from the bounds of the water and trash, and paints layer by layer.
 * Painter turns world metres into pixels through LevelMap, so the map's origin, scale, height and
 * canvas must be set before it draws. DrawLegend comes last and fills the strip on the right from
 * the same survey. Failures travel back as an empty optional with the reason in `error`.
 */
#include "app/content_map.h"

#include "app/level_survey.h"
#include "engine/core/content.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/render/png_writer.h"
#include "engine/ui/font.h"
#include "game/boat/character_move.h"
#include "game/boat/ship_kinds.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <vector>

namespace app {
namespace {

namespace fs = std::filesystem;
using engine::Object;
using engine::Vec2;
using engine::Vec3;
using Ships = game::ShipManager::Ships;

constexpr float kMargin = 12;       // metres of land shown round the water
// Only a target: the scale is clamped to 1.5 to 6 pixels per metre, so a 100 m side comes out at
// 600 pixels and an 800 m side at 1200.
constexpr float kLongSide = 1000;   // pixels the longer side of the map aims for
constexpr int kLegendWidth = 330;
// Floor for the canvas height, so that a short map still leaves the legend room. The rows below
// such a map keep the panel colour.
constexpr int kMinHeight = 640;

const Rgba kLand{111, 191, 74};
const Rgba kWater{33, 120, 194};
const Rgba kBank{205, 198, 184};
// The fourth value is alpha, so the ground shows through a prop.
const Rgba kProp{90, 96, 104, 200};
const Rgba kPanel{38, 50, 56};
const Rgba kInk{245, 245, 245};
const Rgba kDim{176, 190, 197};
const Rgba kBlack{0, 0, 0};
const Rgba kUpgrade{255, 213, 79};

/// One colour per kind of trash, in TrashKindId order.
constexpr std::array<Rgba, kTrashKindCount> kKindColour{{
    {236, 64, 122},  // plastic
    {255, 152, 0},   // metal
    {20, 18, 28},    // oil
    {141, 90, 43},   // logs
    {93, 64, 55},    // wrecks
}};

Rgba WithAlpha(Rgba c, std::uint8_t a) { return {c.r, c.g, c.b, a}; }

// Three ships borrow a trash colour by its index in kKindColour, so reordering TrashKindId means
// changing these numbers too. The oil pumper has a lighter grey in place of oil's near-black. A
// value outside the cases falls through to the dim colour.
Rgba ShipColour(Ships ship) {
    switch (ship) {
        case Ships::Collect: return kKindColour[0];
        case Ships::OilPumper: return {96, 96, 120};
        case Ships::Magnet: return kKindColour[1];
        case Ships::Saw: return kKindColour[3];
    }
    return kDim;
}

// Used for both the map and the legend, so the two agree. An unknown type still gets a mark, "?".
const char* StationLetter(const std::string& type) {
    if (type == "PlasticSell") return "P";
    if (type == "MetalSell") return "M";
    if (type == "OilSell") return "O";
    if (type == "LogSell") return "L";
    return "?";
}

// Goes from station type to trash kind to ship, so a station shares the colour of the ship that
// handles its trash. When two kinds name the same station the first in TrashKindId order decides;
// a type that no kind names comes out dim.
Rgba StationColour(const std::string& type) {
    for (int k = 0; k < kTrashKindCount; ++k)
        if (type == StationFor(static_cast<TrashKindId>(k))) return ShipColour(ShipFor(static_cast<TrashKindId>(k)));
    return kDim;
}

// Each share is rounded by itself, so a column need not add up to 100: three equal parts print as
// "33 %" each. A zero `whole` gives "0 %" instead of a division by zero.
std::string Percent(float part, float whole) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f %%", whole > 0 ? 100.0 * part / whole : 0.0);
    return buf;
}

// Drops the decimal when it would print as zero: 12.04 is within 0.05 of 12 and gives "12", while
// 12.3 gives "12.3".
std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, std::abs(v - std::round(v)) < 0.05f ? "%.0f" : "%.1f", v);
    return buf;
}

/// The template's "comment" and the Canal's "theme", as authored.
std::pair<std::string, std::string> Notes(const nlohmann::json& root) {
    // Either string stays empty when its key is absent or isn't text. Only direct children of the
    // root are searched, and if several Canals carry a theme the last one wins.
    std::string comment, theme;
    if (root.contains("comment") && root["comment"].is_string()) comment = root["comment"];
    if (!root.contains("children") || !root["children"].is_array()) return {comment, theme};
    for (const auto& child : root["children"]) {
        // The key and type tests must come before the lookup: operator[] on a const json value may
        // not be given a missing key.
        if (!child.is_object() || !child.contains("components") || !child["components"].is_array()) continue;
        for (const auto& c : child["components"])
            if (c.is_object() && c.value("type", "") == "Canal" && c.contains("theme") && c["theme"].is_string())
                theme = c["theme"];
    }
    return {comment, theme};
}

std::string ResourceName(const std::string& level) {
    // "13" becomes "Levels/Level 13"; a name with any other character passes unchanged. The empty
    // test is needed because all_of is true for an empty range.
    if (!level.empty() && std::all_of(level.begin(), level.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return "Levels/Level " + level;
    return level;
}

/// Where the boat starts: the CharacterMove of the level scene (build index 1).
std::optional<Vec3> BoatStart(const std::string& assetsDir, std::vector<std::unique_ptr<Object>>& roots) {
    nlohmann::json build, scene;
    std::string error;
    // At least two scenes are required because index 1 is read, and each test guards the one after
    // it. A failure here only leaves the start mark off the map, since DrawLevelMap treats the
    // start as optional.
    if (!engine::Content::ReadJsonFile((fs::path(assetsDir) / "build.json").string(), build, error) ||
        !build.contains("scenes") || !build["scenes"].is_array() || build["scenes"].size() < 2 ||
        !build["scenes"][1].is_string())
        return std::nullopt;
    const std::string file = (fs::path(assetsDir) / build["scenes"][1].get<std::string>()).string();
    engine::LoadContext ctx(file);
    if (!engine::Content::ReadJsonFile(file, scene, error) || !engine::Content::BuildScene(scene, ctx, roots))
        return std::nullopt;
    std::optional<Vec3> start;
    // A std::function because the lambda has to call itself. It goes depth first, parent before
    // children, and the test on `start` keeps the first CharacterMove found.
    const std::function<void(Object&)> find = [&](Object& o) {
        if (!start && o.GetComponent<game::CharacterMove>()) start = o.transform().position();
        for (auto& c : o.children()) find(*c);
    };
    for (auto& r : roots) find(*r);
    // The position is a copy; the scene's objects stay with the caller in `roots`.
    return start;
}

// Drawing helpers bound to one map. Both members are references, so the map and the font must
// outlive the painter, and later changes to the map's scale show up in each call.
struct Painter {
    LevelMap& map;
    const engine::Font& font;

    MapCanvas& c() { return map.canvas; }
    Vec2 P(Vec3 w) const { return map.Pixel(w); }
    Vec2 P(Vec2 xz) const { return map.Pixel({xz.x, 0, xz.y}); }
    // A length, not a point: it scales without the origin shift or the north flip that P applies.
    float M(float metres) const { return metres * map.pixelsPerMetre; }

    void Box(const game::CanalBox& b, Rgba colour) {
        const Vec2 a = P(b.from), z = P(b.to);
        c().FillRect(a.x, a.y, z.x, z.y, colour);
    }

    // Draws a box centred on the place and aligned to the world axes; extent.x runs east and
    // extent.y runs north. The label takes the rim's colour.
    void Footprint(const SurveyPlace& p, Rgba fill, Rgba rim, const char* label) {
        const Vec2 centre = P(p.position);
        const Vec2 half{M(p.extent.x) / 2, M(p.extent.y) / 2};
        c().FillRect(centre.x - half.x, centre.y - half.y, centre.x + half.x, centre.y + half.y, fill);
        c().StrokeRect(centre.x - half.x, centre.y - half.y, centre.x + half.x, centre.y + half.y, 2, rim);
        // The label follows the box height within 10 to 20 pixels: a half height of 10 gives 12,
        // and one of 25 would give 30 but is held at 20.
        const float size = std::clamp(half.y * 1.2f, 10.0f, 20.0f);
        const float w = font.MeasureText(label, size).x;
        c().Text(font, label, centre.x - w / 2, centre.y + size * 0.36f, size, rim);
    }

    void Piece(const SurveyPiece& p) {
        const Rgba colour = kKindColour[static_cast<size_t>(p.kind)];
        const Vec2 at = P(p.position);
        switch (p.kind) {
            case TrashKindId::Plastic:
                // The light disc is one pixel larger and drawn first, which leaves a rim. The 3
                // pixel floor keeps small pieces visible: at 1.5 pixels per metre, 1.3 m would be
                // only about 2.
                c().FillDisc(at, std::max(M(1.3f), 3.0f) + 1, kInk);
                c().FillDisc(at, std::max(M(1.3f), 3.0f), colour);
                break;
            case TrashKindId::Metal: {
                const float h = std::max(M(1.3f), 3.0f);
                c().FillRect(at.x - h - 1, at.y - h - 1, at.x + h + 1, at.y + h + 1, kBlack);
                c().FillRect(at.x - h, at.y - h, at.x + h, at.y + h, colour);
                break;
            }
            case TrashKindId::Oil:
                // A quarter of the two sides' sum is half their mean, the radius of a round slick:
                // 8 m by 6 m gives 3.5 m. There is no pixel floor here, so the size stays true to
                // scale.
                c().FillDisc(at, M((p.extent.x + p.extent.y) / 4), WithAlpha(colour, 215));
                break;
            case TrashKindId::Log: {
                // Half the log's length along its axis, with the whole length taken as at least 2
                // m so that a short log still reads as a bar.
                const Vec3 half = p.axis * (std::max(p.extent.x, 2.0f) / 2);
                const Vec2 a = P(p.position - half), b = P(p.position + half);
                c().FillBar(a, b, std::max(M(1.6f), 3.0f) + 2, kInk);
                c().FillBar(a, b, std::max(M(1.6f), 3.0f), colour);
                break;
            }
            case TrashKindId::Wreck: {
                // The axis is flattened to the ground and scaled back to length 1. An axis with no
                // ground part falls back to east, which avoids dividing by zero.
                const Vec2 half = Vec2(p.axis.x, p.axis.z);
                const float len = glm::length(half);
                const Vec2 across = len > 0 ? half / len : Vec2(1, 0);
                const Vec2 along{-across.y, across.x};
                // Half sizes in pixels. With axis (1, 0, 0), extent 4 by 10 and 5 pixels per
                // metre, e is (10, 25), ax is (10, 0) and az is (0, -25): a box 20 wide and 50
                // high. The y parts are negated because pixel rows grow southwards.
                const Vec2 e = p.extent * 0.5f * map.pixelsPerMetre;
                // Turned box: a hull lies along its local z.
                const Vec2 ax{across.x * e.x, -across.y * e.x}, az{along.x * e.y, -along.y * e.y};
                // Two triangles sharing the diagonal from -ax-az to +ax+az make up the turned box.
                c().FillTriangle(at - ax - az, at + ax - az, at + ax + az, colour);
                c().FillTriangle(at - ax - az, at + ax + az, at - ax + az, colour);
                c().FillDisc(at, std::max(M(1.2f), 3.0f), {229, 57, 53});
                break;
            }
        }
    }

    // An arrowhead pointing north whatever way the boat faces. The slightly larger black triangle
    // goes first to form the outline.
    void Start(Vec3 world) {
        const Vec2 at = P(world);
        const float s = std::max(M(3.5f), 9.0f);
        c().FillTriangle(at + Vec2(0, -s - 2), at + Vec2(s * 0.8f + 2, s + 1), at + Vec2(-s * 0.8f - 2, s + 1), kBlack);
        c().FillTriangle(at + Vec2(0, -s), at + Vec2(s * 0.8f, s), at + Vec2(-s * 0.8f, s), kInk);
    }

    void ScaleBar() {
        // Switching lengths at 4 pixels per metre keeps the bar readable over the whole scale
        // range: 20 m takes 80 to 120 pixels, 50 m takes 75 to just under 200.
        const float metres = map.pixelsPerMetre >= 4 ? 20.0f : 50.0f;
        const float x = 14, y = static_cast<float>(map.mapHeight) - 18;
        c().FillRect(x - 4, y - 20, x + M(metres) + 40, y + 8, WithAlpha(kPanel, 180));
        c().FillRect(x, y, x + M(metres), y + 4, kInk);
        c().Text(font, Number(metres) + " m", x + M(metres) + 4, y + 5, 12, kInk);
    }
};

/// The legend beside the map: what each mark is, the totals and the share of each ship.
void DrawLegend(LevelMap& map, const engine::Font& font, const LevelSurvey& s, const std::string& title,
                const std::pair<std::string, std::string>& notes) {
    MapCanvas& c = map.canvas;
    const float x0 = static_cast<float>(c.width() - kLegendWidth);
    c.FillRect(x0, 0, static_cast<float>(c.width()), static_cast<float>(c.height()), kPanel);
    const float x = x0 + 16, wrap = kLegendWidth - 32;
    // `y` is the running text line from here on. Each Text call returns where the next line goes,
    // so the calls must stay in reading order.
    float y = c.Text(font, title, x, 34, 24, kInk);
    if (!notes.first.empty()) y = c.Text(font, notes.first, x, y + 4, 12, kDim, wrap);
    y = c.Text(font, "theme: " + (notes.second.empty() ? std::string("none") : notes.second), x, y + 4, 12, kDim);

    // Captures `y` by reference and moves it on, so a swatch call also advances the legend by a
    // row. The box is drawn first, while `y` still belongs to this row.
    const auto swatch = [&](Rgba colour, const std::string& text) {
        c.FillRect(x, y - 11, x + 14, y + 3, colour);
        c.StrokeRect(x, y - 11, x + 14, y + 3, 1, kBlack);
        y = c.Text(font, text, x + 22, y, 13, kInk);
    };
    y = c.Text(font, "Trash", x, y + 10, 16, kInk);
    for (int k = 0; k < kTrashKindCount; ++k) {
        const auto kind = static_cast<TrashKindId>(k);
        const int n = s.Count(kind);
        if (n == 0) continue;
        std::string line = std::string(TrashKindName(kind)) + ": " + std::to_string(n);
        if (kind == TrashKindId::Oil) line += (n == 1 ? " slick, " : " slicks, ") + Number(s.Weight(kind)) + " units";
        if (kind == TrashKindId::Wreck) line += ", " + Number(s.Weight(kind)) + " units of wood";
        swatch(kKindColour[static_cast<size_t>(k)], line);
    }
    const float total = s.TotalWeight();
    y = c.Text(font, "total: " + Number(total) + " units", x, y + 2, 13, kInk);

    y = c.Text(font, "Share per ship", x, y + 10, 16, kInk);
    for (const game::ShipKind& kind : game::ShipKinds()) {
        // One ship can serve several kinds, so the weights of all kinds mapped to it are added up.
        // A ship with nothing to do in this level gets no row.
        float part = 0;
        for (int k = 0; k < kTrashKindCount; ++k)
            if (ShipFor(static_cast<TrashKindId>(k)) == kind.ship) part += s.Weight(static_cast<TrashKindId>(k));
        if (part <= 0) continue;
        // The bar starts 150 pixels in, clear of the label, and has 148 left for a full share: 30
        // of 120 units gives 37 pixels. Tiny shares are raised to 2 so they still show.
        const float bar = total > 0 ? (wrap - 150) * part / total : 0;
        c.FillRect(x + 150, y - 11, x + 150 + std::max(bar, 2.0f), y + 2, ShipColour(kind.ship));
        y = c.Text(font, std::string(kind.name) + " " + Percent(part, total), x, y, 13, kInk);
    }

    y = c.Text(font, "Places", x, y + 10, 16, kInk);
    for (const SurveyPlace& p : s.stations)
        swatch(WithAlpha(StationColour(p.type), 160), std::string(StationLetter(p.type)) + "  " + p.type);
    for (const SurveyPlace& p : s.changers) {
        const game::ShipKind* k = game::FindShipKind(p.ship);
        swatch(WithAlpha(ShipColour(p.ship), 160), std::string("changer to ") + (k ? k->name : "?"));
    }
    if (!s.upgradeZones.empty()) swatch(WithAlpha(kUpgrade, 160), "+  upgrade zone");
    swatch(kInk, "boat start (north is up)");
    if (!s.props.empty()) swatch(kProp, "props: " + std::to_string(s.props.size()));
}

}  // namespace

// Rows count down from the top, so north is flipped against the map's own height, not the canvas
// height, which may be larger. With worldMin (-20, -10), 5 pixels per metre and mapHeight 300, the
// point x 0, z 10 lands on (100, 200).
Vec2 LevelMap::Pixel(Vec3 world) const {
    return {(world.x - worldMin.x) * pixelsPerMetre,
            static_cast<float>(mapHeight) - (world.z - worldMin.y) * pixelsPerMetre};
}

// The object trees are declared after `world`, so they are destroyed before it; keep that order
// when moving declarations.
std::optional<LevelMap> DrawLevelMap(const std::string& assetsDir, const std::string& level, std::string& error) {
    engine::World world({assetsDir, 1});
    std::vector<std::unique_ptr<Object>> sceneRoots;
    const std::optional<Vec3> start = BoatStart(assetsDir, sceneRoots);
    const std::string name = ResourceName(level);
    const engine::Template* t = world.resources().LoadTemplate(name);
    if (!t) {
        error = "no level template \"" + name + "\" under " + assetsDir + "/resources";
        return std::nullopt;
    }
    engine::LoadContext ctx(t->file());
    std::unique_ptr<Object> root = engine::Content::BuildTemplate(*t, ctx);
    if (!root) {
        for (const std::string& e : ctx.errors()) error += e + "\n";
        return std::nullopt;
    }
    const LevelSurvey s = SurveyLevel(*root);
    // Checked before the bounds are taken: with nothing to grow them, they would keep their 1e9
    // start values and give a senseless size.
    if (s.water.empty()) {
        error = t->file() + ": no Canal with water to draw";
        return std::nullopt;
    }

    // Bounds: the water and everything placed, with a margin of land.
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    // Skips points that aren't finite, since a single infinite position would ruin the scale for
    // the entire map.
    const auto grow = [&](Vec2 p) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    };
    for (const game::CanalBox& b : s.water) {
        grow(b.from);
        grow(b.to);
    }
    for (const SurveyPiece& p : s.trash) grow({p.position.x, p.position.z});
    lo -= Vec2(kMargin);
    hi += Vec2(kMargin);
    // A side is cut at 4000 m, measured from `lo`, which limits the map part to 6000 pixels at the
    // smallest scale.
    const Vec2 size = glm::min(hi - lo, Vec2(4000));
    LevelMap map;
    map.worldMin = lo;
    // The longer side sets one scale for both axes. Water of 100 by 40 m is 124 by 64 m with its
    // margins; 1000 / 124 is held at 6, giving a map of 744 by 384 pixels on a canvas of 1074 by
    // 640.
    map.pixelsPerMetre = std::clamp(kLongSide / std::max(size.x, size.y), 1.5f, 6.0f);
    const int mapWidth = static_cast<int>(std::ceil(size.x * map.pixelsPerMetre));
    map.mapHeight = static_cast<int>(std::ceil(size.y * map.pixelsPerMetre));
    map.canvas = MapCanvas(mapWidth + kLegendWidth, std::max(map.mapHeight, kMinHeight), kPanel);

    engine::Font font;
    if (!font.Load(engine::kDejaVuSansPath, 32, &error)) return std::nullopt;
    Painter paint{map, font};
    // From here on later layers cover earlier ones: islands must follow the water they sit in, and
    // the banks follow both so that their lines stay visible.
    paint.c().FillRect(0, 0, static_cast<float>(mapWidth), static_cast<float>(map.mapHeight), kLand);
    for (const game::CanalBox& b : s.water) paint.Box(b, kWater);
    for (const game::CanalBox& b : s.islands) paint.Box(b, kLand);
    // Each loop is closed: the modulo joins the last point back to the first.
    for (const auto& loop : game::Canal::BankLoops(s.water, s.islands))
        for (size_t k = 0; k < loop.size(); ++k)
            paint.c().FillBar(paint.P(loop[k]), paint.P(loop[(k + 1) % loop.size()]), 3, kBank);
    for (const SurveyPlace& p : s.props) {
        const Vec2 at = paint.P(p.position);
        const Vec2 half{paint.M(p.extent.x) / 2, paint.M(p.extent.y) / 2};
        paint.c().FillRect(at.x - half.x, at.y - half.y, at.x + half.x, at.y + half.y, kProp);
    }
    for (const SurveyPlace& p : s.stations)
        paint.Footprint(p, WithAlpha(StationColour(p.type), 150), kInk, StationLetter(p.type));
    for (const SurveyPlace& p : s.upgradeZones) paint.Footprint(p, WithAlpha(kUpgrade, 150), kInk, "+");
    for (const SurveyPlace& p : s.changers) {
        const game::ShipKind* k = game::FindShipKind(p.ship);
        // The temporary string lives until the call ends, so Footprint may use the label but must
        // not keep the pointer.
        paint.Footprint(p, WithAlpha(ShipColour(p.ship), 150), kBlack, k ? std::string(k->name).substr(0, 1).c_str() : "?");
    }
    // Oil under the rest: other trash may float on a slick.
    for (const SurveyPiece& p : s.trash)
        if (p.kind == TrashKindId::Oil) paint.Piece(p);
    for (const SurveyPiece& p : s.trash)
        if (p.kind != TrashKindId::Oil) paint.Piece(p);
    if (start) paint.Start(*start);
    paint.ScaleBar();
    const std::string title = fs::path(t->file()).stem().string();
    DrawLegend(map, font, s, title, Notes(t->root()));
    return map;
}

int RunContentMap(int argc, char** argv, std::ostream& out, std::ostream& err) {
    const char* usage = "usage: canalsweep content map LEVEL --out FILE.png [--assets DIR]\n";
    // args[0] is the subcommand and args[1] the level, so the options can only follow the level.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2 || args[0] != "map") {
        err << usage;
        return 2;
    }
    std::string level = args[1], file, assets = CS_ASSETS_DIR;
    for (size_t i = 2; i < args.size(); ++i) {
        // An option given last, without its value, fails the size test and is reported as
        // unexpected. A repeated option overrides the earlier one.
        if (args[i] == "--out" && i + 1 < args.size()) {
            file = args[++i];
        } else if (args[i] == "--assets" && i + 1 < args.size()) {
            assets = args[++i];
        } else {
            err << "canalsweep content map: unexpected \"" << args[i] << "\"\n" << usage;
            return 2;
        }
    }
    // A leading dash means an option stands where the level belongs. The empty test has to come
    // before level[0].
    if (file.empty() || level.empty() || level[0] == '-') {
        err << usage;
        return 2;
    }
    if (!fs::is_directory(assets)) {
        err << "canalsweep content map: no folder \"" << assets << "\"\n";
        return 2;
    }
    std::string error;
    const std::optional<LevelMap> map = DrawLevelMap(assets, level, error);
    if (!map) {
        err << "canalsweep content map: " << error << "\n";
        return 1;
    }
    const MapCanvas& c = map->canvas;
    if (!engine::SavePng(file, c.width(), c.height(), c.pixels())) {
        err << "canalsweep content map: cannot write \"" << file << "\"\n";
        return 1;
    }
    out << file << ": " << c.width() << "x" << c.height() << "\n";
    return 0;
}

}  // namespace app
