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
    std::vector<ui_detail::Widget> widgets;
    bool widgetsStale = true;
    ui_detail::PointerDispatcher pointers;
    UIDrawList drawList;
    Ref<InputField> focused;
    std::string typed;

    void Collect() {
        std::erase_if(canvases, [](const Ref<Canvas>& c) { return !c; });
        ui_detail::CollectWidgets(canvases, widgets);
        widgetsStale = false;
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
    impl_->widgetsStale = true;
}

void UISystem::RemoveCanvas(Canvas* canvas) {
    std::erase_if(impl_->canvases, [canvas](const Ref<Canvas>& c) { return c.get() == canvas; });
    impl_->widgetsStale = true;
}

Object* UISystem::Raycast(Vec2 screen) {
    impl_->Collect();
    return ui_detail::RaycastWidgets(impl_->widgets, screen);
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
        impl_->widgetsStale = true;
        auto raycast = [this](Vec2 at) {
            if (impl_->widgetsStale) impl_->Collect();
            return ui_detail::RaycastWidgets(impl_->widgets, at);
        };
        auto onPress = [this](Object* pressed) {
            InputField* f = impl_->focused.get();
            if (!f) return;
            for (Object* o = pressed; o; o = o->parentObject())
                if (o == &f->gameObject()) return;
            f->DeactivateInputField();
        };
        impl_->pointers.Process(input.pointers, dragThreshold, raycast, onPress,
                                impl_->widgetsStale);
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
    RebuildDrawList();
}

void UISystem::RebuildDrawList() {
    impl_->Collect();
    ui_detail::BuildDrawList(impl_->widgets, impl_->drawList);
}

const UIDrawList& UISystem::drawList() const { return impl_->drawList; }

void UISystem::TypeText(std::string_view utf8) { impl_->typed += utf8; }

InputField* UISystem::focusedField() const { return impl_->focused.get(); }

void UISystem::SetFocus(InputField* field) {
    InputField* old = impl_->focused.get();
    if (old == field) return;
    impl_->focused = field;
    if (old) old->onEndEdit.Invoke(old->text);
}

}  // namespace engine
