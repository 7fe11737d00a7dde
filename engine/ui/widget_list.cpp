/*
 * Flattens the canvas hierarchy into index-linked arrays, places widgets on screen, hit tests them
 * and turns them into draw items and vertices. CollectTree walks the objects, and its result can
 * be kept while Holds is true. LayOut then works out frames, alpha and blocking afresh for
 * drawing, while RaycastTree places only the nodes a test needs and remembers them until
 * ForgetHitPlacements. Both rely on parents standing before children in the node array and on
 * graphics standing bottom first. BuildDrawList takes the laid-out widgets; given a DrawCache, it
 * reuses meshes whose byte key is unchanged.
 */
#include "engine/ui/widget_list.h"

#include "engine/core/hierarchy_version.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/mesh_effect.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw_list.h"

#include <algorithm>
#include <cmath>

namespace engine::ui_detail {

namespace {

// Rank outweighs sortingOrder: a camera canvas with order 5 is still drawn under an overlay canvas
// with order 0.
int ModeRank(const Canvas& c) {
    return c.renderMode == CanvasRenderMode::ScreenSpaceCamera ? 0 : 1;
}

std::vector<WidgetTree::RootKey> RootsOf(const std::vector<Ref<Canvas>>& canvases) {
    std::vector<WidgetTree::RootKey> roots;
    for (const Ref<Canvas>& r : canvases) {
        const Canvas* c = r.get();
        if (!c || !c->isActiveAndEnabled() || c->gameObject().destroyQueued()) continue;
        if (c->isRootCanvas())
            roots.push_back({c, static_cast<int>(c->renderMode), c->sortingOrder});
    }
    std::sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) {
        if (ModeRank(*a.canvas) != ModeRank(*b.canvas))
            return ModeRank(*a.canvas) < ModeRank(*b.canvas);
        // Lower orders go to the bottom. Equal orders are settled by sequence(), because std::sort
        // does not keep the incoming order of ties.
        if (a.order != b.order) return a.order < b.order;
        return a.canvas->sequence() < b.canvas->sequence();
    });
    return roots;
}

// Depth first, adding a node before its children, so a parent's index is always below its child's
// and one forward pass can lay out the tree. Groups and effects are appended before the recursion,
// which keeps those of one object in a contiguous run that a first index and a count can address.
void Visit(const Object& o, int32_t parent, const Canvas* root, WidgetTree& out) {
    const auto index = static_cast<uint32_t>(out.nodes.size());
    WidgetTree::Node node;
    node.object = &o;
    // A root carries no rect even when its object has a RectTransform: its frame comes from the
    // screen size through RootFrame.
    node.rect = parent < 0 ? nullptr : o.GetComponent<RectTransform>();
    node.canvas = root;
    node.parent = parent;
    node.firstGroup = static_cast<uint32_t>(out.groups.size());
    for (CanvasGroup* g : o.GetComponents<CanvasGroup>())
        if (g->enabled()) out.groups.push_back(g);
    node.groupCount = static_cast<uint32_t>(out.groups.size()) - node.firstGroup;
    out.nodes.push_back(node);
    const auto firstEffect = static_cast<uint32_t>(out.effects.size());
    for (BaseMeshEffect* e : o.GetComponents<BaseMeshEffect>())
        if (e->isActiveAndEnabled()) out.effects.push_back(e);
    const auto effectCount = static_cast<uint32_t>(out.effects.size()) - firstEffect;
    // An object's graphics go in before its children's, so children draw over their parent and are
    // hit first. Graphics on the same object share one effect run.
    for (Graphic* g : o.GetComponents<Graphic>())
        if (g->enabled()) out.graphics.push_back({g, index, firstEffect, effectCount});
    for (const auto& child : o.children()) {
        // Skipping a child drops its whole subtree, so nothing below it is laid out, drawn or hit.
        if (!child->activeInHierarchy() || child->destroyQueued()) continue;
        // A disabled nested canvas hides its part of the tree.
        if (const Canvas* c = child->GetComponent<Canvas>(); c && !c->enabled()) continue;
        Visit(*child, static_cast<int32_t>(index), root, out);
    }
}

}  // namespace

bool WidgetTree::Holds(uint64_t canvasSetVersion) const {
    // Both versions are compared first: the raw canvas pointers in the roots are read only when
    // the hierarchy and the canvas set are those the tree was built from.
    if (!built || hierarchy != HierarchyVersion() || canvasSet != canvasSetVersion) return false;
    // Stacking fields are plain fields: compare them.
    for (const RootKey& k : roots)
        if (static_cast<int>(k.canvas->renderMode) != k.mode || k.canvas->sortingOrder != k.order)
            return false;
    return true;
}

void CollectTree(const std::vector<Ref<Canvas>>& canvases, uint64_t canvasSetVersion,
                 WidgetTree& out) {
    out.nodes.clear();
    out.groups.clear();
    out.graphics.clear();
    out.effects.clear();
    out.roots = RootsOf(canvases);
    for (const WidgetTree::RootKey& k : out.roots) Visit(k.canvas->gameObject(), -1, k.canvas, out);
    out.hierarchy = HierarchyVersion();
    out.canvasSet = canvasSetVersion;
    out.built = true;
    // Hit placements are stored by node index, and the indices have just been handed out anew.
    ForgetHitPlacements(out);
}

void LayOut(WidgetTree& tree, std::vector<Widget>& out) {
    std::vector<WidgetTree::Placed>& placed = tree.placed;
    placed.resize(tree.nodes.size());
    for (size_t i = 0; i < tree.nodes.size(); ++i) {
        const WidgetTree::Node& n = tree.nodes[i];
        WidgetTree::Placed& p = placed[i];
        if (n.parent < 0) {
            p.frame = RootFrame(*n.canvas);
            p.alpha = 1;
            p.blocks = true;
        } else {
            // The parent has a smaller index, so its placement from this pass is already complete.
            const WidgetTree::Placed& up = placed[static_cast<size_t>(n.parent)];
            if (n.rect)
                PlaceChild(up.frame, *n.rect, *n.object, p.frame);
            else
                p.frame = up.frame;
            p.alpha = up.alpha;
            p.blocks = up.blocks;
        }
        for (uint32_t g = n.firstGroup; g < n.firstGroup + n.groupCount; ++g) {
            const CanvasGroup& group = *tree.groups[g];
            // Nested groups multiply: 0.5 inside 0.5 gives 0.25. An alpha of 3 counts as 1, and a
            // NaN or infinite one leaves the product as it was.
            p.alpha *= std::isfinite(group.alpha) ? std::clamp(group.alpha, 0.0f, 1.0f) : 1;
            // Blocking can only be switched off on the way down; a group below a non-blocking one
            // cannot turn it back on.
            p.blocks = p.blocks && group.blocksRaycasts;
        }
    }
    // Field by field: building whole widgets on the stack and copying them stalls on the
    // mixed-size stores.
    out.resize(tree.graphics.size());
    for (size_t i = 0; i < tree.graphics.size(); ++i) {
        const WidgetTree::Entry& e = tree.graphics[i];
        const WidgetTree::Placed& p = placed[e.node];
        Widget& w = out[i];
        w.graphic = e.graphic;
        w.canvas = tree.nodes[e.node].canvas;
        w.frame = p.frame;
        w.alpha = p.alpha;
        w.blocks = p.blocks;
        // Points into the tree's own array, so the widget's effect list is good only until the
        // tree is collected again or destroyed.
        w.effects = tree.effects.data() + e.firstEffect;
        w.effectCount = e.effectCount;
        w.effectsListed = true;
    }
}

void CollectWidgets(const std::vector<Ref<Canvas>>& canvases, std::vector<Widget>& out) {
    WidgetTree tree;
    // The version 0 is a filler: this local tree is never asked whether it Holds.
    CollectTree(canvases, 0, tree);
    LayOut(tree, out);
    // The tree goes away: its effect lists with it.
    for (Widget& w : out) {
        w.effects = nullptr;
        w.effectCount = 0;
        // Tells AddKey to find the effects by walking the object's behaviours instead.
        w.effectsListed = false;
    }
}

Object* RaycastWidgets(const std::vector<Widget>& widgets, Vec2 screen) {
    // Widgets stand in draw order, so going backwards meets the top-most one first.
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        if (!it->blocks || !it->graphic->raycastTarget) continue;
        Affine inv;
        // A widget squashed by a zero scale has no inverse map and cannot be hit.
        if (!it->frame.toScreen.Invert(inv)) continue;
        if (it->frame.rect.Contains(inv.Apply(screen))) return &it->graphic->gameObject();
    }
    return nullptr;
}

void ForgetHitPlacements(WidgetTree& tree) {
    tree.hitPlaced.resize(tree.nodes.size());
    // Clearing the flags is enough: old placements stay in memory but are overwritten before they
    // are read. Call this whenever widgets may have moved, or tests go on using the old frames.
    tree.hitReady.assign(tree.nodes.size(), 0);
}

namespace {

/// A node's frame and raycast blocking, as LayOut works them out (alpha is not needed).
const WidgetTree::Placed& PlaceForHit(WidgetTree& tree, uint32_t index) {
    WidgetTree::Placed& p = tree.hitPlaced[index];
    // Widgets under a shared ancestor place that ancestor once per round of hit tests.
    if (tree.hitReady[index]) return p;
    const WidgetTree::Node& n = tree.nodes[index];
    if (n.parent < 0) {
        p.frame = RootFrame(*n.canvas);
        p.blocks = true;
    } else {
        // Recursion climbs to the nearest placed ancestor or the root. The references into
        // hitPlaced stay valid because nothing resizes it on the way.
        const WidgetTree::Placed& up = PlaceForHit(tree, static_cast<uint32_t>(n.parent));
        if (n.rect)
            PlaceChild(up.frame, *n.rect, *n.object, p.frame);
        else
            p.frame = up.frame;
        p.blocks = up.blocks;
    }
    p.alpha = 1;
    for (uint32_t g = n.firstGroup; g < n.firstGroup + n.groupCount; ++g)
        p.blocks = p.blocks && tree.groups[g]->blocksRaycasts;
    tree.hitReady[index] = 1;
    return p;
}

}  // namespace

Object* RaycastTree(WidgetTree& tree, Vec2 screen) {
    if (tree.hitReady.size() != tree.nodes.size()) ForgetHitPlacements(tree);
    for (auto it = tree.graphics.rbegin(); it != tree.graphics.rend(); ++it) {
        // Checked before placing, so a graphic that ignores the pointer costs no layout of its
        // own.
        if (!it->graphic->raycastTarget) continue;
        const WidgetTree::Placed& p = PlaceForHit(tree, it->node);
        if (!p.blocks) continue;
        Affine inv;
        if (!p.frame.toScreen.Invert(inv)) continue;
        if (p.frame.rect.Contains(inv.Apply(screen))) return &it->graphic->gameObject();
    }
    return nullptr;
}

namespace {

Rect Bounds(const RectFrame& f) {
    const Vec2 lo = f.rect.min(), hi = f.rect.max();
    // All four corners are mapped because the widget may be turned: a 100 x 100 square turned by
    // 45 degrees has bounds about 141.4 wide.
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
    if (const Image* image = ComponentAs<Image>(w.graphic)) {
        item.kind = UIDrawKind::Image;
        item.texture = image->sprite;
        item.imageType = image->type;
        item.fillMethod = image->fillMethod;
        item.fillAmount = image->fillAmount;
    } else if (const Text* text = ComponentAs<Text>(w.graphic)) {
        item.kind = UIDrawKind::Text;
        item.texture = text->font;
        item.fontSize = text->fontSizeUsedForBestFit();
    }
}

/// The widget's mesh in screen space with its group alpha applied; false when nothing of it
/// shows.
bool BuildScreenMesh(const Widget& w, VertexStream& mesh) {
    // The callers reuse one stream without clearing it, so BuildMesh has to replace what the last
    // widget left there.
    w.graphic->BuildMesh(w.frame.rect, mesh);
    bool visible = false;
    for (UIVertex& v : mesh) {
        v.position = w.frame.toScreen.Apply(v.position);
        // Halves round to even in the default rounding mode: 255 at group alpha 0.5 is 127.5 and
        // becomes 128.
        if (w.alpha < 1) v.color.a = static_cast<uint8_t>(std::nearbyint(v.color.a * w.alpha));
        visible = visible || v.color.a > 0;
    }
    return visible;
}

}  // namespace

void BuildDrawList(const std::vector<Widget>& widgets, UIDrawList& out) {
    out.Clear();
    out.screenSize = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    VertexStream mesh;
    for (const Widget& w : widgets) {
        const bool visible = BuildScreenMesh(w, mesh);
        // The size test keeps firstVertex and vertexCount within 32 bits; a mesh that would pass
        // the limit is left out whole.
        if (!visible || mesh.size() > UINT32_MAX - out.vertices.size()) continue;
        UIDrawItem item;
        Describe(w, item);
        item.firstVertex = static_cast<uint32_t>(out.vertices.size());
        item.vertexCount = static_cast<uint32_t>(mesh.size());
        out.vertices.insert(out.vertices.end(), mesh.begin(), mesh.end());
        out.items.push_back(std::move(item));
    }
}

namespace {

/// Everything a widget's draw item and vertices come from, added to `key` (started by the
/// caller); false when a part cannot say.
bool AddKey(const Widget& w, MeshKey& key) {
    const Graphic& g = *w.graphic;
    // The type's address goes in first, so different kinds of graphic that add the same bytes
    // still get different keys.
    key.Add(&g.type());
    if (!g.AddMeshKey(key)) return false;
    key.Add(w.frame.rect);
    // The frame is part of the key because cached vertices are already in screen pixels: a widget
    // that only moves must be built again.
    key.Add(w.frame.toScreen);
    key.Add(w.frame.scale);
    key.Add(w.alpha);
    key.Add(w.canvas->renderMode);
    key.Add(w.canvas->sortingOrder);
    // The effects BuildMesh runs, in component order.
    if (w.effectsListed) {
        for (uint32_t i = 0; i < w.effectCount; ++i) {
            const BaseMeshEffect& e = *w.effects[i];
            key.Add(&e.type());
            if (!e.AddMeshKey(key)) return false;
        }
        return true;
    }
    for (const auto& b : g.gameObject().behaviours()) {
        const BaseMeshEffect* e = ComponentAs<BaseMeshEffect>(b.get());
        if (!e || b->destroyQueued() || !e->isActiveAndEnabled()) continue;
        key.Add(&e->type());
        if (!e->AddMeshKey(key)) return false;
    }
    return true;
}

void Build(const Widget& w, DrawCache& cache, DrawCache::Entry& e) {
    VertexStream& mesh = cache.mesh;
    const bool visible = BuildScreenMesh(w, mesh);
    e.graphic = w.graphic;
    e.visible = visible;
    e.vertices.assign(mesh.begin(), mesh.end());
    // The entry may hold another widget's data from an earlier call, so the item is reset even
    // when nothing is visible. The caller sets the key.
    e.item = UIDrawItem{};
    if (visible) Describe(w, e.item);
    ++cache.rebuilt;
}

bool KeyOf(const Widget& w, MeshKey& key) {
    key.Clear();
    return AddKey(w, key);
}

/// The same as KeyOf and Reusable together, comparing without writing the key.
bool KeyUnchanged(const DrawCache::Entry& e, const Widget& w, MeshKey& key) {
    if (e.graphic != w.graphic || e.key.empty()) return false;
    // A freed graphic's address can be taken by a new one, so the recorded object must match too.
    // Hidden entries have no object recorded, and they yield no draw item.
    if (e.visible && e.item.object.get() != &w.graphic->gameObject()) return false;
    key.Check(e.key);
    return AddKey(w, key) && key.Same();
}

bool Reusable(const DrawCache::Entry& e, const Widget& w, const MeshKey& key) {
    return e.graphic == w.graphic && !e.key.empty() && e.key == key.bytes() &&
           (!e.visible || e.item.object.get() == &w.graphic->gameObject());
}

}  // namespace

void BuildDrawList(const std::vector<Widget>& widgets, UIDrawList& out, DrawCache& cache) {
    const Vec2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    // The common case, an idle frame: every widget at its old place with its old key.
    if (screen == cache.screenSize && widgets.size() == cache.entries.size()) {
        size_t same = 0;
        while (same < widgets.size() &&
               KeyUnchanged(cache.entries[same], widgets[same], cache.key))
            ++same;
        // Returning here leaves `out` as it was, so a cache must always be used with the list it
        // last filled.
        if (same == widgets.size()) return;
    }
    // The count matters by itself: when the last widget goes away, the remaining ones all match at
    // their old places.
    bool changed = screen != cache.screenSize || widgets.size() != cache.entries.size();
    cache.screenSize = screen;
    std::vector<DrawCache::Entry>& old = cache.entries;
    std::vector<DrawCache::Entry>& next = cache.spare;
    next.resize(widgets.size());
    for (size_t i = 0; i < widgets.size(); ++i) {
        const Widget& w = widgets[i];
        const bool keyed = KeyOf(w, cache.key);
        DrawCache::Entry* hit = nullptr;
        // The old place is tried first, which spares the search over all entries for widgets that
        // did not shift.
        if (keyed && i < old.size() && Reusable(old[i], w, cache.key)) hit = &old[i];
        if (keyed && !hit) {
            // Not at its old place (widgets came or went before it): look among the rest.
            for (size_t j = 0; j < old.size() && !hit; ++j)
                if (old[j].graphic == w.graphic && Reusable(old[j], w, cache.key)) hit = &old[j];
        }
        if (hit) {
            // The vertices are still good, but the draw order may differ, so the list has to be
            // put together again.
            if (hit != &old[i]) changed = true;
            // Swapping hands over the vertex and key buffers without copying them.
            std::swap(next[i], *hit);
            // The old slot now holds a leftover from an earlier call, possibly with a matching
            // graphic and key. Clearing its graphic keeps later widgets from picking it up.
            hit->graphic = nullptr;
            continue;
        }
        changed = true;
        Build(w, cache, next[i]);
        // An empty key is refused by both KeyUnchanged and Reusable, so a widget that cannot give
        // a key is built again on every call.
        next[i].key = keyed ? std::string(cache.key.bytes()) : std::string();
    }
    // Needed even when nothing changed, since reused entries were moved into `next`. The former
    // entries become the spare, and their buffers serve the next call.
    old.swap(next);
    if (!changed) return;
    out.Clear();
    out.screenSize = screen;
    for (const DrawCache::Entry& e : cache.entries) {
        // Hidden widgets keep a cache entry, so entries and widgets line up by index, but get no
        // draw item.
        if (!e.visible || e.vertices.size() > UINT32_MAX - out.vertices.size()) continue;
        UIDrawItem item = e.item;
        // Offsets are set on a copy because they depend on what is drawn before: with three
        // 6-vertex widgets and the middle one hidden, the items start at 0 and 6.
        item.firstVertex = static_cast<uint32_t>(out.vertices.size());
        item.vertexCount = static_cast<uint32_t>(e.vertices.size());
        out.vertices.insert(out.vertices.end(), e.vertices.begin(), e.vertices.end());
        out.items.push_back(std::move(item));
    }
}

}  // namespace engine::ui_detail
