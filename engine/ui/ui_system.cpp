#include "engine/ui/ui_system.h"

#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_field.h"
#include "engine/ui/pointer_dispatch.h"
#include "engine/ui/widget_list.h"

#include <algorithm>
#include <string>
#include <vector>

namespace engine {

struct UISystem::Impl {
    std::vector<Ref<Canvas>> canvases;
    uint64_t canvasSet = 1;  // rises as canvases come and go
    ui_detail::WidgetTree tree;
    std::vector<ui_detail::Widget> widgets;
    // Hit tests lay out only what they test; stale once game code may have moved widgets.
    bool hitsStale = true;
    ui_detail::PointerDispatcher pointers;
    UIDrawList drawList;
    ui_detail::DrawCache drawCache;  // widgets whose key is unchanged keep their vertices
    bool drawListStale = true;
    Ref<InputField> focused;
    std::string typed;

    /// Widgets with their frames as things stand: the tree is walked again only when the
    /// hierarchy or the canvases changed; frames are always worked out afresh (rect fields
    /// are plain fields that game code writes).
    void Collect() {
        if (!tree.Holds(canvasSet)) {
            std::erase_if(canvases, [](const Ref<Canvas>& c) { return !c; });
            ui_detail::CollectTree(canvases, canvasSet, tree);
        }
        ui_detail::LayOut(tree, widgets);
    }

    /// The tree for hit tests, with its placements forgotten.
    void PrepareHits() {
        if (!tree.Holds(canvasSet)) {
            std::erase_if(canvases, [](const Ref<Canvas>& c) { return !c; });
            ui_detail::CollectTree(canvases, canvasSet, tree);
        }
        ui_detail::ForgetHitPlacements(tree);
        hitsStale = false;
    }

    void RebuildDrawList() {
        Collect();
        ui_detail::BuildDrawList(widgets, drawList, drawCache);
        drawListStale = false;
    }
};

UISystem::UISystem() : impl_(std::make_unique<Impl>()) {}
UISystem::~UISystem() = default;

UISystem* UISystem::Get() {
    World* w = World::Current();
    return w ? w->GetSystem<UISystem>() : nullptr;
}

UISystem* UISystem::Ensure() {
    World* w = World::Current();
    if (!w) return nullptr;
    if (auto* s = w->GetSystem<UISystem>()) return s;
    return &w->AddSystem<UISystem>();
}

void UISystem::AddCanvas(Canvas* canvas) {
    auto& list = impl_->canvases;
    if (std::find(list.begin(), list.end(), canvas) == list.end()) list.emplace_back(canvas);
    ++impl_->canvasSet;
    impl_->hitsStale = true;
}

void UISystem::RemoveCanvas(Canvas* canvas) {
    std::erase_if(impl_->canvases, [canvas](const Ref<Canvas>& c) { return c.get() == canvas; });
    ++impl_->canvasSet;
    impl_->hitsStale = true;
}

Object* UISystem::Raycast(Vec2 screen) {
    impl_->PrepareHits();
    return ui_detail::RaycastTree(impl_->tree, screen);
}

bool UISystem::IsPointerOverUI(int pointerId) {
    for (const Pointer& p : Input::pointers())
        if (p.id == pointerId) return Raycast(p.position) != nullptr;
    return false;
}

namespace {

/// The characters a key name types, for runs without text events.
std::string_view KeyText(std::string_view key) {
    static const std::string_view kSame = "abcdefghijklmnopqrstuvwxyz0123456789";
    if (key.size() == 1 && kSame.find(key[0]) != std::string_view::npos) return key;
    if (key == "space") return " ";
    if (key == "minus") return "-";
    if (key == "period") return ".";
    return {};
}

}  // namespace

void UISystem::BeginFrame() {
    const InputState& input = Input::State();
    if (!input.pointers.empty()) {
        // The scene may have changed since the last frame's layout.
        impl_->hitsStale = true;
        auto raycast = [this](Vec2 at) {
            if (impl_->hitsStale) impl_->PrepareHits();
            return ui_detail::RaycastTree(impl_->tree, at);
        };
        auto onPress = [this](Object* pressed) {
            InputField* f = impl_->focused.get();
            if (!f) return;
            for (Object* o = pressed; o; o = o->parentObject())
                if (o == &f->gameObject()) return;
            f->DeactivateInputField();
            // Its end-of-edit listeners may move widgets before the press is tested.
            impl_->hitsStale = true;
        };
        // A handler that ran may have moved widgets: the next test lays out afresh.
        impl_->pointers.Process(input.pointers, dragThreshold, raycast, onPress, impl_->hitsStale);
    }
    InputField* f = impl_->focused.get();
    if (f && !f->isActiveAndEnabled()) SetFocus(nullptr);
    std::string typed = std::move(impl_->typed);
    impl_->typed.clear();
    f = impl_->focused.get();
    if (!f) return;
    for (const std::string& key : input.downThisFrame) {
        if (key != "backspace" && key != "return") {
            if (typeFromKeyNames) typed += KeyText(key);
            continue;
        }
        f->AppendText(typed);
        typed.clear();
        if (key == "backspace") f->Backspace();
        if (key == "return") return f->DeactivateInputField();
    }
    f->AppendText(typed);
}

void UISystem::AfterLateUpdate() {
    beforeLayout.Invoke();
    // Built when a renderer asks: headless runs never do.
    impl_->drawListStale = true;
}

void UISystem::RebuildDrawList() { impl_->RebuildDrawList(); }

uint64_t UISystem::widgetsRebuilt() const { return impl_->drawCache.rebuilt; }

const UIDrawList& UISystem::drawList() const {
    // The list belongs to the frame: the first reader after the frame's updates builds it.
    if (impl_->drawListStale) impl_->RebuildDrawList();
    return impl_->drawList;
}

void UISystem::TypeText(std::string_view utf8) { impl_->typed += utf8; }

InputField* UISystem::focusedField() const { return impl_->focused.get(); }

void UISystem::SetFocus(InputField* field) {
    InputField* old = impl_->focused.get();
    if (old == field) return;
    impl_->focused = field;
    if (old) old->onEndEdit.Invoke(old->text);
}

}  // namespace engine
