/*
 * Builds an image's triangles for a rectangle: one quad, a partial quad, a radial fan or a
 * nine-part grid, depending on type and fill settings. PopulateMesh picks the shape and the
 * helpers append the vertices, with positions running y up and texture v running down from the
 * top. AddMeshKey has to cover whatever PopulateMesh reads apart from the rectangle, so the two
 * must be changed together; an input left out would let an old mesh be reused.
 */
#include "engine/ui/image.h"

#include "engine/core/reflect.h"
#include "engine/ui/mesh_key.h"
#include "engine/ui/sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

CS_ENUM(FillMethod, "Horizontal", "Vertical", "Radial360");
CS_ENUM(ImageType, "Simple", "Filled", "Sliced");

CS_TYPE(Image) {
    CS_FIELD(color);
    CS_FIELD(sprite);
    r.Field("imageType", &Image::type);  // "type" names the component in content files
    CS_FIELD(fillMethod);
    CS_FIELD(fillAmount);
    CS_FIELD(fillOrigin);
    CS_FIELD(fillClockwise);
    CS_FIELD(raycastTarget);
    CS_FIELD(preserveAspect);
    CS_FIELD(pixelsPerUnitMultiplier);
}

namespace {

/// Rectangle `n` given in 0..1 of `rect` (y up) as a quad with matching uv.
void AddPart(VertexStream& out, const Rect& rect, Vec2 n0, Vec2 n1, Color32 c) {
    const Vec2 min = rect.min() + rect.size() * n0;
    const Vec2 max = rect.min() + rect.size() * n1;
    // Flipping v pairs the quad's top edge with the smaller v. For n0.y = 0 and n1.y = 0.25, the
    // bottom quarter, v runs from 0.75 to 1.
    AddQuad(out, min, max, {n0.x, 1 - n1.y}, {n1.x, 1 - n0.y}, c);
}

/// Point on the edge of the unit square [-1, 1]^2 in direction `degrees`.
Vec2 SquareEdge(float degrees) {
    const float a = glm::radians(degrees);
    const Vec2 d(std::cos(a), std::sin(a));
    // Dividing by the larger component pushes the point from the circle out to the square: 45
    // degrees gives (1, 1), a corner, and 0 degrees gives (1, 0).
    return d / std::max(std::abs(d.x), std::abs(d.y));
}

void AddRadial(VertexStream& out, const Rect& rect, float amount, int origin, bool clockwise,
               Color32 c) {
    static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    const float start = kStart[std::clamp(origin, 0, 3)];
    // Angles grow counter-clockwise with y up, so a clockwise fill subtracts its steps from the
    // start.
    const float sign = clockwise ? -1.0f : 1.0f;
    const float sweep = amount * 360;
    // The fill is worked out in the unit square so that the diagonals meet the corners;
    // starting on an edge centre, corners come at 45, 135, 225 and 315 degrees of sweep.
    float steps[6];
    int n = 0;
    steps[n++] = 0;
    for (float corner = 45; corner < sweep; corner += 90) steps[n++] = corner;
    steps[n++] = sweep;
    auto vertex = [&](Vec2 unit) {
        const Vec2 t = unit * 0.5f + 0.5f;
        return UIVertex{rect.min() + rect.size() * t, {t.x, 1 - t.y}, c};
    };
    const UIVertex centre = vertex({0, 0});
    for (int i = 0; i + 1 < n; ++i) {
        out.push_back(centre);
        out.push_back(vertex(SquareEdge(start + sign * steps[i])));
        out.push_back(vertex(SquareEdge(start + sign * steps[i + 1])));
    }
}

/// Nine quads: corners of `inset` canvas units keep the sprite's `uvInset` border.
void AddSliced(VertexStream& out, const Rect& rect, Vec2 inset, Vec2 uvInset, Color32 c) {
    // Caps the corners at half the rectangle so opposite ones cannot overlap. The uv inset is left
    // alone, so corners in a small rectangle are squeezed, not cropped.
    inset = glm::min(inset, rect.size() * 0.5f);
    const float xs[4] = {rect.x, rect.x + inset.x, rect.x + rect.width - inset.x, rect.x + rect.width};
    const float ys[4] = {rect.y, rect.y + inset.y, rect.y + rect.height - inset.y, rect.y + rect.height};
    const float us[4] = {0, uvInset.x, 1 - uvInset.x, 1};
    // Rows of the sprite run from the top; ys from the bottom.
    const float vs[4] = {1, 1 - uvInset.y, uvInset.y, 0};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Empty columns and rows are dropped. A width of 10 with an inset of 8 is capped to 5,
            // leaving no middle column.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            AddQuad(out, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j + 1]},
                    {us[i + 1], vs[j]}, c);
        }
}

Rect FitAspect(const Rect& rect, float aspect) {
    // Written as a negation so that a NaN aspect also returns the rectangle unchanged.
    if (!(aspect > 0) || rect.width <= 0 || rect.height <= 0) return rect;
    // A 200 x 100 rectangle with aspect 1 is too wide: the width becomes 100 and x moves right by
    // 50 to keep it centred.
    if (rect.width / rect.height > aspect) {
        const float w = rect.height * aspect;
        return {rect.x + (rect.width - w) / 2, rect.y, w, rect.height};
    }
    const float h = rect.width / aspect;
    return {rect.x, rect.y + (rect.height - h) / 2, rect.width, h};
}

}  // namespace

bool Image::AddMeshKey(MeshKey& key) const {
    key.Add(color);
    key.Add(sprite);
    key.Add(type);
    key.Add(fillMethod);
    key.Add(fillAmount);
    key.Add(fillOrigin);
    key.Add(fillClockwise);
    key.Add(preserveAspect);
    key.Add(pixelsPerUnitMultiplier);
    // Sliced and aspect-kept images read the sprite's size and border.
    if (type == ImageType::Sliced || (preserveAspect && type != ImageType::Filled)) {
        const Sprite* s = FindSprite(sprite);
        key.Add(s);
        if (s) {
            key.Add(s->border);
            key.Add(s->width);
            key.Add(s->height);
        }
    }
    return true;
}

void Image::PopulateMesh(const Rect& rect, VertexStream& out) {
    const Color32 c = ToColor32(color);
    if (type == ImageType::Sliced) {
        const Sprite* s = FindSprite(sprite);
        const float ppu = std::isfinite(pixelsPerUnitMultiplier) && pixelsPerUnitMultiplier > 0
                              ? pixelsPerUnitMultiplier
                              : 1.0f;
        if (s && s->border > 0 && s->width > 0 && s->height > 0) {
            const SpritePixels& px = s->pixels();
            const Vec2 size(static_cast<float>(std::max(px.width, 1)),
                            static_cast<float>(std::max(px.height, 1)));
            // Limits the border to half the sprite. A border of 16 on a 64 x 64 sprite with a
            // multiplier of 2 gives corners of 8 canvas units and a uv inset of 0.25.
            const Vec2 b = glm::min(Vec2(s->border), size * 0.5f);
            return AddSliced(out, rect, b / ppu, b / size, c);
        }
        return AddPart(out, rect, {0, 0}, {1, 1}, c);
    }
    if (type != ImageType::Filled) {
        if (preserveAspect) {
            if (const Sprite* s = FindSprite(sprite)) {
                const SpritePixels& px = s->pixels();
                if (px.height > 0)
                    return AddPart(out, FitAspect(rect, static_cast<float>(px.width) / px.height),
                                   {0, 0}, {1, 1}, c);
            }
        }
        return AddPart(out, rect, {0, 0}, {1, 1}, c);
    }
    // An amount that is not finite counts as 0, and the image then adds no triangles.
    const float amount = std::isfinite(fillAmount) ? std::clamp(fillAmount, 0.0f, 1.0f) : 0;
    if (amount <= 0) return;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            // Origin 1 fills from the right, so 0.25 covers 0.75 to 1; other values fill from the
            // left. Vertical does the same with top and bottom.
            if (fillOrigin == 1) return AddPart(out, rect, {1 - amount, 0}, {1, 1}, c);
            return AddPart(out, rect, {0, 0}, {amount, 1}, c);
        case FillMethod::Vertical:
            if (fillOrigin == 1) return AddPart(out, rect, {0, 1 - amount}, {1, 1}, c);
            return AddPart(out, rect, {0, 0}, {1, amount}, c);
        case FillMethod::Radial360:
            // A full turn covers the whole rectangle, so one quad replaces the fan.
            if (amount >= 1) return AddPart(out, rect, {0, 0}, {1, 1}, c);
            return AddRadial(out, rect, amount, fillOrigin, fillClockwise, c);
    }
}

}  // namespace engine
