#include "engine/ui/widget_list.h"

#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw_list.h"

#include <algorithm>
#include <cmath>

namespace engine::ui_detail {

namespace {

struct VisitState {
    const Canvas* canvas;
    float alpha;
    bool blocks;
};

void Visit(const Object& o, const RectFrame& frame, VisitState s, std::vector<Widget>& out) {
    for (CanvasGroup* g : o.GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        s.alpha *= std::isfinite(g->alpha) ? std::clamp(g->alpha, 0.0f, 1.0f) : 1;
        s.blocks = s.blocks && g->blocksRaycasts;
    }
    for (Graphic* g : o.GetComponents<Graphic>())
        if (g->enabled()) out.push_back({g, s.canvas, frame, s.alpha, s.blocks});
    for (const auto& child : o.children()) {
        if (!child->activeInHierarchy() || child->destroyQueued()) continue;
        // A disabled nested canvas hides its part of the tree.
        if (const Canvas* c = child->GetComponent<Canvas>(); c && !c->enabled()) continue;
        Visit(*child, ChildFrame(frame, *child), s, out);
    }
}

int ModeRank(const Canvas& c) {
    return c.renderMode == CanvasRenderMode::ScreenSpaceCamera ? 0 : 1;
}

}  // namespace

void CollectWidgets(const std::vector<Ref<Canvas>>& canvases, std::vector<Widget>& out) {
    out.clear();
    std::vector<const Canvas*> roots;
    for (const Ref<Canvas>& r : canvases) {
        const Canvas* c = r.get();
        if (!c || !c->isActiveAndEnabled() || c->gameObject().destroyQueued()) continue;
        if (c->isRootCanvas()) roots.push_back(c);
    }
    std::sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        if (ModeRank(*a) != ModeRank(*b)) return ModeRank(*a) < ModeRank(*b);
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->sequence() < b->sequence();
    });
    for (const Canvas* c : roots) Visit(c->gameObject(), RootFrame(*c), {c, 1, true}, out);
}

Object* RaycastWidgets(const std::vector<Widget>& widgets, Vec2 screen) {
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        if (!it->blocks || !it->graphic->raycastTarget) continue;
        Affine inv;
        if (!it->frame.toScreen.Invert(inv)) continue;
        if (it->frame.rect.Contains(inv.Apply(screen))) return &it->graphic->gameObject();
    }
    return nullptr;
}

namespace {

Rect Bounds(const RectFrame& f) {
    const Vec2 lo = f.rect.min(), hi = f.rect.max();
    const Vec2 c[4] = {f.toScreen.Apply(lo), f.toScreen.Apply({lo.x, hi.y}), f.toScreen.Apply(hi),
                       f.toScreen.Apply({hi.x, lo.y})};
    const Vec2 a = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
    const Vec2 b = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

void Describe(const Widget& w, UIDrawItem& item) {
    item.renderMode = w.canvas->renderMode;
    item.sortingOrder = w.canvas->sortingOrder;
    item.canvasScale = w.frame.scale;
    item.screenRect = Bounds(w.frame);
    item.color = w.graphic->color;
    item.color.a *= w.alpha;
    item.object = &w.graphic->gameObject();
    if (const auto* image = dynamic_cast<const Image*>(w.graphic)) {
        item.kind = UIDrawKind::Image;
        item.texture = image->sprite;
        item.imageType = image->type;
        item.fillMethod = image->fillMethod;
        item.fillAmount = image->fillAmount;
    } else if (const auto* text = dynamic_cast<const Text*>(w.graphic)) {
        item.kind = UIDrawKind::Text;
        item.texture = text->font;
        item.fontSize = text->fontSizeUsedForBestFit();
    }
}

}  // namespace

void BuildDrawList(const std::vector<Widget>& widgets, UIDrawList& out) {
    out.Clear();
    out.screenSize = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    VertexStream mesh;
    for (const Widget& w : widgets) {
        w.graphic->BuildMesh(w.frame.rect, mesh);
        bool visible = false;
        for (UIVertex& v : mesh) {
            v.position = w.frame.toScreen.Apply(v.position);
            if (w.alpha < 1) v.color.a = static_cast<uint8_t>(std::nearbyint(v.color.a * w.alpha));
            visible = visible || v.color.a > 0;
        }
        if (!visible || mesh.size() > UINT32_MAX - out.vertices.size()) continue;
        UIDrawItem item;
        Describe(w, item);
        item.firstVertex = static_cast<uint32_t>(out.vertices.size());
        item.vertexCount = static_cast<uint32_t>(mesh.size());
        out.vertices.insert(out.vertices.end(), mesh.begin(), mesh.end());
        out.items.push_back(std::move(item));
    }
}

}  // namespace engine::ui_detail
