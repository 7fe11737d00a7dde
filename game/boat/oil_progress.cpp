#include "game/boat/oil_progress.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "game/boat/oil_trash.h"
#include "game/boat/ship_manager.h"
#include "game/framework/oil_progress_file.h"
#include "game/framework/sa.h"
#include "game/framework/settings_data.h"
#include "game/level/level_settings.h"

#include <algorithm>
#include <limits>
#include <string>

namespace game {

namespace {

// Where the save goes, the side file goes; with saving off neither is kept.
std::string ProgressPath() {
    const SettingsData* settings = SA::State().settings;
    if (settings && !settings->loadSettings.loadSaveData) return {};
    return OilProgressPathIn(engine::Application::persistentDataPath());
}

int32_t Entries(const std::vector<engine::Ref<engine::Object>>& trashes) {
    return static_cast<int32_t>(
        std::min<std::size_t>(trashes.size(), std::numeric_limits<int32_t>::max()));
}

// A slick cleared in an earlier play counts its remaining weight in oil units.
bool CountGoneSlick(engine::Object& entry) {
    OilTrash* slick = entry.GetComponent<OilTrash>();
    if (!slick) return false;
    // Hidden before its start, the slick still holds the authored percentage; a slick
    // starts unpainted, at 0, so it counts all it paid before it was pumped away.
    slick->percentage = 0;
    slick->ClearAmount();
    return true;
}

// The level keeps its registry; the oil of its slicks is kept from here, at program start.
[[maybe_unused]] const bool kKept =
    (LevelSettings::SetKeeper(
         {.restore = &RestoreOilProgress, .save = &SaveOilProgress, .countGone = &CountGoneSlick}),
     true);

}  // namespace

void RestoreOilProgress(const std::vector<engine::Ref<engine::Object>>& trashes) {
    const std::string path = ProgressPath();
    if (path.empty()) return;
    OilProgress p;
    std::string error;
    if (!ReadOilProgress(path, p, error)) {
        if (!error.empty()) engine::Log::Warning("oil: " + error + "; the slicks start unpumped");
        return;
    }
    if (p.level != SA::Data().level || p.entries != Entries(trashes)) return;
    for (const SlickProgress& s : p.slicks) {
        engine::Object* entry = trashes[static_cast<std::size_t>(s.index)].get();
        OilTrash* slick = entry && entry->activeSelf() ? entry->GetComponent<OilTrash>() : nullptr;
        if (!slick) continue;
        if (!slick->Restore(s.percentage, s.paid, s.paint))
            engine::Log::Warning("oil: " + path + ": slick " + std::to_string(s.index) + " (\"" +
                                 entry->Path() + "\") does not match its saved paint; it starts unpumped");
    }
    if (ShipManager* ships = ShipManager::scr.get()) {
        ships->currentOil = std::clamp(p.onBoard, 0, std::max(0, SA::Data().capacityOil));
        ships->ChangeOilBag();
    }
}

void SaveOilProgress(const std::vector<engine::Ref<engine::Object>>& trashes, bool won) {
    const std::string path = ProgressPath();
    if (path.empty()) return;
    OilProgress p;
    p.level = SA::Data().level;
    if (!won) {
        p.entries = Entries(trashes);
        for (int32_t i = 0; i < p.entries; ++i) {
            engine::Object* entry = trashes[static_cast<std::size_t>(i)].get();
            if (!entry || !entry->activeInHierarchy()) continue;
            const OilTrash* slick = entry->GetComponent<OilTrash>();
            if (!slick || (slick->paid() == 0 && slick->Painted() <= 0)) continue;
            p.slicks.push_back({i, slick->percentage, slick->paid(), slick->PaintRuns()});
        }
        if (const ShipManager* ships = ShipManager::scr.get()) p.onBoard = std::max(0, ships->currentOil);
    }
    std::string error;
    if (!WriteOilProgress(path, p, error)) engine::Log::Error("oil: " + error);
}

}  // namespace game
