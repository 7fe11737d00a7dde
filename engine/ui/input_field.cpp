/*
 * Edits a string through one filter and announces the result. Appending and replacing both build
 * the next string first, compare it with the current one, and only then store it and notify, so
 * listeners run with the field already updated. Which field has the focus is held by UISystem, not
 * here. The label and placeholder follow in LateUpdate, which also picks up direct writes to the
 * text.
 */
#include "engine/ui/input_field.h"

#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_list_codec.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/utf8.h"

namespace engine {

CS_ENUM(InputField::ContentType, "Standard", "IntegerNumber", "DecimalNumber");

CS_TYPE(InputField) {
    CS_FIELD(text);
    CS_FIELD(characterLimit);
    CS_FIELD(contentType);
    CS_FIELD(interactable);
    CS_FIELD(textComponent);
    CS_FIELD(placeholder);
    CS_FIELD(onValueChanged);
    CS_FIELD(onEndEdit);
}

// `current` is what has been kept so far, so the answer depends on position: a minus passes only
// as the first character, a point only once. In DecimalNumber, "1-.5.2" typed into an empty field
// becomes "1.52".
bool InputField::Accepts(char32_t c, const std::string& current) const {
    if (c < 0x20 || c == 0x7F) return false;
    switch (contentType) {
        case ContentType::Standard:
            return true;
        case ContentType::IntegerNumber:
            return (c >= U'0' && c <= U'9') || (c == U'-' && current.empty());
        case ContentType::DecimalNumber:
            return (c >= U'0' && c <= U'9') || (c == U'-' && current.empty()) ||
                   (c == U'.' && current.find('.') == std::string::npos);
    }
    return false;
}

void InputField::Append(std::string& into, std::string_view typed) const {
    size_t count = ui_detail::CountCodePoints(into);
    for (char32_t c : ui_detail::DecodeUtf8(typed)) {
        // A full field ends the loop, while a refused character is only skipped and uses up none
        // of the limit.
        if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
        if (!Accepts(c, into)) continue;
        ui_detail::AppendUtf8(into, c);
        ++count;
    }
}

void InputField::AppendText(std::string_view typed) {
    std::string next = text;
    Append(next, typed);
    if (next == text) return;
    text = std::move(next);
    onValueChanged.Invoke(text);
}

void InputField::SetText(std::string_view value) {
    std::string next;
    Append(next, value);
    if (next == text) return;
    text = std::move(next);
    onValueChanged.Invoke(text);
}

void InputField::Backspace() {
    if (text.empty()) return;
    ui_detail::PopCodePoint(text);
    onValueChanged.Invoke(text);
}

bool InputField::isFocused() const {
    const UISystem* s = UISystem::Get();
    return s && s->focusedField() == this;
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !interactable || !CanvasGroup::AllowsInteraction(gameObject()))
        return;
    if (UISystem* s = UISystem::Ensure()) s->SetFocus(this);
}

void InputField::DeactivateInputField() {
    if (!isFocused()) return;
    // isFocused() has just found a UISystem, so Get() is not null here.
    UISystem::Get()->SetFocus(nullptr);
}

void InputField::OnPointerDown(PointerEventData&) { ActivateInputField(); }

void InputField::LateUpdate() {
    // Compared first, so an unchanged label is not written every frame.
    if (Text* label = textComponent.get(); label && label->text != text) label->text = text;
    if (Object* p = placeholder.get(); p && p->activeSelf() != text.empty())
        p->SetActive(text.empty());
}

void InputField::OnDisable() { DeactivateInputField(); }

}  // namespace engine
