#pragma once
// The settings panel's holder: screen-size factors against the 720 x 1280 reference,
// computed once per world, and a few example values.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/world_static.h"

#include <map>
#include <string>
#include <variant>

namespace game {

class SettingsScript : public engine::Behaviour {
public:
    static engine::WorldStatic<engine::Ref<SettingsScript>> instance;  ///< The newest one.
    static engine::WorldStatic<float> sens;  ///< 0.01.
    static engine::WorldStatic<float> mulX;  ///< 720 / screen width.
    static engine::WorldStatic<float> mulY;  ///< 1280 / screen height.

    int exampleInt = 1;
    float exampleFloat = 2.3f;
    std::string exampleString = "testString";

    void Awake();
    /// Computes mulX and mulY once per run, once the screen has a size.
    static void SetSensivity();

    using Value = std::variant<int, float, std::string>;
    const std::map<std::string, Value>& exampleValues() const { return values; }

private:
    void AddValues();

    static engine::WorldStatic<bool> once;
    std::map<std::string, Value> values;
};

}  // namespace game
