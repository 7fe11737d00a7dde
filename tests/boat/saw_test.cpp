// Wood: the saw grinds wrecks into five pooled logs and cuts logs on contact; every second
// log on board shows one more bag of wood chips on deck.
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/boat/object_pool.h"
#include "game/boat/saw_obstacle.h"
#include "game/boat/ship_manager.h"
#include "game/boat/ship_wreck.h"
#include "game/level/global_settings.h"

#include "boat/boat_scene.h"
#include "support/test_world.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using game::SawObstacle;
using game::ShipManager;
using game::ShipWreck;
using testing_support::TempDir;
using testing_support::TestWorld;
using testing_support::WriteFile;

// The saw blade as the boat carries it, a blade on the wrong layer, and twelve bags on deck.
std::string SawSide(const std::string& extra) {
    std::string bags;
    for (int i = 0; i < 12; ++i)
        bags += std::string(i ? ", " : "") + R"({"name": "Bag)" + std::to_string(i) +
                R"(", "active": false})";
    return R"({"name": "Blade", "tag": "Player", "layer": 7, "components": [
                 {"type": "BoxCollider", "isTrigger": true}]},
              {"name": "WrongLayer", "tag": "Player", "layer": 6, "components": [
                 {"type": "BoxCollider", "isTrigger": true}]},
              {"name": "Bags", "children": [)" +
           bags + "]}" + (extra.empty() ? "" : ",\n" + extra);
}

// Assets with the log template of the pool; the game's own level scene is not needed.
struct Assets {
    TempDir dir;
    Assets() {
        WriteFile(dir.path() / "build.json", R"({"scenes": []})");
        WriteFile(dir.path() / "resources/Log.json", R"({"name": "Log", "components": [
            {"type": "MeshRenderer", "mesh": "log"},
            {"type": "BoxCollider", "isTrigger": true, "enabled": false},
            {"type": "SawObstacle"}]})");
        // A pool log whose collider is on from the start, so the saw can meet it mid-air.
        WriteFile(dir.path() / "resources/Live Log.json", R"({"name": "Log", "scale": [2, 1, 1],
            "components": [{"type": "MeshRenderer", "mesh": "log"},
            {"type": "BoxCollider", "isTrigger": true}, {"type": "SawObstacle"}]})");
    }
};

struct Fixture {
    Assets assets;
    TestWorld w{assets.dir.str()};
    ShipManager* ships = nullptr;
    engine::Collider* blade = nullptr;

    explicit Fixture(const std::string& extra) {
        boat_test::FreshSave();
        EXPECT_TRUE(w.Load(boat_test::BoatScene("Saw", "four", SawSide(extra))));
        w.Step();
        ships = ShipManager::scr.get();
        for (int i = 0; i < 12; ++i) ships->sawBags.emplace_back(w.Find("Bags/Bag" + std::to_string(i)));
        blade = w.Get<engine::Collider>("Blade");
    }
    int BagsShown() {
        int n = 0;
        for (auto& b : ships->sawBags) n += b->activeSelf() ? 1 : 0;
        return n;
    }
};

std::string Logs(int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += std::string(i ? ", " : "") + R"({"name": "L)" + std::to_string(i) +
               R"(", "components": [{"type": "BoxCollider", "isTrigger": true},
                                    {"type": "SawObstacle"}]})";
    return out;
}

TEST(SawObstacleTest, EverySecondLogShowsOneMoreBag) {
    Fixture f(Logs(4));
    EXPECT_EQ(game::GlobalSettings::scr->totalTrash, 4);
    const int bagsAfter[4] = {0, 1, 1, 2};  // log 2 shows bag 0, log 4 bag 1
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        auto* log = f.w.Get<SawObstacle>("L" + std::to_string(i));
        log->OnTriggerEnter(*f.blade);
        f.w.Step(5);
        EXPECT_EQ(f.ships->currentSaw, i + 1);
        EXPECT_EQ(f.BagsShown(), bagsAfter[i]);
        EXPECT_EQ(log->transform().localScale(), engine::Vec3(0)) << "shrunk away";
        EXPECT_FALSE(log->GetComponent<engine::Collider>()->enabled());
        EXPECT_EQ(f.ships->logHolder.back().get(), &log->gameObject());
    }
    EXPECT_TRUE(f.ships->sawBags[1]->activeSelf());
}

TEST(SawObstacleTest, OnlyTheSawCutsAndOnlyWhileThereIsRoom) {
    Fixture f(Logs(3) + R"(, {"name": "Group", "components": [{"type": "RandomTrash"}],
        "children": [{"name": "V0", "components": [{"type": "BoxCollider", "isTrigger": true},
                                                    {"type": "SawObstacle"}]}]})");
    game::SA::Hide::State().record.capacitySaw = 2;
    f.w.Get<SawObstacle>("L0")->OnTriggerEnter(*f.w.Get<engine::Collider>("WrongLayer"));
    EXPECT_EQ(f.ships->currentSaw, 0);
    // A log in a group of variants puts the whole group on board.
    f.w.Get<SawObstacle>("Group/V0")->OnTriggerEnter(*f.blade);
    EXPECT_EQ(f.ships->logHolder.back().get(), f.w.Find("Group"));
    f.w.Get<SawObstacle>("L1")->OnTriggerEnter(*f.blade);
    f.w.Get<SawObstacle>("L2")->OnTriggerEnter(*f.blade);
    EXPECT_EQ(f.ships->currentSaw, 2) << "the third log waits for a sale";
    EXPECT_TRUE(f.w.Get<engine::Collider>("L2")->enabled());
}

TEST(SawObstacleTest, TwentiethLogShowsBagNineAndTheTwentyFirstIsIgnored) {
    EXPECT_EQ(SawObstacle::BagFor(1), -1);
    EXPECT_EQ(SawObstacle::BagFor(2), 0);
    EXPECT_EQ(SawObstacle::BagFor(3), 0);
    EXPECT_EQ(SawObstacle::BagFor(20), 9);
    Fixture f(Logs(21));
    for (int i = 0; i < 21; ++i) f.w.Get<SawObstacle>("L" + std::to_string(i))->OnTriggerEnter(*f.blade);
    f.w.Step(5);
    EXPECT_EQ(f.ships->currentSaw, 20);
    EXPECT_TRUE(f.ships->sawBags[9]->activeSelf());
    EXPECT_FALSE(f.ships->sawBags[10]->activeSelf());
}

TEST(SawObstacleTest, TooFewBagsAreReportedNotIndexedPast) {
    Fixture f(Logs(4));
    f.ships->sawBags.resize(1);
    for (int i = 0; i < 4; ++i) f.w.Get<SawObstacle>("L" + std::to_string(i))->OnTriggerEnter(*f.blade);
    f.w.Step(5);
    EXPECT_TRUE(f.w.LogContains("sawBags has 1 entries, bag 1 is not shown"));
}

std::string Wreck(int pool, const std::string& log = "Log") {
    return R"({"name": "Pool", "components": [{"type": "ObjectPool", "objectToPool": ")" + log +
           R"(", "amountToPool": )" + std::to_string(pool) + R"(}]},
              {"name": "Wreck", "position": [10, 0, 10], "components": [
                 {"type": "MeshRenderer", "mesh": "hull"},
                 {"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 8]},
                 {"type": "ShipWreck", "logHeight": 0.3}]},
              {"name": "Wreck2", "position": [-10, 0, 10], "components": [
                 {"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 8]},
                 {"type": "ShipWreck", "startHealth": 0, "logHeight": 0.3}]})";
}

void Grind(ShipWreck& wreck, engine::Collider& blade) {
    for (int i = 0; i < 250 && !wreck.broken(); ++i) wreck.OnTriggerStay(blade);
}

std::vector<engine::Object*> Shown() {
    std::vector<engine::Object*> out;
    for (auto& log : game::ObjectPool::SharedInstance->pooledObjects)
        if (log->activeSelf()) out.push_back(log.get());
    return out;
}

TEST(ShipWreckTest, BreaksInTheTwoHundredFiftiethStepAndThrowsFiveLogs) {
    Fixture f(Wreck(6));
    auto* wreck = f.w.Get<ShipWreck>("Wreck");
    EXPECT_EQ(game::GlobalSettings::scr->totalTrash, 5) << "startHealth 50 counts 5";
    for (int i = 0; i < 249; ++i) wreck->OnTriggerStay(*f.blade);
    EXPECT_FALSE(wreck->broken());
    wreck->OnTriggerStay(*f.w.Get<engine::Collider>("WrongLayer"));
    EXPECT_FALSE(wreck->broken()) << "another layer does not grind";
    wreck->OnTriggerStay(*f.blade);
    EXPECT_TRUE(wreck->broken());
    EXPECT_LT(wreck->currentHealth, 0);
    EXPECT_FALSE(f.w.Get<engine::MeshRenderer>("Wreck")->enabled());
    EXPECT_FALSE(f.w.Get<engine::Collider>("Wreck")->enabled());
    EXPECT_TRUE(wreck->enabled());
    f.w.Step(30);
    auto& pool = game::ObjectPool::SharedInstance->pooledObjects;
    ASSERT_EQ(pool.size(), 6u);
    int flown = 0;
    for (auto& log : pool) {
        if (!log->activeSelf()) continue;
        ++flown;
        const engine::Vec3 p = log->transform().position();
        EXPECT_FLOAT_EQ(p.y, 0.3f);
        EXPECT_LE(glm::length(glm::vec2(p.x - 10, p.z - 10)), 5.0f + 1e-4f);
        EXPECT_TRUE(log->GetComponent<engine::Collider>()->enabled());
    }
    EXPECT_EQ(flown, 5);
    EXPECT_EQ(game::GlobalSettings::scr->totalTrash, 5) << "its five logs took over its share";
}

// The progress bar must not step back when a wreck breaks: its share becomes the logs it
// throws in that very step, and a log that counted itself does not count again.
TEST(ShipWreckTest, ItsShareBecomesTheLogsItThrowsWithoutAStepBack) {
    struct Case {
        const char* name;
        int pool;
        float startHealth;
        float totalAfter;  // of the level, once the wreck broke
    };
    const Case cases[] = {{"FiveLogsForFive", 5, 50, 5},
                          {"AShareOfNoneStillCountsTheLogs", 5, 0, 5},
                          {"AShortPoolCountsOnlyWhatFlies", 3, 50, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(Wreck(c.pool));
        auto* wreck = f.w.Get<ShipWreck>("Wreck");
        const float others = game::GlobalSettings::scr->totalTrash - wreck->startHealth / 10;
        wreck->startHealth = c.startHealth;
        game::GlobalSettings::scr->totalTrash = others + c.startHealth / 10;
        Grind(*wreck, *f.blade);
        EXPECT_EQ(game::GlobalSettings::scr->totalTrash, others + c.totalAfter) << "at once";
        f.w.Step(30);
        EXPECT_EQ(game::GlobalSettings::scr->totalTrash, others + c.totalAfter)
            << "the logs' first frames add nothing";
    }
}

// The saw grinding a wreck stands right where its logs fly out, and a pool log may take its
// collider along. Cut on the way, it must not land as an invisible log (scale 0, collider
// on) that the saw can never meet again: the level could not be finished.
TEST(ShipWreckTest, ALogCutInFlightStaysOnBoardAndIsNotLaidInTheCanal) {
    Fixture f(Wreck(5, "Live Log"));
    Grind(*f.w.Get<ShipWreck>("Wreck"), *f.blade);
    f.w.Step(2);
    const std::vector<engine::Object*> flying = Shown();
    ASSERT_EQ(flying.size(), 5u);
    for (size_t i = 0; i < 3; ++i) flying[i]->GetComponent<SawObstacle>()->OnTriggerEnter(*f.blade);
    f.w.Step(30);
    EXPECT_EQ(f.ships->currentSaw, 3);
    for (size_t i = 0; i < flying.size(); ++i) {
        SCOPED_TRACE(i);
        const bool cut = i < 3;
        EXPECT_EQ(flying[i]->GetComponent<engine::Collider>()->enabled(), !cut);
        EXPECT_EQ(flying[i]->transform().localScale(), cut ? engine::Vec3(0) : engine::Vec3(2, 1, 1));
    }
    EXPECT_FALSE(f.w.LogContains("has no area")) << "no collider is left on at scale 0";
}

// A sale hides the cut logs, which frees them in the pool; the next wreck throws them again.
TEST(ShipWreckTest, APooledLogSoldEarlierFliesAgainAtItsSizeAndCountsAgain) {
    Fixture f(Wreck(5, "Live Log"));
    Grind(*f.w.Get<ShipWreck>("Wreck"), *f.blade);
    f.w.Step(30);
    for (engine::Object* log : Shown()) log->GetComponent<SawObstacle>()->OnTriggerEnter(*f.blade);
    f.w.Step(5);
    for (auto& log : f.ships->logHolder) log->SetActive(false);  // as the sale hides them
    f.ships->logHolder.clear();
    const float total = game::GlobalSettings::scr->totalTrash;
    Grind(*f.w.Get<ShipWreck>("Wreck2"), *f.blade);
    f.w.Step(30);
    const std::vector<engine::Object*> again = Shown();
    ASSERT_EQ(again.size(), 5u);
    for (engine::Object* log : again) {
        EXPECT_EQ(log->transform().localScale(), engine::Vec3(2, 1, 1));
        EXPECT_TRUE(log->GetComponent<engine::Collider>()->enabled());
    }
    EXPECT_EQ(game::GlobalSettings::scr->totalTrash, total + 5) << "five more logs to sell";
}

TEST(ShipWreckTest, AnEmptyPoolYieldsNoLogAndTheWreckStillEnds) {
    Fixture f(Wreck(0));
    auto* wreck = f.w.Get<ShipWreck>("Wreck");
    for (int i = 0; i < 250; ++i) wreck->OnTriggerStay(*f.blade);
    f.w.Step(30);
    EXPECT_TRUE(wreck->broken());
    EXPECT_FALSE(f.w.Get<engine::MeshRenderer>("Wreck")->enabled());
    EXPECT_TRUE(f.w.LogContains("no free log"));
    EXPECT_EQ(game::GlobalSettings::scr->totalTrash, 0) << "no log to sell, nothing to count";
    EXPECT_FALSE(f.w.Find("Wreck")->activeSelf()) << "nothing of it left to sell";
}

// The level's trash list saves what is active: a broken wreck must stay until its wood is
// sold (a restart gives the wood back), then go (a restart does not stand it up again).
TEST(ShipWreckTest, ABrokenWreckLeavesOnceEveryLogItThrewIsSold) {
    Fixture f(Wreck(5));
    Grind(*f.w.Get<ShipWreck>("Wreck"), *f.blade);
    f.w.Step(30);
    engine::Object* wreck = f.w.Find("Wreck");
    EXPECT_TRUE(wreck->activeSelf()) << "its logs lie in the canal";
    for (engine::Object* log : Shown()) log->GetComponent<SawObstacle>()->OnTriggerEnter(*f.blade);
    f.w.Step(5);
    EXPECT_TRUE(wreck->activeSelf()) << "cut, not sold yet";
    for (size_t i = 0; i + 1 < f.ships->logHolder.size(); ++i) f.ships->logHolder[i]->SetActive(false);
    f.w.Step();
    EXPECT_TRUE(wreck->activeSelf()) << "one log still on board";
    f.ships->logHolder.back()->SetActive(false);
    f.w.Step();
    EXPECT_FALSE(wreck->activeSelf());
}

}  // namespace
