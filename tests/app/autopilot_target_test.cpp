// What the autopilot keeps of its target between frames must always be what it would read
// afresh: taken on deck, hidden, given or stripped of a component, the deck holder moved.
#include "app/autopilot_target.h"

#include "engine/physics/collider.h"
#include "game/boat/oil_trash.h"
#include "game/boat/saw_obstacle.h"

#include "boat/boat_scene.h"
#include "support/test_world.h"
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using app::TargetLook;
using engine::Object;

// A single TargetLook lives through the whole list of changes, and after each one its answer is
// compared with components read directly from the object. A fact kept too long therefore shows up
// as a mismatch, under the name of the change that caused it.
TEST(AutopilotTarget, KeptFactsMatchAFreshLookThroughEveryChange) {
    boat_test::FreshSave();
    testing_support::TestWorld w;
    ASSERT_TRUE(w.Load(boat_test::BoatScene("Collect", "four", R"(
      {"name": "Canal", "children": [{"name": "Piece", "components": [
        {"type": "SphereCollider", "radius": 0.4}, {"type": "CollectableThrash"}]}]},
      {"name": "Wood", "components": [{"type": "BoxCollider"}, {"type": "SawObstacle"}]})")));
    w.Step(1, 0.02f);
    Object* piece = w.Find("Canal/Piece");
    Object* canal = w.Find("Canal");
    Object* deck = w.Find("Boat/Deck");
    // Checked before use, as the changes below dereference all of these.
    ASSERT_TRUE(piece && canal && deck && game::ShipManager::scr);
    game::ShipManager& ships = *game::ShipManager::scr;

    TargetLook look;
    const auto same = [&](const Object* target, const std::string& after) {
        SCOPED_TRACE(after);
        // This is a reference into look, so it is compared in full before the next call to Of,
        // which may rewrite it.
        const TargetLook::Facts& kept = look.Of(target);
        EXPECT_EQ(kept.slick, target->GetComponent<game::OilTrash>());
        EXPECT_EQ(kept.log, target->GetComponent<game::SawObstacle>());
        EXPECT_EQ(kept.collider, target->GetComponent<engine::Collider>());
        EXPECT_EQ(kept.floating, app::Floating(target));
    };
    // The order matters, because each change builds on the state the earlier ones left: the slick
    // has to be added before it can be destroyed, and the piece goes last. Some entries never
    // touch the piece itself; hiding its parent or reassigning trashParent must still be reflected
    // in the kept facts.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"nothing", [] {}},
        {"taken on deck", [&] { piece->transform().SetParent(&deck->transform(), true); }},
        {"back in the canal", [&] { piece->transform().SetParent(&canal->transform(), true); }},
        {"its parent hidden", [&] { canal->SetActive(false); }},
        {"its parent shown", [&] { canal->SetActive(true); }},
        {"the canal made the deck holder", [&] { ships.trashParent = canal; }},
        {"the deck holder put back", [&] { ships.trashParent = deck; }},
        {"a slick added", [&] { piece->AddComponent<game::OilTrash>(); }},
        {"the slick destroyed", [&] { engine::Destroy(piece->GetComponent<game::OilTrash>()); }},
        {"its collider destroyed",
         [&] { engine::Destroy(piece->GetComponent<engine::Collider>()); }},
        {"destroyed", [&] { engine::Destroy(piece); }},
    };
    // No frame is stepped inside the loop, so the facts have to follow each change at once.
    for (const auto& [after, change] : changes) {
        change();
        same(piece, after);
        // Asking about another object in between makes look switch targets; the third check then
        // shows that coming back to the piece does not revive facts from before the switch.
        same(w.Find("Wood"), std::string(after) + ", then another target");
        same(piece, std::string(after) + ", then back");
    }
}

}  // namespace
