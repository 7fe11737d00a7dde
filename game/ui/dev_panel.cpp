#include "game/ui/dev_panel.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/ui/input_field.h"
#include "game/framework/dev_option.h"
#include "game/framework/sa.h"

#include <charconv>
#include <memory>

namespace game {


CS_TYPE(DevPanel) {
    CS_FIELD(ipf);
    r.Method("Call", &DevPanel::Call);
    r.Method("ChangeLevel", &DevPanel::ChangeLevel);
    r.Method("ResetData", &DevPanel::ResetData);
}

CS_TYPE(DevOnly) {}

std::optional<int32_t> DevPanel::ParseLevel(std::string_view text) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    const bool plus = !text.empty() && text.front() == '+';
    if (plus) text.remove_prefix(1);
    // One sign at most: from_chars would take the "-" of "+-1" as the number's own.
    if (text.empty() || text.front() == '+' || (plus && text.front() == '-')) return std::nullopt;
    int32_t value = 0;
    // from_chars refuses values outside 32 bits instead of wrapping them.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

void DevPanel::ChangeLevel() {
    const engine::InputField* field = ipf.get();
    if (!field) return;
    const std::optional<int32_t> level = ParseLevel(field->text);
    if (!level) return;
    // The save counts completed levels; a negative count would be a broken record.
    if (*level < 0) {
        engine::Log::Warning("DevPanel: level " + std::to_string(*level) + " is below 0; kept " +
                             std::to_string(SA::GetLevel()));
        return;
    }
    SA::SetLevel(*level);
}

void DevPanel::ResetData() { SA::ResetRecord(); }

namespace {
#ifdef NDEBUG
constexpr bool kDevelopmentBuild = false;
#else
constexpr bool kDevelopmentBuild = true;
#endif
}  // namespace

bool DevOnly::Allowed() {
    if (DevOption::On()) return true;
    // A development build whose settings asset is not marked for release.
    const SettingsData* settings = SA::State().settings;
    const bool releaseAsset = settings && settings->releaseSettings.buildType == BuildType::release;
    return kDevelopmentBuild && !releaseAsset;
}

void DevOnly::Awake() {
    if (!Allowed()) gameObject().SetActive(false);
}

}  // namespace game
