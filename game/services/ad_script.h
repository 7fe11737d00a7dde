#pragma once
// Where an advertising service would plug in: interstitials between levels, rewarded ads and
// a banner. No service is attached, so it keeps the flags and callbacks the game consults,
// accepts every request and shows nothing.

#include "engine/core/behaviour.h"
#include "engine/core/callback_list.h"

#include <string>

namespace game {

class AdScript : public engine::Behaviour {
public:
    // Static state; lasts for the whole run, across scene loads.
    static bool adsActive;                         ///< Whether ads are shown. Default false.
    static bool isRewardReady;                     ///< A rewarded ad is available. Default false.
    static engine::CallbackList<bool> afterInter;  ///< Runs after an interstitial closed.
    static engine::CallbackList<bool> onReward;    ///< Runs after a rewarded ad was watched.

    /// No effect; the placement text is not used.
    void StartInterstitial(const std::string& placement);
    /// With free rewards: calls `onReward` with true, then clears it. Otherwise no effect.
    void StartReward(const std::string& placement);
    void StartBanner();
    void StopBanner();

    /// Back to the values of a fresh start (tests).
    static void ResetStatics();

private:
    static bool free;  // grant rewards without showing an ad
};

}  // namespace game
