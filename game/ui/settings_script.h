#pragma once
// The settings panel's holder: screen-size factors against the 720 x 1280 reference,
// computed once per run, and a few example values.

#include <map>
#include <string>
#include <variant>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace game {

class SettingsScript : public engine::Behaviour {
public:
    static engine::Ref<SettingsScript> instance;  ///< The most recently created one.
    static float sens;                            ///< 0.01.
    static float mulX;                            ///< 720 / screen width.
    static float mulY;                            ///< 1280 / screen height.

    int exampleInt = 1;
    float exampleFloat = 2.3f;
    std::string exampleString = "testString";

    void Awake();
    /// Computes mulX and mulY once per run, once the screen has a size.
    static void SetSensivity();

    using Value = std::variant<int, float, std::string>;
    const std::map<std::string, Value>& exampleValues() const { return values; }

    static void ResetStatics();

private:
    void AddValues();

    static bool once;
    std::map<std::string, Value> values;
};

}  // namespace game
