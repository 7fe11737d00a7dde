// Feedback effects, headless: nothing is made while they are off; each event emits its
// particles; pops, coin flights, "+N" texts and the label punch run for their set times.
#include "game/ui/feedback.h"

#include "engine/core/object.h"
#include "engine/kits/camera_brain.h"
#include "engine/render/highlight.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/boat/ship_manager.h"
#include "game/framework/sa.h"
#include "game/level/global_settings.h"
#include "game/services/game_events.h"
#include "game/ui/coin_flights.h"
#include "game/ui/wreck_ring.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

namespace {

using game::CoinFlights;
using game::FeedbackPlayer;
namespace Feedback = game::Feedback;

// A boat, a camera over it, a floating bottle and a coin label in a corner of a canvas.
const char* kScene = R"({"objects": [
    {"name": "Cam", "tag": "MainCamera", "position": [0, 30, -15], "rotation": [60, 0, 0],
     "components": [{"type": "Camera"}]},
    {"name": "Boat", "components": [{"type": "CharacterMove"}]},
    {"name": "Bottle", "position": [3, 0.2, 4], "scale": [2, 2, 2]},
    {"name": "Truck", "position": [-40, 0, 0]},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
        {"name": "Coins", "components": [{"type": "RectTransform", "anchorMin": [0, 1],
            "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [60, 60],
            "anchoredPosition": [10, -10]}, {"type": "Image"}]},
        {"name": "Money", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
    {"name": "Settings", "components": [{"type": "GlobalSettings", "money": "Canvas/Money"}]},
    {"name": "Wreck", "position": [2, 0, 6]},
    {"name": "Ship", "position": [0, 0.5, 0], "scale": [1, 2, 1]}]})";

// A new world is loaded for each test, while the effects are switched on by the tests that need
// them. Most tests call Feedback directly and then read the player's counters, so nothing has to
// be drawn.
class FeedbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the load, so that the canvas and the camera work with this size from the
        // first frame.
        w_.world().input().screenSize = {450, 800};
        // The log is read only if the load fails, as the streamed message is not evaluated when
        // the assertion passes.
        ASSERT_TRUE(w_.Load(kScene)) << w_.log().front();
    }
    // Meant for use after Feedback::SetEnabled(true); while the effects are off there is no player
    // to return.
    FeedbackPlayer* Player() {
        FeedbackPlayer* f = FeedbackPlayer::Get();
        EXPECT_NE(f, nullptr);
        return f;
    }
    testing_support::TestWorld w_;
};

TEST_F(FeedbackTest, OffByDefaultAndThenNothingIsMade) {
    EXPECT_FALSE(Feedback::Enabled());
    Feedback::Collected(*w_.Find("Bottle"));
    Feedback::ShipChanged();
    Feedback::Won();
    Feedback::BoatSpeed(1);
    Feedback::CoinsLanded({0, 0, 0}, 10);
    // Gives the effects two frames in which a delayed one could still appear before the checks
    // that nothing was made.
    w_.Step(2);
    EXPECT_EQ(FeedbackPlayer::Get(), nullptr);
    EXPECT_EQ(w_.Find("Feedback"), nullptr);
}

struct EmitCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table may not capture anything. What they
    // need comes in through the world argument.
    void (*fire)(testing_support::TestWorld&);
    int (FeedbackPlayer::*count)() const;
    int want;
};

// The cases share one player and run without a step between them, so no particle ages before it is
// counted. Each effect has its own counter except the two wake cases, whose order matters: the
// rate goes to 36 and must then be set back to 0.
TEST_F(FeedbackTest, EachEventEmitsItsParticles) {
    Feedback::SetEnabled(true);
    const EmitCase cases[] = {
        {"collect", [](auto& w) { Feedback::Collected(*w.Find("Bottle")); },
         &FeedbackPlayer::SplashCount, Feedback::kSplashParticles},
        {"ship change", [](auto&) { Feedback::ShipChanged(); }, &FeedbackPlayer::PuffCount,
         Feedback::kPuffParticles},
        {"win", [](auto&) { Feedback::Won(); }, &FeedbackPlayer::ConfettiCount,
         Feedback::kConfettiPerColour * Feedback::kConfettiColours},
        {"wake at full stick", [](auto&) { Feedback::BoatSpeed(1); }, &FeedbackPlayer::WakeRate,
         36},
        {"wake when stopped", [](auto&) { Feedback::BoatSpeed(0); }, &FeedbackPlayer::WakeRate, 0},
        {"grinding", [](auto& w) { Feedback::Grinding(*w.Find("Wreck"), 0.5f); },
         &FeedbackPlayer::SparkCount, 3},
    };
    for (const EmitCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.fire(w_);
        // The brackets round the member pointer expression are required, because a call binds more
        // tightly than ->*.
        EXPECT_EQ((Player()->*c.count)(), c.want);
    }
    // Exhaust puffs keep coming while the truck drives away, then stop.
    Feedback::TruckLeaving(*w_.Find("Truck"));
    w_.Step(10);
    const int puffs = Player()->ExhaustCount();
    EXPECT_GE(puffs, 9);
    // Long enough for the puffing to end and for the last puff to fade, so the count has to reach
    // zero and not merely drop.
    w_.StepSeconds(3);
    EXPECT_EQ(Player()->ExhaustCount(), 0);
}

// Gameplay writes game events; the player plays them in its late step. While the effects are
// off nothing is kept.
TEST_F(FeedbackTest, GameEventsArePlayedInThePlayersLateStepAndDroppedWhileOff) {
    // Written before the effects are switched on. Take then finds neither event, so nothing old
    // can play once they are on.
    game::GameEvent::Collected(*w_.Find("Bottle"), game::GameEvents::Trash::Plastic);
    game::GameEvent::Won();
    const game::GameEvents dropped = game::GameEvent::Take(game::EventReader::Effects);
    EXPECT_TRUE(dropped.collected.empty());
    EXPECT_FALSE(dropped.won);

    Feedback::SetEnabled(true);
    FeedbackPlayer* f = Player();
    game::GameEvent::Collected(*w_.Find("Bottle"), game::GameEvents::Trash::Plastic);
    game::GameEvent::Won();
    // Unlike a direct Feedback call, which emits at once, an event only waits here until the
    // player's step.
    EXPECT_EQ(f->SplashCount(), 0);
    w_.Step();
    EXPECT_EQ(f->SplashCount(), Feedback::kSplashParticles);
    EXPECT_EQ(f->ConfettiCount(), Feedback::kConfettiPerColour * Feedback::kConfettiColours);
    // The player has taken the events for the Effects reader, so a second Take finds none and they
    // cannot play twice.
    EXPECT_TRUE(game::GameEvent::Take(game::EventReader::Effects).collected.empty());
}

TEST_F(FeedbackTest, ACollectedPiecePopsAndSettlesOnItsOwnScale) {
    Feedback::SetEnabled(true);
    engine::Object* bottle = w_.Find("Bottle");
    Feedback::Collected(*bottle);
    Feedback::Collected(*bottle);  // a second call does not stack a second pop
    w_.Step(4);
    // The bottle's own scale is 2, so 2.3 means it has grown by more than 15 percent by the fourth
    // frame.
    EXPECT_GT(bottle->transform().localScale().x, 2.3f);
    w_.StepSeconds(Feedback::kPopTime + 0.05);
    // It must come back to the scale from the scene, not to 1 and not to a size caught in the
    // middle of a pop.
    EXPECT_FLOAT_EQ(bottle->transform().localScale().x, 2);
}

TEST_F(FeedbackTest, CoinsFlyToTheLabelMergeTheirPlusTextAndPunchIt) {
    Feedback::SetEnabled(true);
    CoinFlights* coins = Player()->coins();
    ASSERT_NE(coins, nullptr);
    auto* label = w_.Get<engine::RectTransform>("Canvas/Coins");
    coins->target = label;
    // Each call starts one coin worth 10. All three leave from the same point in the same frame,
    // so they also land together.
    for (int i = 0; i < 3; ++i) Feedback::CoinsLanded({0, 0, 4}, 10);
    ASSERT_EQ(coins->CoinPositions().size(), 3u);
    // A copy of the position at launch, for measuring progress once the coin has moved.
    const engine::Vec2 start = coins->CoinPositions()[0];
    w_.Step(6);
    const engine::Vec2 goal = label->screenRect().center();
    EXPECT_LT(glm::distance(coins->CoinPositions()[0], goal), glm::distance(start, goal))
        << "on its way to the label";
    EXPECT_TRUE(coins->TextAmounts().empty());
    // Six frames were already flown, so the landing now lies about six frames back: the text is
    // still up and the label is in the middle of its punch.
    w_.StepSeconds(CoinFlights::kFlightTime);
    EXPECT_TRUE(coins->CoinPositions().empty());
    EXPECT_EQ(coins->TextAmounts(), std::vector<int32_t>{30}) << "landing together, one +30";
    EXPECT_GT(coins->LabelScale(), 1.05f);
    // The extra 0.05 s carries the clock past the end in spite of whole frames. The label must
    // then be back at exactly 1.
    w_.StepSeconds(CoinFlights::kTextTime + 0.05);
    EXPECT_TRUE(coins->TextAmounts().empty());
    EXPECT_FLOAT_EQ(coins->LabelScale(), 1);
}

TEST_F(FeedbackTest, APickupRisesAPlusOneOfItsOwnBesideTheCoinTexts) {
    Feedback::SetEnabled(true);
    CoinFlights* coins = Player()->coins();
    coins->target = w_.Get<engine::RectTransform>("Canvas/Coins");
    Feedback::Collected(*w_.Find("Bottle"));
    Feedback::Collected(*w_.Find("Bottle"));
    // Coin amounts that land together merge into one text, but pickups do not, even when the same
    // object is collected twice in one frame.
    EXPECT_EQ(coins->RiseAmounts(), (std::vector<int32_t>{1, 1})) << "one for each pickup";
    EXPECT_TRUE(coins->TextAmounts().empty());
    w_.StepSeconds(CoinFlights::kTextTime + 0.05);
    EXPECT_TRUE(coins->RiseAmounts().empty());
}

// A sale adds to the balance and writes the label as each piece reaches the truck; the label
// then counts up coin by coin as the flying coins land on it.
TEST_F(FeedbackTest, TheCoinLabelTicksUpAsEachFlyingCoinLands) {
    Feedback::SetEnabled(true);
    game::SA::Hide::State().record = {};
    game::SA::Hide::State().record.coins = 100;
    auto* settings = w_.Get<game::GlobalSettings>("Settings");
    auto* label = w_.Get<engine::Text>("Canvas/Money");
    CoinFlights* coins = Player()->coins();
    coins->target = w_.Get<engine::RectTransform>("Canvas/Coins");
    for (int i = 0; i < 3; ++i) {
        // The order follows a sale: the balance grows, the label is written, and then the coin
        // sets off. The label shows the balance less what is still in the air.
        game::SA::Hide::State().record.coins += 10;
        settings->SetMoneyText(game::SA::Data().coins);
        Feedback::CoinsLanded({0, 0, 4}, 10);
        w_.StepSeconds(0.2);
    }
    // Coins launched 0.4 s and 0.2 s ago are still flying; the first has landed.
    EXPECT_EQ(coins->CoinsInAir(), 20);
    // The balance is 130 and two coins of 10 are flying, so the label reads 130 - 20 = 110.
    EXPECT_EQ(label->text, "110");
    // The second coin is now 0.6 s old, the age at which the first had landed, and the label moves
    // on to 120.
    w_.StepSeconds(0.2);
    EXPECT_EQ(label->text, "120");
    w_.StepSeconds(CoinFlights::kFlightTime);
    EXPECT_EQ(label->text, "130");
    // Spent while coins fly, the label never shows less than nothing.
    Feedback::CoinsLanded({0, 0, 4}, 500);
    w_.Step(1);
    EXPECT_EQ(label->text, "0");
}

TEST_F(FeedbackTest, AShipChangeBouncesTheNewShipUpAndSettlesItInPlace) {
    Feedback::SetEnabled(true);
    engine::Object* ship = w_.Find("Ship");
    // The boat in the scene has no ShipManager, so one is added with a single ship in its list.
    // ShipChanged finds the ship to bounce through it.
    auto* ships = w_.Find("Boat")->AddComponent<game::ShipManager>();
    ships->shipList = {engine::Ref<engine::Object>(ship)};
    ships->ship = game::ShipManager::Ships::Collect;
    Feedback::ShipChanged();
    float top = 0;
    for (int i = 0; i < 12; ++i) {
        w_.Step(1);
        // The peak is gathered frame by frame, because the height swings up and comes back and a
        // single sample could miss it.
        top = std::max(top, ship->transform().localScale().y);
        EXPECT_FLOAT_EQ(ship->transform().localScale().x, 1) << "the footprint stays";
    }
    EXPECT_GT(top, 2.3f);
    w_.StepSeconds(Feedback::kBounceTime);
    EXPECT_FLOAT_EQ(ship->transform().localScale().y, 2);
    // The position is checked along with the scale, so that the bounce does not leave the ship
    // higher or lower than the scene put it.
    EXPECT_FLOAT_EQ(ship->transform().localPosition().y, 0.5f);
}

TEST_F(FeedbackTest, GrindingShakesAndShowsTheWrecksHealthUntilTheSawStops) {
    Feedback::SetEnabled(true);
    auto* brain = w_.Find("Cam")->AddComponent<engine::CameraBrain>();
    for (int i = 0; i < 10; ++i) {
        // Repeated before each frame, as the saw would do, so the linger time does not run out
        // during the loop. The last call passes 0.8 - 0.05 * 9 = 0.35, the fill expected below.
        Feedback::Grinding(*w_.Find("Wreck"), 0.8f - 0.05f * i);
        w_.Step(1);
    }
    game::WreckRing* ring = Player()->ring();
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->shown());
    EXPECT_NEAR(ring->fill(), 0.35f, 1e-5f);
    EXPECT_GT(Player()->ShakeNow(), 0.2f);
    w_.StepSeconds(Feedback::kGrindLinger + 0.05);
    EXPECT_FALSE(ring->shown());
    // Exactly zero, not just small, and the offset given to the camera must be cleared too, or the
    // view would stay displaced.
    EXPECT_EQ(Player()->ShakeNow(), 0);
    EXPECT_EQ(brain->shake, engine::Vec3(0));
}

TEST_F(FeedbackTest, AFullLoadPulsesTheOutlineAndAnEmptyOneRestsIt) {
    Feedback::SetEnabled(true);
    auto* h = w_.Find("Boat")->AddComponent<engine::Highlight>();
    // The starting values lie on the wrong side of the widths expected, so the first sample
    // replaces both.
    float lo = 100, hi = 0;
    for (int i = 0; i < 30; ++i) {
        w_.Step(1);
        // Called each frame, because the width is sampled from the call and the pulse shows only
        // as time passes between calls.
        Feedback::FullLoad(*h, true);
        lo = std::min(lo, h->outlineWidth);
        hi = std::max(hi, h->outlineWidth);
    }
    EXPECT_GT(hi - lo, 1.5f);
    Feedback::FullLoad(*h, false);
    // The resting width of 3 is back at once, without another step.
    EXPECT_FLOAT_EQ(h->outlineWidth, 3);
}

}  // namespace
