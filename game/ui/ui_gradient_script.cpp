/*
 * Samples a gradient into a column of pixels, saves it as a PNG with a small JSON descriptor
 * beside it, and points the Image on the same object at the result. Create and Refresh both go
 * through Initialise, which settles the ID and finds the image before SetColor bakes. SetColor can
 * also be called by itself; it then relies on the image reference an earlier Initialise stored,
 * and bakes nothing without one. The sprite is assigned last, so a failed picture write leaves the
 * image as it was.
 */
#include "game/ui/ui_gradient_script.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/reflect.h"
#include "engine/core/resources.h"
#include "engine/render/png_writer.h"
#include "engine/ui/image.h"
#include "game/ui/inspector_attributes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace game {
namespace {

constexpr const char* kFolder = "Textures";

// Clamped before scaling so that a channel above 1 cannot wrap around to a dark value; 0.5 gives
// 127.5, which rounds to 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

CS_RECORD(GradientKey) {
    CS_FIELD(time);
    CS_FIELD(color);
}

CS_TYPE(UIGradientScript) {
    CS_FIELD(gradient);
    CS_FIELD(uniqueID);
    CS_FIELD(setGradient);
    CS_FIELD(createButton);
    CS_FIELD(refreshButton);
    r.Method("Create", &UIGradientScript::Create);
    r.Method("Refresh", &UIGradientScript::Refresh);
    r.Method("SetColor", &UIGradientScript::SetColor);
    // The gradient and its file matter only while the gradient is in use.
    SetFieldAttribute("UIGradientScript", "gradient", ConditionalHideAttribute("setGradient", true));
    SetFieldAttribute("UIGradientScript", "uniqueID", ConditionalHideAttribute("setGradient"));
    SetFieldAttribute("UIGradientScript", "createButton", InspectorButtonAttribute("Create"));
    SetFieldAttribute("UIGradientScript", "refreshButton", InspectorButtonAttribute("Refresh"));
}

engine::Color UIGradientScript::Evaluate(const std::vector<GradientKey>& keys, float t) {
    if (keys.empty()) return {};
    // Sorts a copy, so the authored order is left alone. The sort is stable, which gives keys at
    // equal times a defined meaning: with green then blue both at 0.5, t = 0.5 reads green and
    // anything just above starts from blue, a hard step.
    std::vector<GradientKey> sorted = keys;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    // Any non-finite t reads as 0, positive infinity included.
    t = std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
    if (t <= sorted.front().time) return sorted.front().color;
    for (size_t i = 1; i < sorted.size(); ++i) {
        const GradientKey& a = sorted[i - 1];
        const GradientKey& b = sorted[i];
        // The first key at or past t ends the segment. For keys at 0.2 and 0.6, t = 0.3 lies (0.3
        // - 0.2) / 0.4, a quarter of the way from the first colour to the second.
        if (t > b.time) continue;
        const float span = b.time - a.time;
        return span > 0 ? engine::Lerp(a.color, b.color, (t - a.time) / span) : b.color;
    }
    return sorted.back().color;
}

std::vector<uint8_t> UIGradientScript::Bake(const std::vector<GradientKey>& keys, int quality) {
    std::vector<uint8_t> rgba;
    if (quality < 1) return rgba;
    rgba.reserve(static_cast<size_t>(quality) * 4);
    // Row i of the texture (from the bottom) takes the colour at i / quality; PNG rows run
    // from the top, so the last row comes first.
    for (int row = quality - 1; row >= 0; --row) {
        // With a quality of 100 the rows run from 0.99 down to 0, so a key at time 1 shapes the
        // blend but its exact colour is not sampled.
        const engine::Color c = Evaluate(keys, static_cast<float>(row) / static_cast<float>(quality));
        rgba.insert(rgba.end(), {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)});
    }
    return rgba;
}

// The lambda takes unsigned char because isalnum is undefined for the negative values a plain char
// may hold. "ab12" passes; "a.b", an empty ID and one of 65 characters fail.
bool UIGradientScript::ValidKey(const std::string& key) {
    return !key.empty() && key.size() <= 64 &&
           std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

void UIGradientScript::Create() {
    engine::Log::Info("Create");
    Initialise();
}

void UIGradientScript::Refresh() {
    // Files baked under the old ID stay on disk; nothing here deletes them.
    uniqueID.clear();
    Initialise();
}

void UIGradientScript::Initialise() {
    // An ID already set is kept, so another Create overwrites the same pair of files. The glyphs
    // are lower-case letters and digits, which ValidKey accepts. This needs Range to leave out its
    // upper bound, as index count is the string's terminating zero.
    if (uniqueID.empty()) {
        const int count = static_cast<int>(std::char_traits<char>::length(kKeyGlyphs));
        for (int i = 0; i < kKeyLength; ++i) uniqueID += kKeyGlyphs[engine::Random::Range(0, count)];
    }
    img = GetComponent<engine::Image>();
    if (!img) {
        engine::Log::Error("SA: UIGradientScript: No image found");
        return;
    }
    SetColor();
}

void UIGradientScript::SetColor() {
    engine::Log::Info("SetColor");
    engine::Image* image = img.get();
    if (!image) return;
    // NOTE: uniqueID names a file in the content folder: anything but letters and digits
    // could reach outside it, so such an ID bakes nothing.
    if (!ValidKey(uniqueID)) {
        engine::Log::Error(gameObject().Path() + ": UIGradientScript.uniqueID \"" + uniqueID +
                           "\" is not letters and digits only; nothing baked");
        return;
    }
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(engine::ResourcesOf::Current().dir()) / kFolder;
    std::error_code ec;
    // The error_code overload keeps a failure from throwing; if the folder is missing, the picture
    // write below fails and ends the bake.
    fs::create_directories(folder, ec);
    const std::vector<uint8_t> rgba = Bake(gradient, quality_);
    if (!engine::SavePng((folder / (uniqueID + ".png")).string(), 1, quality_, rgba)) return;
    // The ID goes into the JSON unescaped, which works because ValidKey has already ruled out
    // quotes and backslashes.
    std::ofstream desc(folder / (uniqueID + ".json"));
    desc << "{\"asset\": \"Sprite\", \"file\": \"" << kFolder << "/" << uniqueID << ".png\"}\n";
    if (!desc) {
        engine::Log::Error(gameObject().Path() + ": UIGradientScript could not write " +
                           (folder / (uniqueID + ".json")).string());
        return;
    }
    // The resource name carries no extension: ID "ab12cd" becomes "Textures/ab12cd", the path of
    // the descriptor without ".json".
    sprite = std::string(kFolder) + "/" + uniqueID;
    image->sprite = sprite;
}

}  // namespace game
