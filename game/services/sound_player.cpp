/*
 * Turns the events kept for the sounds' reader into calls on Sounds. Switching it on starts the
 * keeping of events and adds a scene hook; each scene loaded after that asks for the player, which
 * is created when scr holds none and enters itself there. Its late update takes the lists, which
 * empties them, and plays or forwards what they held.
 */
#include "game/services/sound_player.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/scene.h"
#include "game/services/game_events.h"
#include "game/services/sounds.h"

namespace game {

engine::WorldStatic<engine::Ref<SoundPlayer>> SoundPlayer::scr;

namespace {
engine::WorldStatic<int> sceneHook{0};
}  // namespace

void SoundPlayer::SetEnabled(bool on) {
    // A repeated switch-on must stop here: it would add a second hook and overwrite the id needed
    // to remove the first.
    if (on == Enabled()) return;
    GameEvent::SetListened(EventReader::Sounds, on);
    if (!on) {
        if (sceneHook != 0) engine::SceneManager::RemoveSceneLoaded(sceneHook);
        sceneHook = 0;
        return;
    }
    // A reader in every scene: events are only kept while someone takes them each frame.
    sceneHook = engine::SceneManager::AddSceneLoaded([](engine::Scene&) { SoundPlayer::Get(); });
}

bool SoundPlayer::Enabled() { return GameEvent::Listened(EventReader::Sounds); }

SoundPlayer* SoundPlayer::Get() {
    if (!Enabled()) return nullptr;
    if (SoundPlayer* p = scr.get()) return p;
    return engine::CreateObject("Sounds")->AddComponent<SoundPlayer>();
}

void SoundPlayer::Awake() { scr = this; }

void SoundPlayer::OnDestroy() {
    // Only the registered player clears the reference, so destroying another one leaves scr as it
    // is.
    if (scr.get() == this) scr.Reset();
}

void SoundPlayer::LateUpdate() {
    using Sounds::Effect;
    const GameEvents e = GameEvent::Take(EventReader::Sounds);
    for (const GameEvents::Collected& c : e.collected)
        Sounds::Play(c.trash == GameEvents::Trash::Metal ? Effect::CollectMetal
                                                         : Effect::CollectPlastic);
    for (const GameEvents::Sold& s : e.sold) Sounds::Play(s.sound);
    for (int i = 0; i < e.coinsPaid; ++i) Sounds::Play(Effect::CoinLanded);
    for (size_t i = 0; i < e.trucksLeaving.size(); ++i) Sounds::Play(Effect::TruckLeaves);
    for (int i = 0; i < e.upgrades; ++i) Sounds::Play(Effect::Upgrade);
    for (int i = 0; i < e.shipChanges; ++i) Sounds::Play(Effect::ShipChange);
    for (int i = 0; i < e.wrecksBroken; ++i) Sounds::Play(Effect::WreckBroken);
    if (e.won) Sounds::Play(Effect::Win);
    // Each physics step is replayed with its own dt, so the engine note glides by game time.
    for (const GameEvents::BoatSpeed& b : e.boatSpeeds) Sounds::SetBoatSpeed(b.speed, b.dt);
    for (const GameEvents::Load& l : e.loads) Sounds::FollowShip(l.oil, l.logs, l.full, l.dt);
}

CS_TYPE(SoundPlayer) {}

}  // namespace game
