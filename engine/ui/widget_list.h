#pragma once
// Private to engine/ui: the graphics of all visible canvases in draw order with their
// frames, as the UISystem hit-tests and draws them. The tree of objects they hang from is
// kept between frames and walked again only when the hierarchy (or the set or order of
// canvases) changed; frames and alphas are worked out from it whenever they are needed.

#include "engine/core/handle.h"
#include "engine/ui/mesh_key.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_layout.h"

#include <cstdint>
#include <vector>

namespace engine {
class BaseMeshEffect;
class Canvas;
class CanvasGroup;
class Graphic;
class Object;
class RectTransform;
}  // namespace engine

namespace engine::ui_detail {

struct Widget {
    Graphic* graphic = nullptr;  // valid until the hierarchy changes
    const Canvas* canvas = nullptr;
    RectFrame frame;
    float alpha = 1;     // product of the canvas groups above
    bool blocks = true;  // no canvas group above turns raycasts off
    // The graphic's enabled mesh effects in component order, valid while the tree that
    // listed them holds. Not listed: the object's components are walked.
    BaseMeshEffect* const* effects = nullptr;
    uint32_t effectCount = 0;
    bool effectsListed = false;
};

/// The visible part of the canvases' hierarchy, in visit order.
struct WidgetTree {
    struct Node {
        const Object* object = nullptr;
        const RectTransform* rect = nullptr;  // null: passes its parent's frame through
        const Canvas* canvas = nullptr;       // the root canvas, for root nodes
        int32_t parent = -1;                  // index in nodes; -1 for a root canvas
        uint32_t firstGroup = 0, groupCount = 0;  // slice of groups
    };
    struct Entry {
        Graphic* graphic;
        uint32_t node;
        uint32_t firstEffect, effectCount;  // slice of effects
    };
    std::vector<Node> nodes;
    std::vector<CanvasGroup*> groups;       // enabled ones
    std::vector<Entry> graphics;            // enabled ones, bottom first
    std::vector<BaseMeshEffect*> effects;  // enabled ones, in component order per graphic

    // What the tree was built from.
    uint64_t hierarchy = 0;
    uint64_t canvasSet = 0;
    struct RootKey {
        const Canvas* canvas;
        int mode, order;
        bool operator==(const RootKey&) const = default;
    };
    std::vector<RootKey> roots;
    bool built = false;

    struct Placed {
        RectFrame frame;
        float alpha;
        bool blocks;
    };
    std::vector<Placed> placed;  // LayOut's scratch, one per node
    // Hit tests' own placements, worked out node by node as a test first needs them.
    std::vector<Placed> hitPlaced;
    std::vector<uint8_t> hitReady;

    /// True while nothing it was built from has changed.
    bool Holds(uint64_t canvasSetVersion) const;
};

/// Walks every enabled graphic under the active root canvases into `out`. Canvases stack
/// by render mode (camera below overlay), sortingOrder, then creation.
void CollectTree(const std::vector<Ref<Canvas>>& canvases, uint64_t canvasSetVersion,
                 WidgetTree& out);
/// Frames and alphas of the tree's graphics as things stand now, bottom first.
void LayOut(WidgetTree& tree, std::vector<Widget>& out);
/// Both, for callers without a cache.
void CollectWidgets(const std::vector<Ref<Canvas>>& canvases, std::vector<Widget>& out);
/// The object of the top-most widget catching input at `screen`, or null.
Object* RaycastWidgets(const std::vector<Widget>& widgets, Vec2 screen);
/// Forgets the tree's hit-test placements: rect fields may have changed since.
void ForgetHitPlacements(WidgetTree& tree);
/// The same answer as RaycastWidgets over LayOut's widgets, laying out only the graphics
/// that catch input (and their parents), each once until ForgetHitPlacements.
Object* RaycastTree(WidgetTree& tree, Vec2 screen);
/// Meshes of the widgets in screen pixels.
void BuildDrawList(const std::vector<Widget>& widgets, UIDrawList& out);

/// Each widget's finished vertices and draw item with the key they were built from.
struct DrawCache {
    struct Entry {
        const Graphic* graphic = nullptr;
        std::string key;  // empty: built every time
        UIDrawItem item;
        VertexStream vertices;  // screen pixels
        bool visible = false;
    };
    std::vector<Entry> entries, spare;  // in draw order
    Vec2 screenSize{-1, -1};
    MeshKey key;  // scratch
    VertexStream mesh;
    uint64_t rebuilt = 0;  ///< Widgets built again, over the cache's life (tests, tools).
};
/// The same, building again only the widgets whose key changed; `out` is left as it is when
/// none did (it must be the list this cache built last).
void BuildDrawList(const std::vector<Widget>& widgets, UIDrawList& out, DrawCache& cache);

}  // namespace engine::ui_detail
