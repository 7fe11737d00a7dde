/*
 * Keeps a table of inspector attributes keyed by type and field name, and works out from it how a
 * field of a live object is shown. Type registrations fill the table through the setters, and the
 * lookups return pointers into it. ShowField reads the source fields through reflection, combines
 * them into one condition and turns that into shown, greyed or hidden.
 */
#include "game/ui/inspector_attributes.h"

#include "engine/core/behaviour.h"
#include "engine/core/type_info.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <utility>

namespace game {
namespace {

// The two kinds are held apart, so one field can carry both and setting one leaves the other in
// place.
struct Attributes {
    std::optional<ConditionalHideAttribute> hide;
    std::optional<InspectorButtonAttribute> button;
};

// Filled by type registrations at start-up, read-only afterwards.
std::map<std::string, Attributes, std::less<>>& Table() {
    // Built on first use, so registrations that run during static initialisation find it ready
    // whatever the order of the source files. Map entries do not move when others are added, so
    // pointers returned by the lookups stay valid.
    static std::map<std::string, Attributes, std::less<>> table;
    return table;
}

// Gives for example "HintLine.lineY". Setters and lookups must both build their keys here to meet
// at the same entry.
std::string Key(std::string_view type, std::string_view field) {
    return std::string(type) + "." + std::string(field);
}

const Attributes* Find(std::string_view type, std::string_view field) {
    const auto& t = Table();
    const auto it = t.find(Key(type, field));
    return it == t.end() ? nullptr : &it->second;
}

// Decides whether a source field counts as set, by writing it to JSON and judging the result by
// its kind. This way one test serves every field type that reflection can write.
bool Set(const engine::Behaviour& self, const std::string& field) {
    const engine::FieldInfo* f = self.type().FindField(field);
    // A name the type does not have counts as set.
    if (!f) return true;
    nlohmann::json v;
    f->write(&self, v);
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v.get<double>() != 0;
    if (v.is_string()) return !v.get<std::string>().empty();
    if (v.is_array() || v.is_object()) return !v.empty();
    return false;  // null: an empty reference
}

}  // namespace

ConditionalHideAttribute::ConditionalHideAttribute(std::string source)
    : ConditionalSourceField(std::move(source)) {}
ConditionalHideAttribute::ConditionalHideAttribute(std::string source, bool hideInInspector)
    : ConditionalSourceField(std::move(source)), HideInInspector(hideInInspector) {}
ConditionalHideAttribute::ConditionalHideAttribute(std::string source, bool hideInInspector, bool inverse)
    : ConditionalSourceField(std::move(source)), HideInInspector(hideInInspector), Inverse(inverse) {}
// Names no source, so ShowField has no condition to evaluate for it.
ConditionalHideAttribute::ConditionalHideAttribute(bool hideInInspector) : HideInInspector(hideInInspector) {}
ConditionalHideAttribute::ConditionalHideAttribute(std::vector<std::string> sources,
                                                   std::vector<bool> inverseBools,
                                                   bool hideInInspector, bool inverse)
    : ConditionalSourceFields(std::move(sources)),
      ConditionalSourceFieldInverseBools(std::move(inverseBools)),
      HideInInspector(hideInInspector),
      Inverse(inverse) {}
// Leaves the per-entry inversion list empty, so no listed source is inverted on its own.
ConditionalHideAttribute::ConditionalHideAttribute(std::vector<std::string> sources,
                                                   bool hideInInspector, bool inverse)
    : ConditionalSourceFields(std::move(sources)), HideInInspector(hideInInspector), Inverse(inverse) {}

void SetFieldAttribute(std::string_view type, std::string_view field, ConditionalHideAttribute a) {
    // Indexing creates the entry when the field has none yet.
    Table()[Key(type, field)].hide = std::move(a);
}

void SetFieldAttribute(std::string_view type, std::string_view field, InspectorButtonAttribute a) {
    Table()[Key(type, field)].button = std::move(a);
}

// Null both when the field has no entry and when its entry holds only a button.
const ConditionalHideAttribute* FindConditionalHide(std::string_view type, std::string_view field) {
    const Attributes* a = Find(type, field);
    return a && a->hide ? &*a->hide : nullptr;
}

const InspectorButtonAttribute* FindInspectorButton(std::string_view type, std::string_view field) {
    const Attributes* a = Find(type, field);
    return a && a->button ? &*a->button : nullptr;
}

// The attribute is looked up under the name of the object's own type, so it must have been
// registered under that same name. Example: with sources set and unset, the default logic gives
// false and the field is greyed, or hidden with HideInInspector; UseOrLogic gives true and the
// field is shown.
FieldShow ShowField(const engine::Behaviour& self, std::string_view field) {
    const ConditionalHideAttribute* a = FindConditionalHide(self.type().name, field);
    if (!a) return FieldShow::shown;
    // Each source, inverted on its own where asked, then all (or any) of them.
    std::vector<bool> values;
    // Comparing with != flips the value when the inversion flag is true and keeps it otherwise.
    if (!a->ConditionalSourceField.empty())
        values.push_back(Set(self, a->ConditionalSourceField) != a->InverseCondition1);
    if (!a->ConditionalSourceField2.empty())
        values.push_back(Set(self, a->ConditionalSourceField2) != a->InverseCondition2);
    for (size_t i = 0; i < a->ConditionalSourceFields.size(); ++i) {
        // The inversion list may be shorter than the source list; sources past its end are taken
        // as they are.
        const bool invert = i < a->ConditionalSourceFieldInverseBools.size() &&
                            a->ConditionalSourceFieldInverseBools[i];
        values.push_back(Set(self, a->ConditionalSourceFields[i]) != invert);
    }
    // Starts at the value that does not sway the result: true when all must hold, false when any
    // suffices.
    bool enabled = !a->UseOrLogic;
    for (bool v : values) enabled = a->UseOrLogic ? (enabled || v) : (enabled && v);
    if (values.empty()) enabled = true;  // no source names a condition: nothing to hide by
    // Applied after the sources are combined, so it turns the whole condition round and not each
    // source.
    if (a->Inverse) enabled = !enabled;
    if (enabled) return FieldShow::shown;
    return a->HideInInspector ? FieldShow::hidden : FieldShow::greyed;
}

}  // namespace game
