#include "game/services/sounds.h"

#include "engine/audio/audio.h"
#include "engine/core/world_static.h"

#include <algorithm>
#include <cmath>

namespace game::Sounds {

namespace {
constexpr float kToolHold = 0.4f;  // game seconds a tool noise lasts after the cargo last grew

struct Followed {
    bool full = false;
    int32_t oil = 0, saw = 0;
    float pumpLeft = 0, sawLeft = 0;
    float speed = 0;  // smoothed
};
// Per world: a new world (a test, a new run) starts with nothing remembered.
engine::WorldStatic<Followed> gFollowed;

float Seconds(float dt) { return std::isfinite(dt) ? std::max(dt, 0.0f) : 0.0f; }
}  // namespace

const char* Name(Effect e) {
    switch (e) {
        case Effect::CollectPlastic: return "collectPlastic";
        case Effect::CollectMetal: return "collectMetal";
        case Effect::FullLoad: return "fullLoad";
        case Effect::SellPlastic: return "sellPlastic";
        case Effect::SellMetal: return "sellMetal";
        case Effect::SellLogs: return "sellLogs";
        case Effect::SellOil: return "sellOil";
        case Effect::CoinLanded: return "coinLanded";
        case Effect::CoinCounted: return "coinCounted";
        case Effect::TruckLeaves: return "truckLeaves";
        case Effect::Upgrade: return "upgrade";
        case Effect::ShipChange: return "shipChange";
        case Effect::WreckBroken: return "wreckBroken";
        case Effect::Win: return "win";
    }
    return "";
}

void Play(Effect effect) {
    // Coins land and are counted in quick runs; softer coins keep a big sale from getting
    // harsh.
    const bool run = effect == Effect::CoinLanded || effect == Effect::CoinCounted;
    engine::Audio::Play(Name(effect), run ? 0.5f : 1.0f);
}

void StartAmbience() {
    engine::Audio::SetLoop("water", 0.35f);
    engine::Audio::SetLoop("music", 0.45f);
}

void SetBoatSpeed(float speed, float dt) {
    if (speed < 0) {
        gFollowed->speed = 0;
        engine::Audio::SetEngineNote(50, 0);
        return;
    }
    const float target = std::isfinite(speed) ? std::min(speed, 1.0f) : 0.0f;
    // The note glides rather than jumping with the stick.
    const float k = std::min(1.0f, Seconds(dt) * 4);
    gFollowed->speed += (target - gFollowed->speed) * k;
    const float s = gFollowed->speed;
    engine::Audio::SetEngineNote(48 + 52 * s, 0.06f + 0.2f * s);
}

void FollowShip(int32_t oil, int32_t logs, bool full, float dt) {
    Followed& f = gFollowed;
    if (full && !f.full) Play(Effect::FullLoad);
    f.full = full;
    const float t = Seconds(dt);
    if (oil > f.oil) f.pumpLeft = kToolHold;
    if (logs > f.saw) f.sawLeft = kToolHold;
    f.oil = oil;
    f.saw = logs;
    f.pumpLeft = std::max(0.0f, f.pumpLeft - t);
    f.sawLeft = std::max(0.0f, f.sawLeft - t);
    engine::Audio::SetLoop("pumping", f.pumpLeft > 0 ? 0.5f : 0.0f);
    engine::Audio::SetLoop("sawing", f.sawLeft > 0 ? 0.5f : 0.0f);
}

}  // namespace game::Sounds
