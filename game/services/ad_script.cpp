#include "game/services/ad_script.h"

#include "engine/core/reflect.h"

namespace game {

bool AdScript::adsActive = false;
bool AdScript::isRewardReady = false;
engine::CallbackList<bool> AdScript::afterInter;
engine::CallbackList<bool> AdScript::onReward;
bool AdScript::free = false;

void AdScript::StartInterstitial(const std::string&) {}

void AdScript::StartReward(const std::string&) {
    if (!free) return;
    onReward.Invoke(true);
    onReward.Clear();
}

void AdScript::StartBanner() {}

void AdScript::StopBanner() {}

void AdScript::ResetStatics() {
    adsActive = false;
    isRewardReady = false;
    afterInter.Clear();
    onReward.Clear();
    free = false;
}

CS_TYPE(AdScript) {
    r.Method("StartInterstitial", &AdScript::StartInterstitial);
    r.Method("StartReward", &AdScript::StartReward);
    r.Method("StartBanner", &AdScript::StartBanner);
    r.Method("StopBanner", &AdScript::StopBanner);
}

}  // namespace game
