#include "game/level/level_settings.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "game/framework/sa.h"
#include "game/level/global_settings.h"

#include <limits>
#include <memory>
#include <string>

namespace game {
namespace {

BoolList AllPresent(int count) {
    BoolList flags;
    for (int i = 0; i < count; ++i) flags.Add(true);
    return flags;
}

std::string Where(const engine::Behaviour& b) {
    return "LevelSettings on \"" + b.gameObject().Path() + "\"";
}

}  // namespace

engine::WorldStatic<engine::Ref<LevelSettings>> LevelSettings::scr;

namespace {
// Set once at program start, before any world.
LevelSettings::Keeper& KeeperSlot() {
    static LevelSettings::Keeper keeper;
    return keeper;
}
}  // namespace

void LevelSettings::SetKeeper(const Keeper& keeper) { KeeperSlot() = keeper; }

CS_ENUM(LevelSettings::ShipAmount, "one", "two", "three", "four");

void LevelSettings::Awake() { scr = this; }

void LevelSettings::Start() {
    engine::Ref<LevelSettings> self(this);
    endListener = SA::onEnd->Add([self](bool win) {
        if (self) self->OnLevelEnd(win);
    });

    if (trashes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        engine::Log::Error(Where(*this) + ": field trashes has too many entries; not restored");
        return;
    }
    const int count = static_cast<int>(trashes.size());
    // A list of another length belongs to another level or an edited template.
    if (SA::Data().trashes.Count() != count) SA::SetTrashFlags(AllPresent(count));
    const game::SaveData& data = SA::Data();

    for (int i = 0; i < data.trashes.Count(); ++i) {
        engine::Object* entry = trashes[static_cast<size_t>(i)].get();
        if (!entry) {
            engine::Log::Warning(Where(*this) + ": field trashes[" + std::to_string(i) +
                                 "] is empty; skipped");
            continue;
        }
        const bool present = data.trashes[i];
        entry->SetActive(present);
        if (!present) CountGone(*entry);
    }
    if (KeeperSlot().restore) KeeperSlot().restore(trashes);
}

void LevelSettings::OnDestroy() {
    if (endListener != 0) SA::onEnd->Remove(endListener);
    endListener = 0;
}

void LevelSettings::OnApplicationQuit() { trashSave(); }

void LevelSettings::trashSave() {
    // A won level's flags were emptied at the win; writing them again would hand them to the
    // next level.
    if (!won) {
        if (trashes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return;
        const int count = static_cast<int>(trashes.size());
        if (SA::Data().trashes.Count() != count) SA::SetTrashFlags(AllPresent(count));
        for (int i = 0; i < count; ++i) {
            const engine::Object* entry = trashes[static_cast<size_t>(i)].get();
            SA::SetTrashFlag(i, entry && entry->activeInHierarchy());
        }
    }
    if (KeeperSlot().save) KeeperSlot().save(trashes, won);
    SA::Save();
}

// Runs inside EndGame before the saved level is raised and the file written, so that save
// already holds no flags for the finished level.
void LevelSettings::OnLevelEnd(bool win) {
    if (!win) return;
    won = true;
    SA::SetTrashFlags(BoolList());
}

void LevelSettings::CountGone(engine::Object& entry) {
    // A slick counts with its weight in oil units (its keeper says so), every other piece as
    // one.
    if (KeeperSlot().countGone && KeeperSlot().countGone(entry)) return;
    GlobalSettings* g = GlobalSettings::scr.get();
    if (!g) {
        engine::Log::Warning(Where(*this) + ": no GlobalSettings to count the gone entry \"" +
                             entry.Path() + "\"");
        return;
    }
    g->totalTrash += 1;
    g->totalClearedTrash += 1;
}

CS_TYPE(LevelSettings) {
    CS_FIELD(endSpots);
    CS_FIELD(trashes);
    CS_FIELD(tutorialTarget);
    CS_FIELD(shipAmount);
    CS_FIELD(endBoats);
    r.Method("trashSave", &LevelSettings::trashSave);
}

}  // namespace game
