#pragma once
// A single-line text input: a press on it takes the keyboard focus; typed characters go
// into `text` (within characterLimit and the content type); Return, or a press elsewhere,
// ends the edit. The label shows `text`, the placeholder shows while it is empty.
//
// Typing comes from the window's text events (UISystem::TypeText) and, for headless runs
// and tests, from the key names of the input state ("a".."z", "0".."9", "space",
// "backspace", "return").

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/ui/event_list.h"
#include "engine/ui/pointer_events.h"

#include <string>
#include <string_view>

namespace engine {

class Text;

class InputField : public Behaviour, public IPointerDownHandler {
public:
    enum class ContentType { Standard = 0, IntegerNumber = 1, DecimalNumber = 2 };

    std::string text;        ///< The edited text; setting it directly does not notify.
    int characterLimit = 0;  ///< Most characters (code points) kept; 0: no limit.
    ContentType contentType = ContentType::Standard;
    bool interactable = true;
    Ref<Text> textComponent;                ///< Label that shows the text.
    Ref<Object> placeholder;                ///< Shown while the text is empty.
    EventList<std::string> onValueChanged;  ///< After every change, with the new text.
    EventList<std::string> onEndEdit;       ///< When the edit ends, with the text.

    /// Replaces the text (limit and content type applied); notifies when it changed.
    void SetText(std::string_view value);
    /// Appends typed characters, one at a time through the limit and content type filter.
    void AppendText(std::string_view typed);
    /// Removes the last character.
    void Backspace();

    bool isFocused() const;
    /// Takes the keyboard focus (ending the edit of another field).
    void ActivateInputField();
    /// Ends the edit: onEndEdit runs if this field had the focus.
    void DeactivateInputField();

    void OnPointerDown(PointerEventData& event) override;
    void LateUpdate();
    void OnDisable();

private:
    bool Accepts(char32_t c, const std::string& current) const;
    /// Appends what the limit and content type let through.
    void Append(std::string& into, std::string_view typed) const;
};

}  // namespace engine
