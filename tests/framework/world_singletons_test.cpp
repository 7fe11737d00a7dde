// The game's singletons and hub state belong to the world: a world made after another one
// starts with none of the first one's state, without any reset by hand.
#include "engine/kits/nav_mesh_surface.h"
#include "game/framework/load_script.h"
#include "game/framework/sa.h"
#include "game/level/game_manager.h"
#include "game/level/global_settings.h"
#include "game/services/ad_script.h"
#include "game/services/vibration.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using game::SA;
using testing_support::TestWorld;

// Each row changes one piece of static state while a first world exists, lets that world be
// destroyed, builds a second and asks whether the state is back at its default. The rows share no
// world, so they don't depend on their order.
TEST(WorldSingletonsTest, ASecondWorldSeesNoneOfTheFirstWorldsState) {
    struct Case {
        const char* name;
        std::function<void(TestWorld&)> set;  // in the first world
        std::function<bool()> fresh;          // in the second
    };
    // A new row must write a value that differs from the fresh one, or it would pass without
    // proving anything. For example, sdkVersion is set to 30 because a fresh world has -1.
    const Case cases[] = {
        {"SA's record",
         [](TestWorld&) {
             SA::Hide::State().recordLoaded = true;
             SA::SetLevel(5);
         },
         [] { return SA::Data() == game::SaveData{} && !SA::State().recordLoaded; }},
        // Points into the first world's resource cache, which is gone.
        {"SA's settings",
         [](TestWorld&) {
             SA::Hide::LoadSettings();
             // A failed ASSERT leaves only this lambda, so the row's second half and the later
             // rows still run.
             ASSERT_NE(SA::State().settings, nullptr);
         },
         [] { return !SA::State().settings && !SA::State().textSettings; }},
        {"SA::onStart, SA::onEnd",
         [](TestWorld&) {
             SA::onStart->Add([] {});
             SA::onEnd->Add([](bool) {});
         },
         [] { return SA::onStart->empty() && SA::onEnd->empty(); }},
        {"SA::IsGame", [](TestWorld&) { SA::SetIsGame(true); }, [] { return !SA::IsGame(); }},
        {"Vibration::canPlayHaptic", [](TestWorld&) { game::Vibration::canPlayHaptic = true; },
         [] { return !game::Vibration::canPlayHaptic; }},
        {"AdScript",
         [](TestWorld&) {
             game::AdScript::adsActive = true;
             game::AdScript::afterInter->Add([](bool) {});
         },
         [] { return !game::AdScript::adsActive && game::AdScript::afterInter->empty(); }},
        {"LoadScript operations", [](TestWorld&) { game::LoadScript::AddLoadOperation(true, "x"); },
         [] { return game::LoadScript::openOperations() == 0; }},
        {"Vibration::sdkVersion", [](TestWorld&) { game::Vibration::sdkVersion = 30; },
         [] { return game::Vibration::sdkVersion == -1; }},
        {"GlobalSettings::scr",
         [](TestWorld& w) {
             // Loading the component is what fills the pointer, and the assertion after it makes
             // sure there was something to lose.
             ASSERT_TRUE(w.Load(R"({"objects": [{"name": "Hud",
                 "components": [{"type": "GlobalSettings"}]}]})"));
             ASSERT_TRUE(game::GlobalSettings::scr);
         },
         [] { return !game::GlobalSettings::scr; }},
        {"NavMeshSurface::Current",
         [](TestWorld& w) {
             ASSERT_TRUE(w.Load(R"({"objects": [{"name": "Water", "components": [
                 {"type": "NavMeshSurface", "walkableBoxes": [{"size": [10, 10]}]}]}]})"));
             ASSERT_NE(engine::NavMeshSurface::Current(), nullptr);
         },
         [] { return engine::NavMeshSurface::Current() == nullptr; }},
    };
    for (const Case& c : cases) {
        // Adds the row's name to a failure, as every row fails at the same line.
        SCOPED_TRACE(c.name);
        {
            // The inner block ends this world before the next is built; the two must not overlap.
            TestWorld first;
            c.set(first);
        }
        // The check takes no world, yet this one must be alive while it runs, because the statics
        // are read through their classes.
        TestWorld second;
        EXPECT_TRUE(c.fresh());
    }
}

}  // namespace
