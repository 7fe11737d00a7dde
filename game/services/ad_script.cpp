/*
 * Stands in for an ad service: banner and interstitial requests do nothing, and a reward request
 * succeeds at once when rewards are free.
 */
#include "game/services/ad_script.h"

#include "engine/core/reflect.h"

namespace game {

engine::WorldStatic<bool> AdScript::adsActive;
engine::WorldStatic<bool> AdScript::isRewardReady;
engine::WorldStatic<engine::CallbackList<bool>> AdScript::afterInter;
engine::WorldStatic<engine::CallbackList<bool>> AdScript::onReward;
engine::WorldStatic<bool> AdScript::free;

void AdScript::StartInterstitial(const std::string&) {}

void AdScript::StartReward(const std::string&) {
    if (!free) return;
    onReward->Invoke(true);
    // Cleared after the call so a handler is not paid again by the next request; without free
    // rewards handlers stay registered.
    onReward->Clear();
}

void AdScript::StartBanner() {}

void AdScript::StopBanner() {}

CS_TYPE(AdScript) {
    r.Method("StartInterstitial", &AdScript::StartInterstitial);
    r.Method("StartReward", &AdScript::StartReward);
    r.Method("StartBanner", &AdScript::StartBanner);
    r.Method("StopBanner", &AdScript::StopBanner);
}

}  // namespace game
