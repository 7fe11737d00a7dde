/*
 * Serves text layout, measuring and best-fit requests by handing each one to a Font chosen by
 * name. Layout, Measure and BestFit all start in FontFor, which resolves the name to a file path,
 * then the path to a loaded font, and remembers both steps in two maps. When FontFor yields null,
 * the request goes unchanged to BuiltInTextShaper.
 */
#include "engine/ui/font_shaper.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/ui/font.h"

#include <algorithm>
#include <filesystem>

namespace engine {

namespace {

// The table is indexed by the anchor's integer value, so its order must follow TextAnchor. Index 4
// gives MiddleCenter, and a value outside 0 to 8 falls back to UpperLeft.
TextAlign ToAlign(TextAnchor a) {
    static constexpr TextAlign kAligns[] = {
        TextAlign::UpperLeft,  TextAlign::UpperCenter,  TextAlign::UpperRight,
        TextAlign::MiddleLeft, TextAlign::MiddleCenter, TextAlign::MiddleRight,
        TextAlign::LowerLeft,  TextAlign::LowerCenter,  TextAlign::LowerRight};
    const int i = static_cast<int>(a);
    return i >= 0 && i < 9 ? kAligns[i] : TextAlign::UpperLeft;
}

TextRect Box(const TextLayoutParams& p) { return {{0, 0}, glm::max(p.box, Vec2(0))}; }

}  // namespace

FontShaper::FontShaper(std::string resourcesDir) : resourcesDir_(std::move(resourcesDir)) {}
// Defined here because destroying the unique_ptr<Font> entries needs the complete Font, which the
// header only forward-declares.
FontShaper::~FontShaper() = default;

const Font* FontShaper::FontFor(std::string_view name) const {
    auto known = pathOfName_.find(name);
    std::string path;
    if (known != pathOfName_.end()) {
        path = known->second;
    } else {
        if (name.empty()) {
            path = DefaultFontPath();
        } else if (name == "regular") {
            path = kDejaVuSansPath;
        } else if (name == "bold") {
            path = kDejaVuSansBoldPath;
        } else if (auto json = Resources::PathFor(resourcesDir_, name);
                   json && !resourcesDir_.empty()) {
            path = json->substr(0, json->size() - 5) + ".ttf";
        }
        std::error_code ec;
        if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
            Log::Warning("font \"" + std::string(name) + "\" not found; using the default font");
            path = DefaultFontPath();
        }
        // The fallback path is stored under the name too, so a missing font is warned about once,
        // not for every label.
        pathOfName_.emplace(std::string(name), path);
    }
    auto it = byPath_.find(path);
    if (it == byPath_.end()) {
        auto font = std::make_unique<Font>();
        // A failed load stays in the map as null, so the file is not tried again.
        if (!font->Load(path)) font.reset();  // logged by Load
        it = byPath_.emplace(path, std::move(font)).first;
    }
    if (!it->second && path != DefaultFontPath()) return FontFor("");
    return it->second.get();
}

void FontShaper::Layout(const TextLayoutParams& p, std::vector<TextGlyph>& out) const {
    const Font* font = FontFor(p.font);
    if (!font) return BuiltInTextShaper().Layout(p, out);
    const auto quads = font->LayoutText(p.text, static_cast<float>(p.fontSize), Box(p),
                                        ToAlign(p.alignment), p.wrap);
    out.reserve(out.size() + quads.size());
    for (const GlyphQuad& q : quads) out.push_back({q.min, q.max, q.uvMin, q.uvMax});
}

Vec2 FontShaper::Measure(const TextLayoutParams& p) const {
    const Font* font = FontFor(p.font);
    if (!font) return BuiltInTextShaper().Measure(p);
    return font->MeasureText(p.text, static_cast<float>(p.fontSize), p.wrap ? p.box.x : 0);
}

int FontShaper::BestFit(const TextLayoutParams& p, int minSize, int maxSize) const {
    const Font* font = FontFor(p.font);
    if (!font) return BuiltInTextShaper().BestFit(p, minSize, maxSize);
    // The lower bound is settled first because std::clamp needs low <= high; a request for 20 to
    // 10 becomes 20 to 20.
    minSize = std::clamp(minSize, 1, 1000);
    return font->BestFit(p.text, Box(p), minSize, std::clamp(maxSize, minSize, 1000), p.wrap);
}

}  // namespace engine
