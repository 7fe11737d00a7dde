#pragma once
// Field attributes for the developer inspector: a field can be shown only while other fields
// (flags, references) say so, and a field can stand for a button that calls a method. They
// are attached to a registered type's field by name and change nothing else about it.

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Behaviour;
}

namespace game {

/// Shows a field only while its source fields are set (a true flag, a reference to something,
/// a non-zero number, a non-empty text). Otherwise the field is greyed out, or left out with
/// HideInInspector.
struct ConditionalHideAttribute {
    std::string ConditionalSourceField;
    std::string ConditionalSourceField2;
    std::vector<std::string> ConditionalSourceFields;
    std::vector<bool> ConditionalSourceFieldInverseBools;  ///< Per entry of the list above.
    bool HideInInspector = false;  ///< Leave the field out rather than grey it out.
    bool Inverse = false;          ///< Show while the condition does not hold.
    bool UseOrLogic = false;       ///< Any source suffices instead of all.
    bool InverseCondition1 = false;
    bool InverseCondition2 = false;

    explicit ConditionalHideAttribute(std::string source);
    // A quoted name would otherwise pick the flag-only form (pointer to bool beats the
    // conversion to a string).
    explicit ConditionalHideAttribute(const char* source) : ConditionalHideAttribute(std::string(source)) {}
    ConditionalHideAttribute(const char* source, bool hideInInspector)
        : ConditionalHideAttribute(std::string(source), hideInInspector) {}
    ConditionalHideAttribute(const char* source, bool hideInInspector, bool inverse)
        : ConditionalHideAttribute(std::string(source), hideInInspector, inverse) {}
    ConditionalHideAttribute(std::string source, bool hideInInspector);
    ConditionalHideAttribute(std::string source, bool hideInInspector, bool inverse);
    explicit ConditionalHideAttribute(bool hideInInspector);
    ConditionalHideAttribute(std::vector<std::string> sources, std::vector<bool> inverseBools,
                             bool hideInInspector, bool inverse);
    ConditionalHideAttribute(std::vector<std::string> sources, bool hideInInspector, bool inverse);
};

/// The field stands for a button that calls `MethodName` (a method registered by name).
struct InspectorButtonAttribute {
    static constexpr float kDefaultButtonWidth = 120;
    std::string MethodName;
    float ButtonWidth = kDefaultButtonWidth;  ///< Canvas units.

    explicit InspectorButtonAttribute(std::string methodName) : MethodName(std::move(methodName)) {}
};

/// How the inspector shows a field.
enum class FieldShow { shown, greyed, hidden };

/// Attaches an attribute to field `field` of the type registered as `type`; a later one
/// replaces an earlier one of the same kind. Call from a type's registration.
void SetFieldAttribute(std::string_view type, std::string_view field, ConditionalHideAttribute a);
void SetFieldAttribute(std::string_view type, std::string_view field, InspectorButtonAttribute a);
/// The attribute on that field, or null.
const ConditionalHideAttribute* FindConditionalHide(std::string_view type, std::string_view field);
const InspectorButtonAttribute* FindInspectorButton(std::string_view type, std::string_view field);

/// How `field` of `self` shows under its conditional attribute (shown without one). A source
/// field that does not exist counts as set, so a misspelt name never hides a field.
FieldShow ShowField(const engine::Behaviour& self, std::string_view field);

}  // namespace game
