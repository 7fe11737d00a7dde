#pragma once
// The developer panel's inspector: lists the reflected fields of the object whose path is
// typed into its field ("Boat", "Canvas/UpgradeCanvas"), behaviour by behaviour. A field with a
// conditional attribute is greyed out or left out as the attribute says; a field with a button
// attribute becomes a button that calls its method on that behaviour.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/ui/pointer_events.h"

#include <string>
#include <vector>

namespace engine {
class InputField;
class Object;
class Text;
}  // namespace engine

namespace game {

class DevInspector : public engine::Behaviour {
public:
    /// Most lines listed; the rest is counted in a last line.
    static constexpr size_t kMostLines = 28;

    engine::Ref<engine::InputField> pathField;  ///< The inspected object's path.
    engine::Ref<engine::Text> output;           ///< The listing.
    /// Holds the method buttons, laid out in a row from its left edge. Optional.
    engine::Ref<engine::Object> buttons;

    /// Lists the object at the typed path (the boat when the field is empty).
    void Inspect();

    /// The listing for `o`, one line per entry, without the line limit.
    static std::vector<std::string> Describe(const engine::Object& o);

private:
    void MakeButtons(engine::Object& target);
};

/// A method button made by the inspector: a click calls `method` on `target`.
class InspectorCall : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    engine::Ref<engine::Behaviour> target;
    std::string method;

    void OnPointerClick(engine::PointerEventData& event) override;
};

}  // namespace game
