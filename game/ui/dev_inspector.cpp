/*
 * Finds an object by its typed path, prints its reflected fields as text and builds clickable
 * buttons for fields that carry a button attribute. Inspect drives both halves: Describe produces
 * the lines, and MakeButtons fills the row once the old buttons are destroyed. For each field,
 * FindInspectorButton and ShowField decide whether it goes to the text, to the row or nowhere.
 * Each button carries an InspectorCall that holds the behaviour and a method name and looks the
 * method up when clicked.
 */
#include "game/ui/dev_inspector.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/inspector_attributes.h"

#include <nlohmann/json.hpp>

namespace game {
namespace {

constexpr size_t kMostValueChars = 40;
constexpr float kButtonHeight = 56;
constexpr float kButtonGap = 8;

std::string Value(const engine::Behaviour& b, const engine::FieldInfo& f) {
    nlohmann::json v;
    f.write(&b, v);
    std::string s = v.dump();
    // The dots count towards the limit: a 50-character dump keeps its first 37 and gains three
    // dots, 40 in all, while one of exactly 40 stays whole.
    if (s.size() > kMostValueChars) s = s.substr(0, kMostValueChars - 3) + "...";
    return s;
}

}  // namespace

CS_TYPE(DevInspector) {
    CS_FIELD(pathField);
    CS_FIELD(output);
    CS_FIELD(buttons);
    r.Method("Inspect", &DevInspector::Inspect);
}

CS_TYPE(InspectorCall) {}

std::vector<std::string> DevInspector::Describe(const engine::Object& o) {
    std::vector<std::string> lines{o.Path() + (o.activeInHierarchy() ? "" : " (inactive)")};
    for (const auto& b : o.behaviours()) {
        const engine::TypeInfo& type = b->type();
        lines.push_back(type.name + (b->enabled() ? "" : " (off)"));
        for (const engine::FieldInfo* f : type.AllFields()) {
            // Tested before ShowField, so a button field never gets a text line, even when its
            // condition hides it from the row too.
            if (FindInspectorButton(type.name, f->name)) continue;  // shown as a button
            const FieldShow show = ShowField(*b, f->name);
            if (show == FieldShow::hidden) continue;
            lines.push_back(std::string(show == FieldShow::greyed ? "  - " : "  ") + f->name + ": " +
                            Value(*b, *f));
        }
    }
    return lines;
}

void DevInspector::Inspect() {
    std::string path = pathField ? pathField->text : std::string();
    while (!path.empty() && path.back() == ' ') path.pop_back();
    while (!path.empty() && path.front() == ' ') path.erase(path.begin());
    // Runs after the trimming, so a field holding only spaces also falls back to this path.
    if (path.empty()) path = "Boat";
    engine::Object* target = engine::FindObject(path);
    std::string text;
    if (!target) {
        text = "no object \"" + path + "\"";
    } else {
        const std::vector<std::string> lines = Describe(*target);
        // With 30 lines, 28 are printed and the last line reads "... 2 more lines".
        for (size_t i = 0; i < lines.size() && i < kMostLines; ++i) text += lines[i] + "\n";
        if (lines.size() > kMostLines)
            text += "... " + std::to_string(lines.size() - kMostLines) + " more lines";
    }
    if (output) output->text = text;
    // The row is cleared even when no object was found, so no button of the previous object stays
    // clickable. MakeButtons uses the row without a null check and relies on this test.
    if (engine::Object* row = buttons.get()) {
        for (const auto& child : row->children()) engine::Destroy(child.get());
        if (target) MakeButtons(*target);
    }
}

void DevInspector::MakeButtons(engine::Object& target) {
    // Left edge of the next button, carried across all behaviours. Widths of 100 and 150 put
    // buttons at 0 and 108 and the next at 266; skipped fields do not advance it, so they leave no
    // holes.
    float x = 0;
    for (const auto& b : target.behaviours()) {
        const engine::TypeInfo& type = b->type();
        for (const engine::FieldInfo* f : type.AllFields()) {
            const InspectorButtonAttribute* a = FindInspectorButton(type.name, f->name);
            if (!a || ShowField(*b, f->name) == FieldShow::hidden) continue;
            // Checked here because a click on an unknown method name does nothing, which would
            // leave a dead button without a message.
            if (!type.FindMethod(a->MethodName)) {
                engine::Log::Warning("DevInspector: " + type.name + "." + f->name + " names method \"" +
                                     a->MethodName + "\", which " + type.name + " does not have");
                continue;
            }
            engine::Object* button = engine::CreateObject(a->MethodName);
            button->transform().SetParent(&buttons->transform(), false);
            auto* rt = button->AddComponent<engine::RectTransform>();
            // Anchor and pivot both sit at the left edge, halfway up, so x measures straight from
            // the row's left edge to the button's.
            rt->anchorMin = rt->anchorMax = {0, 0.5f};
            rt->pivot = {0, 0.5f};
            rt->sizeDelta = {a->ButtonWidth, kButtonHeight};
            rt->anchoredPosition = {x, 0};
            x += a->ButtonWidth + kButtonGap;
            auto* image = button->AddComponent<engine::Image>();
            image->sprite = "Sprites/ButtonBlue";
            image->type = engine::ImageType::Sliced;
            auto* call = button->AddComponent<InspectorCall>();
            call->target = b.get();
            call->method = a->MethodName;
            engine::Object* label = engine::CreateObject("Label");
            label->transform().SetParent(&button->transform(), false);
            auto* lrt = label->AddComponent<engine::RectTransform>();
            lrt->anchorMin = {0, 0};
            lrt->anchorMax = {1, 1};
            lrt->sizeDelta = {-8, -8};
            auto* t = label->AddComponent<engine::Text>();
            t->text = a->MethodName;
            t->fontSize = 24;
            t->resizeTextForBestFit = true;
            t->resizeTextMinSize = 10;
            t->resizeTextMaxSize = 24;
            t->color = engine::Color{1, 1, 1, 1};
            // The label covers most of the button but has no click handler, so it must not catch
            // the pointer ahead of the image below.
            t->raycastTarget = false;
        }
    }
}

void InspectorCall::OnPointerClick(engine::PointerEventData&) {
    engine::Behaviour* b = target.get();
    // The behaviour may have been destroyed since the button was made; the click is then ignored.
    if (!b) return;
    if (const engine::MethodFn* m = b->type().FindMethod(method)) (*m)(b, nullptr);
}

}  // namespace game
