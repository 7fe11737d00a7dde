#include "engine/ui/ui_layout.h"

#include "engine/core/hierarchy_version.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace engine::ui_detail {

// The axes are directions, so they skip the translation; only the origin goes through Apply.
Affine Affine::operator*(const Affine& inner) const {
    return {x * inner.x.x + y * inner.x.y, x * inner.y.x + y * inner.y.y, Apply(inner.origin)};
}

bool Affine::Invert(Affine& out) const {
    const float det = x.x * y.y - y.x * x.y;
    if (!std::isfinite(det) || std::abs(det) < 1e-12f) return false;
    const float inv = 1.0f / det;
    out.x = Vec2(y.y, -x.y) * inv;
    out.y = Vec2(-y.x, x.x) * inv;
    out.origin = -(out.x * origin.x + out.y * origin.y);
    return true;
}

// Example: a 1920 x 1080 screen at scale 2 gives a 960 x 540 rectangle centred on pixel (960,
// 540).
RectFrame RootFrame(const Canvas& canvas) {
    const Vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    const float s = canvas.scaleFactor();
    const Vec2 size = screen / s;
    RectFrame f;
    f.rect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    f.toScreen = {{s, 0}, {0, s}, screen * 0.5f};
    f.scale = s;
    return f;
}

namespace {

/// Rotation about z and scale in x, y of the object's transform.
Affine LocalTurnAndScale(const Object& o) {
    const Transform& t = o.transform();
    const Vec3 scale = t.localScale();
    // Most widgets are not turned: no trigonometry for them.
    if (t.localRotation() == Quat(1, 0, 0, 0)) return {{scale.x, 0}, {0, scale.y}, {0, 0}};
    const Vec3 right = t.localRotation() * Vec3(1, 0, 0);
    // Only the direction of the turned x axis is used, so a tilt out of the plane does not shorten
    // the widget.
    float angle = std::atan2(right.y, right.x);
    if (!std::isfinite(angle)) angle = 0;
    const Vec2 c(std::cos(angle), std::sin(angle));
    return {c * scale.x, Vec2(-c.y, c.x) * scale.y, {0, 0}};
}

}  // namespace

RectFrame ChildFrame(const RectFrame& parent, const Object& child) {
    const RectTransform* rt = child.GetComponent<RectTransform>();
    return rt ? ChildFrame(parent, *rt, child) : parent;
}

RectFrame ChildFrame(const RectFrame& parent, const RectTransform& rt, const Object& child) {
    RectFrame f;
    PlaceChild(parent, rt, child, f);
    return f;
}

// Example: a parent spanning x -50..50, anchors 0 and 1, sizeDelta -20 and pivot 0.5 give width
// 80, pivot at 0 and rect.x -40. With equal anchors the size is just sizeDelta.
void PlaceChild(const RectFrame& parent, const RectTransform& rt, const Object& child,
                RectFrame& out) {
    const Vec2 pmin = parent.rect.min();
    const Vec2 psize = parent.rect.size();
    const Vec2 aMin = pmin + psize * rt.anchorMin;
    const Vec2 aMax = pmin + psize * rt.anchorMax;
    const Vec2 size = aMax - aMin + rt.sizeDelta;
    const Vec2 pivotPos = aMin + (aMax - aMin) * rt.pivot + rt.anchoredPosition;
    Affine local = LocalTurnAndScale(child);
    local.origin = pivotPos;
    const Affine toScreen = parent.toScreen * local;
    out.rect.x = -size.x * rt.pivot.x;
    out.rect.y = -size.y * rt.pivot.y;
    out.rect.width = size.x;
    out.rect.height = size.y;
    out.toScreen.x = toScreen.x;
    out.toScreen.y = toScreen.y;
    out.toScreen.origin = toScreen.origin;
    out.scale = parent.scale;
}

namespace {

/// What FrameOf walks for one object: its outermost canvas and the objects from below that
/// canvas (from the top object without one) down to it, with their RectTransforms. It holds
/// while the hierarchy does: parents, components and destroy marks all raise its version.
struct Chain {
    Canvas* canvas = nullptr;
    /// What a level's frame was last worked out from: its parent's frame and these.
    struct Inputs {
        Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        Quat rotation;
        Vec3 scale;
    };
    struct Link {
        const Object* object;
        const RectTransform* rect;  // null: passes its parent's frame through
        Inputs in{};
        RectFrame frame;  // as last worked out
    };
    std::vector<Link> links;  // top down
    // The root frame's inputs when the frames were last worked out; none until then.
    bool placed = false;
    int screenWidth = 0, screenHeight = 0;
    float scale = 0;
    RectFrame root;
};

template <class V>
bool SameBits(const V& a, const V& b) {
    return std::memcmp(&a, &b, sizeof(V)) == 0;
}

/// True when the level would be placed from the same numbers as last time.
bool SameInputs(const Chain::Inputs& in, const RectTransform& rt, const Transform& t) {
    return SameBits(in.anchoredPosition, rt.anchoredPosition) &&
           SameBits(in.sizeDelta, rt.sizeDelta) && SameBits(in.anchorMin, rt.anchorMin) &&
           SameBits(in.anchorMax, rt.anchorMax) && SameBits(in.pivot, rt.pivot) &&
           SameBits(in.rotation, t.localRotation()) && SameBits(in.scale, t.localScale());
}

struct ChainCache {
    uint64_t hierarchy = 0;
    std::unordered_map<const Object*, Chain> chains;
};

Chain& ChainOf(const Object& object) {
    // Widgets are asked for several times a frame and the hierarchy seldom changes.
    thread_local ChainCache cache;
    const uint64_t version = HierarchyVersion();
    if (cache.hierarchy != version) {
        cache.chains.clear();
        cache.hierarchy = version;
    }
    auto [it, made] = cache.chains.try_emplace(&object);
    Chain& chain = it->second;
    if (!made) return chain;
    const Object* top = nullptr;
    for (const Object* o = &object; o; o = o->parentObject())
        if (Canvas* c = o->GetComponent<Canvas>()) {
            chain.canvas = c;
            top = o;
        }
    for (const Object* o = &object; o != top; o = o->parentObject())
        chain.links.push_back({o, o->GetComponent<RectTransform>(), {}, {}});
    std::reverse(chain.links.begin(), chain.links.end());
    return chain;
}

}  // namespace

Canvas* OutermostCanvas(const Object& object) { return ChainOf(object).canvas; }

RectFrame FrameOf(const Object& object) {
    Chain& chain = ChainOf(object);
    // Widgets are asked for again and again while nothing moves: each level keeps its frame
    // with the exact numbers it came from, and only levels from the first changed one down
    // are placed again (the same arithmetic, so the same bits).
    size_t from = 0;
    if (chain.canvas) {
        const int w = Screen::width(), h = Screen::height();
        const float scale = chain.canvas->scaleFactor();
        if (!chain.placed || w != chain.screenWidth || h != chain.screenHeight ||
            !SameBits(scale, chain.scale)) {
            chain.root = RootFrame(*chain.canvas);
            chain.screenWidth = w;
            chain.screenHeight = h;
            chain.scale = scale;
            chain.placed = false;
        }
    } else if (!chain.placed) {
        // Outside any canvas the top object is placed in an empty rectangle at the origin.
        chain.root = RectFrame{};
    }
    if (chain.placed) {
        from = chain.links.size();
        for (size_t i = 0; i < chain.links.size(); ++i) {
            const Chain::Link& link = chain.links[i];
            if (link.rect && !SameInputs(link.in, *link.rect, link.object->transform())) {
                from = i;
                break;
            }
        }
    }
    for (size_t i = from; i < chain.links.size(); ++i) {
        Chain::Link& link = chain.links[i];
        const RectFrame& parent = i == 0 ? chain.root : chain.links[i - 1].frame;
        if (!link.rect) {
            link.frame = parent;
            continue;
        }
        const RectTransform& rt = *link.rect;
        const Transform& t = link.object->transform();
        link.in = {rt.anchorMin,        rt.anchorMax,      rt.pivot,      rt.sizeDelta,
                   rt.anchoredPosition, t.localRotation(), t.localScale()};
        PlaceChild(parent, rt, *link.object, link.frame);
    }
    chain.placed = true;
    return chain.links.empty() ? chain.root : chain.links.back().frame;
}

}  // namespace engine::ui_detail
