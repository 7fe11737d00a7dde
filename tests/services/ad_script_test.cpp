// The ad facade as the game runs it: no service attached, every request accepted, nothing
// shown, callbacks kept.
#include "game/services/ad_script.h"

#include "engine/core/type_info.h"

#include "services/services_fixture.h"
#include "support/test_world.h"
#include <gtest/gtest.h>

namespace {

using game::AdScript;

// Sends ad requests through a scene component and checks that registered callbacks stay in their
// lists uncalled. The second test finds the same requests by name through the type registry.
class AdScriptTest : public services_test::ServicesTest {};

TEST_F(AdScriptTest, StartsInactiveAndAcceptsEveryRequestWithoutEffect) {
    testing_support::TestWorld w;
    ASSERT_TRUE(w.Load(R"({"name": "S", "objects": [
        {"name": "Initialize", "components": [{"type": "AdScript"}]}]})"));
    w.Step();
    // Messages from loading and the first frame are dropped, so the final empty-log check covers
    // the requests alone.
    w.ClearLog();
    EXPECT_FALSE(AdScript::adsActive);
    EXPECT_FALSE(AdScript::isRewardReady);
    EXPECT_TRUE(AdScript::afterInter->empty());
    EXPECT_TRUE(AdScript::onReward->empty());

    int inter = 0, reward = 0;
    AdScript::afterInter->Add([&](bool) { ++inter; });
    AdScript::onReward->Add([&](bool) { ++reward; });
    auto* ads = w.Get<AdScript>("Initialize");
    ads->StartInterstitial("between levels");
    ads->StartReward("double coins");  // not free: the callback stays and is never called
    ads->StartBanner();
    ads->StopBanner();
    // Stepping on would also expose a callback put off to a later frame.
    w.Step(3);
    EXPECT_EQ(inter, 0);
    EXPECT_EQ(reward, 0);
    EXPECT_EQ(AdScript::afterInter->size(), 1u);
    EXPECT_EQ(AdScript::onReward->size(), 1u);
    EXPECT_TRUE(w.log().empty());
}

TEST_F(AdScriptTest, RequestsAreCallableByNameFromAuthoredButtons) {
    const engine::TypeInfo* t = engine::Types::Find("AdScript");
    ASSERT_NE(t, nullptr);
    // Names looked up as strings are not checked by the compiler, so a renamed method shows up
    // here instead of in a scene.
    for (const char* m : {"StartInterstitial", "StartReward", "StartBanner", "StopBanner"})
        EXPECT_NE(t->FindMethod(m), nullptr) << m;
}

}  // namespace
