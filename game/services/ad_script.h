#pragma once
// Where an advertising service would plug in: interstitials between levels, rewarded ads and
// a banner. No service is attached, so it keeps the flags and callbacks the game consults,
// accepts every request and shows nothing.

#include "engine/core/behaviour.h"
#include "engine/core/callback_list.h"
#include "engine/core/world_static.h"

#include <string>

namespace game {

class AdScript : public engine::Behaviour {
public:
    // Static state of the current world; it lasts across scene loads.
    /// Whether ads are shown. Default false.
    static engine::WorldStatic<bool> adsActive;
    /// A rewarded ad is available. Default false.
    static engine::WorldStatic<bool> isRewardReady;
    /// Runs after an interstitial closed.
    static engine::WorldStatic<engine::CallbackList<bool>> afterInter;
    /// Runs after a rewarded ad was watched.
    static engine::WorldStatic<engine::CallbackList<bool>> onReward;

    /// No effect; the placement text is not used.
    void StartInterstitial(const std::string& placement);
    /// With free rewards: calls `onReward` with true, then clears it. Otherwise no effect.
    void StartReward(const std::string& placement);
    void StartBanner();
    void StopBanner();

private:
    static engine::WorldStatic<bool> free;  // grant rewards without showing an ad
};

}  // namespace game
