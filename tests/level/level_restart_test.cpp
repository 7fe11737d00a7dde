// Quitting in the middle of a shipped level and starting again: the totals resume exactly and
// nothing that was cleared before the quit comes back.
#include "engine/core/object.h"
#include "engine/core/type_info.h"
#include "engine/kits/paintable_surface.h"
#include "game/boat/oil_trash.h"
#include "game/boat/ship_manager.h"
#include "game/framework/sa.h"
#include "game/framework/save_file.h"
#include "game/level/global_settings.h"
#include "game/level/level_settings.h"
#include "game/level/level_spawn_manager.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using game::GlobalSettings;
using game::LevelSettings;
using testing_support::TempDir;
using testing_support::TestWorld;

int ShippedLevels() {
    int n = 0;
    while (std::filesystem::exists(std::string(CS_ASSETS_DIR) + "/resources/Levels/Level " +
                                   std::to_string(n + 1) + ".json"))
        ++n;
    return n;
}

bool IsTrash(const engine::Behaviour& b) {
    const std::string& n = b.type().name;
    return n == "CollectableThrash" || n == "Metal" || n == "OilTrash" || n == "SawObstacle" ||
           n == "ShipWreck";
}

/// The active trash at or below `o`.
engine::Behaviour* ActiveTrash(engine::Object& o) {
    if (!o.activeInHierarchy()) return nullptr;
    for (auto& b : o.behaviours())
        if (IsTrash(*b)) return b.get();
    for (auto& c : o.children())
        if (engine::Behaviour* t = ActiveTrash(*c)) return t;
    return nullptr;
}

/// Clears a registry entry as play does: plastic and metal clear themselves; a slick painted
/// away or logs sold are hidden and counted, a slick by its weight.
void ClearAsPlayDoes(engine::Object& entry, engine::Behaviour& trash) {
    if (const auto* clear = trash.type().FindMethod("Clear")) return (*clear)(&trash, nullptr);
    float amount = 1;
    if (auto* oil = dynamic_cast<game::OilTrash*>(&trash)) amount = oil->Weight();
    entry.SetActive(false);
    GlobalSettings::scr->totalClearedTrash += amount;
}

struct Totals {
    float total = 0, cleared = 0;
    bool operator==(const Totals&) const = default;
};

class LevelRestart {
public:
    /// `withShip` adds a bare ShipManager, for the oil on board.
    explicit LevelRestart(int level, bool withShip = false) : level_(level), withShip_(withShip) {}
    /// Starts the spawner's level from the saved record; false when the level did not spawn.
    bool Start() {
        world_.reset();  // the record below goes to the next world
        game::SA::Hide::State().record = saved_;
        game::SA::Hide::State().record.level = level_ - 1;
        world_ = std::make_unique<TestWorld>();
        const std::string count = std::to_string(ShippedLevels());
        if (!world_->Load(R"({"objects": [
            {"name": "Spawner", "components": [{"type": "LevelSpawnManager", "levelCount": )" +
                          count + R"(}]},
            {"name": "Hud", "components": [{"type": "GlobalSettings"}]})" +
                          std::string(withShip_ ? R"(, {"name": "Ship", "components": [{"type": "ShipManager"}]})" : "") +
                          "]}"))
            return false;
        world_->Step(40);  // slicks add their weight half a second after they start
        return LevelSettings::scr.get() != nullptr;
    }
    /// Quits as the application does and keeps what reached the save file.
    void Quit(const TempDir& data) {
        world_->world().Shutdown();
        saved_ = game::ReadSaveFile(data.str() + "/save.data").data;
        world_.reset();
    }
    Totals totals() const {
        const GlobalSettings* g = GlobalSettings::scr.get();
        return g ? Totals{g->totalTrash, g->totalClearedTrash} : Totals{-1, -1};
    }
    TestWorld& world() { return *world_; }
    game::SaveData& saved() { return saved_; }

private:
    int level_;
    bool withShip_;
    game::SaveData saved_;
    std::unique_ptr<TestWorld> world_;
};

TEST(LevelRestartTest, EveryShippedLevelResumesWithoutBringingBackClearedTrash) {
    const int levels = ShippedLevels();
    ASSERT_GT(levels, 0);
    for (int level = 1; level <= levels; ++level) {
        SCOPED_TRACE("Level " + std::to_string(level));
        TempDir data;
        engine::Application::SetPersistentDataPath(data.str());
        LevelRestart run(level);
        ASSERT_TRUE(run.Start());

        // The first two thirds of the registry are cleared as a sale clears them.
        std::vector<std::string> cleared;
        const auto& entries = LevelSettings::scr->trashes;
        ASSERT_FALSE(entries.empty());
        for (size_t i = 0; i < entries.size() * 2 / 3; ++i) {
            engine::Object* entry = entries[i].get();
            ASSERT_NE(entry, nullptr) << "entry " << i;
            engine::Behaviour* trash = ActiveTrash(*entry);
            ASSERT_NE(trash, nullptr) << entry->Path();
            cleared.push_back(entry->Path());
            ClearAsPlayDoes(*entry, *trash);
        }
        run.world().Step();
        const Totals before = run.totals();
        EXPECT_GT(before.cleared, 0);
        run.Quit(data);

        ASSERT_TRUE(run.Start());
        EXPECT_EQ(run.totals(), before) << "total " << run.totals().total << " cleared "
                                        << run.totals().cleared;
        for (const std::string& path : cleared) {
            engine::Object* o = run.world().Find(path);
            ASSERT_NE(o, nullptr) << path;
            EXPECT_EQ(ActiveTrash(*o), nullptr) << path << " came back";
        }
        run.Quit(data);
    }
}

/// The level's slick: the first registry entry with an OilTrash.
game::OilTrash* Slick() {
    for (const auto& entry : LevelSettings::scr->trashes)
        if (entry && entry->activeSelf())
            if (auto* slick = entry->GetComponent<game::OilTrash>()) return slick;
    return nullptr;
}

TEST(LevelRestartTest, OilPumpedBeforeTheQuitIsNeitherLostNorPaidTwice) {
    using game::ShipManager;
    struct Case {
        int level;
        float share;  ///< of the slick's texels painted before the quit
    };
    // Levels 7 and 9 are the shipped ones with a slick.
    const Case cases[] = {{7, 0.58f}, {7, 1.0f}, {9, 0.3f}, {9, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("Level " + std::to_string(c.level) + ", share " + std::to_string(c.share));
        TempDir data;
        engine::Application::SetPersistentDataPath(data.str());
        LevelRestart run(c.level, true);
        run.saved().capacityOil = 1000;  // room for the whole slick
        ASSERT_TRUE(run.Start());
        game::OilTrash* slick = Slick();
        ASSERT_NE(slick, nullptr);
        const std::string path = slick->gameObject().Path();
        auto* surface = slick->GetComponent<engine::PaintableSurface>();
        ASSERT_NE(surface, nullptr);
        const auto texels = static_cast<int32_t>(surface->PaintRuns()[0]);
        const auto painted = static_cast<int32_t>(static_cast<float>(texels) * c.share);
        ASSERT_TRUE(surface->RestorePaint({0, painted, texels - painted}));
        ShipManager::scr->ship = ShipManager::Ships::OilPumper;
        run.world().Step(200);  // one unit a frame
        const Totals before = run.totals();
        const float share = slick->Painted(), percentage = slick->percentage;
        const int32_t onBoard = ShipManager::scr->currentOil;
        const bool gone = c.share == 1.0f;
        EXPECT_EQ(run.world().Find(path)->activeSelf(), !gone);
        EXPECT_GT(onBoard, 0);
        run.Quit(data);

        ASSERT_TRUE(run.Start());
        EXPECT_EQ(run.totals(), before) << "total " << run.totals().total << " cleared "
                                        << run.totals().cleared;
        EXPECT_EQ(ShipManager::scr->currentOil, onBoard);
        EXPECT_EQ(run.world().Find(path)->activeSelf(), !gone);
        if (!gone) {
            slick = Slick();
            ASSERT_NE(slick, nullptr);
            EXPECT_EQ(slick->Painted(), share);
            EXPECT_EQ(slick->percentage, percentage);
        }
        // Pumping on over the same paint pays nothing again.
        ShipManager::scr->ship = ShipManager::Ships::OilPumper;
        run.world().Step(200);
        EXPECT_EQ(run.totals(), before);
        EXPECT_EQ(ShipManager::scr->currentOil, onBoard);
        run.Quit(data);
    }
}

}  // namespace
