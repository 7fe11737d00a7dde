/*
 * Lays a label out through the active TextShaper and turns the glyphs into quads. PopulateMesh and
 * fontSizeUsedForBestFit share one cached layout, held with the key of the inputs that made it;
 * UpdateLayout redoes it when the key differs or SetVerticesDirty has cleared cacheValid_. The
 * cache members are mutable, so const queries can refresh them.
 */
#include "engine/ui/text.h"

#include "engine/core/reflect.h"
#include "engine/ui/mesh_key.h"
#include "engine/ui/ui_layout.h"

#include <algorithm>
#include <cmath>

namespace engine {

CS_ENUM(TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
        "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");
CS_ENUM(HorizontalWrapMode, "Wrap", "Overflow");

CS_TYPE(Text) {
    CS_FIELD(text);
    CS_FIELD(font);
    CS_FIELD(fontSize);
    CS_FIELD(resizeTextForBestFit);
    CS_FIELD(resizeTextMinSize);
    CS_FIELD(resizeTextMaxSize);
    CS_FIELD(alignment);
    CS_FIELD(lineSpacing);
    CS_FIELD(horizontalOverflow);
    CS_FIELD(color);
    CS_FIELD(raycastTarget);
}

Text::Text() {
    color = {0.1f, 0.1f, 0.1f, 1};
    raycastTarget = false;
}

namespace {
// A NaN left in the key would never equal itself and would force a new layout at every call.
float SafeSpacing(float s) { return std::isfinite(s) ? std::clamp(s, 0.0f, 100.0f) : 1; }
}  // namespace

// Holds the values after clamping, so a fontSize changed from 1000 to 2000 keeps the cached
// layout.
Text::LayoutKey Text::KeyFor(Vec2 box) const {
    return {text,
            font,
            std::clamp(fontSize, 1, 1000),
            std::clamp(resizeTextMinSize, 1, 1000),
            std::clamp(resizeTextMaxSize, 1, 1000),
            resizeTextForBestFit,
            horizontalOverflow == HorizontalWrapMode::Wrap,
            alignment,
            SafeSpacing(lineSpacing),
            glm::max(box, Vec2(0)),
            TextShaperGeneration()};
}

void Text::UpdateLayout(Vec2 box) const {
    LayoutKey key = KeyFor(box);
    if (cacheValid_ && key == key_) return;
    // Stored before the request is built, because p.text and p.font are views and must point into
    // key_, not the moved-from local.
    key_ = std::move(key);
    cacheValid_ = true;
    const TextShaper& shaper = ActiveTextShaper();
    TextLayoutParams p;
    p.text = key_.text;
    p.font = key_.font;
    p.fontSize = key_.fontSize;
    p.box = key_.box;
    p.alignment = key_.alignment;
    p.wrap = key_.wrap;
    p.lineSpacing = key_.lineSpacing;
    // Must come before Layout, which places glyphs at whatever size p holds by then.
    if (key_.bestFit) p.fontSize = shaper.BestFit(p, key_.minSize, key_.maxSize);
    usedSize_ = p.fontSize;
    glyphs_.clear();
    shaper.Layout(p, glyphs_);
}

int Text::fontSizeUsedForBestFit() const {
    UpdateLayout(ui_detail::FrameOf(gameObject()).rect.size());
    return usedSize_;
}

// Measures directly and leaves the cached layout alone. Without wrapping the box is left at its
// zero default, and best fit is ignored.
Vec2 Text::preferredSize() const {
    TextLayoutParams p;
    p.text = text;
    p.font = font;
    p.fontSize = std::clamp(fontSize, 1, 1000);
    p.wrap = false;
    p.lineSpacing = SafeSpacing(lineSpacing);
    return ActiveTextShaper().Measure(p);
}

bool Text::AddMeshKey(MeshKey& key) const {
    key.Add(text);
    key.Add(font);
    key.Add(fontSize);
    key.Add(resizeTextForBestFit);
    key.Add(resizeTextMinSize);
    key.Add(resizeTextMaxSize);
    key.Add(alignment);
    key.Add(lineSpacing);
    key.Add(horizontalOverflow);
    key.Add(color);
    key.Add(TextShaperGeneration());
    return true;
}

void Text::PopulateMesh(const Rect& rect, VertexStream& out) {
    UpdateLayout(rect.size());
    const Color32 c = ToColor32(color);
    // Two triangles of three vertices for each glyph; existing contents of the stream are kept.
    out.reserve(out.size() + glyphs_.size() * 6);
    // Glyph boxes count from the rectangle's lower-left corner, so its minimum is added: a glyph
    // at (10, 20) in a rectangle starting at (-50, -50) lands at (-40, -30).
    for (const TextGlyph& g : glyphs_)
        AddQuad(out, rect.min() + g.min, rect.min() + g.max, g.uvMin, g.uvMax, c);
}

}  // namespace engine
