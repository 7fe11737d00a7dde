/*
 * Turns queued game events into particle bursts, scale tweens, camera shake and coin flights.
 * Control starts in LateUpdate, which takes the events and hands them on, largely through the
 * Feedback functions; those fetch the player with Get, which returns null while effectsOn is
 * false. Bounce, Pop, Grind and Exhaust only record an object and a timer, and Update advances
 * these on the following frames. Emitters are built on first use and kept in one slot per effect.
 * Animated objects are held through Refs, so an effect whose object is gone simply ends or stops
 * drawing.
 */
#include "game/ui/feedback.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/kits/camera_brain.h"
#include "engine/render/camera.h"
#include "engine/render/highlight.h"
#include "engine/render/particle_system.h"
#include "game/boat/character_move.h"
#include "game/boat/ship_manager.h"
#include "game/services/game_events.h"
#include "game/ui/coin_flights.h"
#include "game/ui/wreck_ring.h"

#include <algorithm>
#include <cmath>

namespace game {

// Filled by Awake and emptied by OnDestroy; Get makes a new player whenever it is empty.
engine::WorldStatic<engine::Ref<FeedbackPlayer>> FeedbackPlayer::scr;

namespace {

using engine::Color;
using engine::ParticleSystem;
using engine::Vec3;

engine::WorldStatic<bool> effectsOn{false};

const Color kConfetti[Feedback::kConfettiColours] = {{1.0f, 0.32f, 0.32f, 1},
                                                     {1.0f, 0.84f, 0.2f, 1},
                                                     {0.3f, 0.85f, 0.45f, 1},
                                                     {0.35f, 0.6f, 1.0f, 1}};

constexpr float kWakePerSpeed = 36;   // particles per second at full stick
constexpr float kExhaustTime = 1.6f;  // the truck's drive away
constexpr float kOutlineWidth = 3;
constexpr float kShake = 0.35f;      // metres the camera shakes by while the saw grinds
constexpr float kSparksPerStep = 3;  // sparks per physics step of grinding
const Color kPlusOne{1, 1, 1, 1};

// A NaN, infinite or negative frame time counts as 0, so no timer jumps, runs backwards or turns
// into NaN and never ends.
float Finite(float dt) { return std::isfinite(dt) ? std::max(dt, 0.0f) : 0.0f; }

engine::CameraBrain* Brain() {
    engine::Camera* cam = engine::Camera::main();
    return cam ? cam->GetComponent<engine::CameraBrain>() : nullptr;
}

// The screen point (pixels) of `world`, or nothing behind the camera.
bool OnScreen(Vec3 world, engine::Vec2& out) {
    // Without a main camera `out` is left untouched; for a point behind the camera it is written
    // but the result is false. Callers must test the result before using it.
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    const Vec3 s = cam->WorldToScreenPoint(world);
    out = engine::Vec2(s);
    return s.z > 0;
}

void Burst(ParticleSystem& p, Vec3 at, int count) {
    p.transform().SetPosition(at);
    p.Emit(count);
}

// White sprays that stay where they were made, grow and fade.
void SetUpPuff(ParticleSystem& p, Color colour, float size, float speed, float life) {
    p.startColor = colour;
    p.startSize = size;
    // Splash and Wake replace this end size after the call, so their own assignment has to stay
    // below SetUpPuff.
    p.endSize = 2.2f;
    p.startSpeed = speed;
    p.startLifetime = life;
    // A flat quad faded to a soft round spot: reads as foam or smoke, 2 triangles a particle.
    p.particleMesh = engine::MeshKind::Quad;
    p.particleStyle = engine::SurfaceStyle::SoftDisc;
}

}  // namespace

namespace Feedback {

void SetEnabled(bool on) {
    // Repeating the current state does nothing, which keeps a second SetEnabled(true) from
    // registering a second scene hook and losing the id of the first.
    if (on == effectsOn) return;
    effectsOn = on;
    GameEvent::SetListened(EventReader::Effects, on);
    static engine::WorldStatic<int> sceneHook{0};
    if (!on) {
        // An id of 0 stands for no hook.
        if (sceneHook != 0) engine::SceneManager::RemoveSceneLoaded(sceneHook);
        sceneHook = 0;
        return;
    }
    // A reader in every scene: events are only kept while someone takes them each frame.
    sceneHook = engine::SceneManager::AddSceneLoaded([](engine::Scene&) { FeedbackPlayer::Get(); });
}
bool Enabled() { return effectsOn; }

void Collected(engine::Object& item) {
    FeedbackPlayer* f = FeedbackPlayer::Get();
    if (!f) return;
    Burst(f->Splash(), item.transform().position(), kSplashParticles);
    f->Pop(item);
    engine::Vec2 at;
    if (f->coins() && OnScreen(item.transform().position() + Vec3(0, 2.5f, 0), at))
        f->coins()->Rise(at, 1, kPlusOne);
}

void CoinsLanded(engine::Vec3 world, int32_t coins) {
    FeedbackPlayer* f = FeedbackPlayer::Get();
    if (!f || !f->coins()) return;
    const engine::Camera* cam = engine::Camera::main();
    const Vec3 s = cam ? cam->WorldToScreenPoint(world) : Vec3(0, 0, -1);
    // With no camera, or a landing point behind it, the launch still happens and carries the coin
    // count, with (-1, -1) as its screen point.
    f->coins()->Launch(s.z > 0 ? engine::Vec2(s) : engine::Vec2(-1), coins);
}

void TruckLeaving(engine::Object& truck) {
    if (FeedbackPlayer* f = FeedbackPlayer::Get()) f->Exhaust(truck);
}

void ShipChanged() {
    FeedbackPlayer* f = FeedbackPlayer::Get();
    const CharacterMove* boat = CharacterMove::scr.get();
    if (!f || !boat) return;
    Burst(f->Puff(), boat->transform().position() + Vec3(0, 1.5f, 0), kPuffParticles);
    const ShipManager* ships = ShipManager::scr.get();
    // The cast makes a negative value huge, so the single bounds test below rejects it as well as
    // one past the end of the list.
    const size_t k = ships ? static_cast<size_t>(ships->ship) : 0;
    if (ships && k < ships->shipList.size())
        if (engine::Object* ship = ships->shipList[k].get()) f->Bounce(*ship);
}

void Grinding(engine::Object& wreck, float health) {
    if (FeedbackPlayer* f = FeedbackPlayer::Get()) f->Grind(wreck, health);
}

void Won() {
    FeedbackPlayer* f = FeedbackPlayer::Get();
    if (!f) return;
    const CharacterMove* boat = CharacterMove::scr.get();
    // Starts 12 above the boat, or above the world origin when there is no boat. Each of the four
    // colours has its own emitter, so a win emits 4 * 30 = 120 pieces.
    const Vec3 at = (boat ? boat->transform().position() : Vec3(0)) + Vec3(0, 12, 0);
    for (int c = 0; c < kConfettiColours; ++c) Burst(f->Confetti(c), at, kConfettiPerColour);
}

void BoatSpeed(float speed) {
    if (!effectsOn) return;
    if (FeedbackPlayer* f = FeedbackPlayer::Get()) f->Wake(speed);
}

void FullLoad(engine::Highlight& outline, bool full) {
    if (!effectsOn) return;
    const float t = static_cast<float>(engine::Time::unscaledTime());
    // The sine is mapped from -1..1 to 0..1, so the width swings between 3 and 5.5 about every 0.7
    // seconds. Unscaled time keeps it pulsing while the game time is slowed or stopped.
    outline.outlineWidth =
        full ? kOutlineWidth + 2.5f * (0.5f + 0.5f * std::sin(t * 9)) : kOutlineWidth;
}

}  // namespace Feedback

FeedbackPlayer* FeedbackPlayer::Get() {
    if (!effectsOn) return nullptr;
    if (FeedbackPlayer* f = scr.get()) return f;
    engine::Object* o = engine::CreateObject("Feedback");
    // The two helpers are added before the player because its Awake looks them up on the same
    // object and keeps the pointers.
    o->AddComponent<CoinFlights>();
    o->AddComponent<WreckRing>();
    return o->AddComponent<FeedbackPlayer>();
}

void FeedbackPlayer::Awake() {
    scr = this;
    coins_ = GetComponent<CoinFlights>();
    ring_ = GetComponent<WreckRing>();
}

void FeedbackPlayer::OnDestroy() {
    // Only a player that is shaking the camera resets it; otherwise the last offset would stay on
    // the camera after the player is gone.
    if (engine::CameraBrain* brain = Brain(); brain && shake_ != 0) brain->shake = Vec3(0);
    // Clears the static only if it still points here, so a newer player stays registered.
    if (scr.get() == this) scr.Reset();
}

// Returns the emitter in `slot`, making it as a child of the player if the slot is empty. A new
// one emits nothing by itself: bursts come from Emit, and Wake turns on a steady rate.
ParticleSystem& FeedbackPlayer::Emitter(engine::Ref<ParticleSystem>& slot, const char* name) {
    if (ParticleSystem* p = slot.get()) return *p;
    engine::Object* o = engine::CreateObject(name);
    o->transform().SetParent(&transform(), false);
    auto* p = o->AddComponent<ParticleSystem>();
    p->playOnAwake = false;
    p->looping = false;
    p->rateOverTime = 0;
    // In world space, particles already in the air stay where they are when the shared emitter is
    // moved for the next burst.
    p->simulationSpace = engine::ParticleSpace::World;
    p->maxParticles = 400;
    slot = p;
    return *p;
}

ParticleSystem& FeedbackPlayer::Splash() {
    // Read before Emitter fills the slot; afterwards it would always be false and the settings
    // below would never be applied. Puff, Confetti and Sparks follow the same order.
    const bool fresh = !splash_;
    ParticleSystem& p = Emitter(splash_, "Splash");
    if (fresh) {
        SetUpPuff(p, {0.9f, 0.97f, 1.0f, 0.95f}, 1.2f, 9, 0.65f);
        p.endSize = 0.5f;
        p.gravity = 22;
        p.shape = engine::ParticleShape::Cone;
        p.shapeAngle = 40;
        p.shapeRotation = {-90, 0, 0};
        p.shapeRadius = 0.8f;
    }
    return p;
}

ParticleSystem& FeedbackPlayer::Puff() {
    const bool fresh = !puff_;
    ParticleSystem& p = Emitter(puff_, "Puff");
    if (fresh) {
        SetUpPuff(p, {1, 1, 1, 0.9f}, 2.4f, 8, 0.8f);
        p.shapeRadius = 3.5f;
    }
    return p;
}

ParticleSystem& FeedbackPlayer::Confetti(int colour) {
    // Keeps the index inside both the colour table and the emitter array: -1 gives 0 and 9 gives
    // 3.
    const int c = std::clamp(colour, 0, Feedback::kConfettiColours - 1);
    const bool fresh = !confetti_[c];
    ParticleSystem& p = Emitter(confetti_[c], "Confetti");
    if (fresh) {
        p.startColor = kConfetti[c];
        p.startSize = 1.6f;
        p.startSpeed = 20;
        p.startLifetime = 2.6f;
        p.gravity = 9;
        p.fadeOut = false;
        // Paper strips that tumble as they fall.
        p.particleMesh = engine::MeshKind::Box;
        p.particleScale = {1, 0.06f, 0.6f};
        p.startSpin = 540;
        p.shapeRadius = 2;
    }
    return p;
}

ParticleSystem& FeedbackPlayer::Sparks() {
    const bool fresh = !sparks_;
    ParticleSystem& p = Emitter(sparks_, "Sparks");
    if (fresh) {
        p.startColor = {1.0f, 0.85f, 0.35f, 1};
        p.startSize = 0.7f;
        p.endSize = 0.3f;
        p.startSpeed = 11;
        p.startLifetime = 0.4f;
        p.gravity = 30;
        p.shape = engine::ParticleShape::Cone;
        p.shapeAngle = 55;
        p.shapeRotation = {-90, 0, 0};
        p.shapeRadius = 0.4f;
        p.particleScale = {1, 0.3f, 0.3f};
        p.startSpin = 900;
    }
    return p;
}

void FeedbackPlayer::Bounce(engine::Object& ship) {
    // A ship that is still bouncing is put back to its recorded rest pose before that pose is read
    // again. Otherwise a ship caught at 1.2 times its height would take that as its rest size and
    // grow with each change.
    std::erase_if(bounces_, [&](const BounceEntry& e) {
        if (e.ship.get() != &ship) return false;
        ship.transform().SetLocalScale(e.scale);  // a bounce restarts from rest
        ship.transform().SetLocalPosition(e.position);
        return true;
    });
    bounces_.push_back({engine::Ref<engine::Object>(&ship), ship.transform().localScale(),
                        ship.transform().localPosition(), 0});
}

void FeedbackPlayer::Grind(engine::Object& wreck, float health) {
    wreck_ = &wreck;
    // NaN is caught first because clamp would let it through to the ring.
    wreckHealth_ = std::isfinite(health) ? std::clamp(health, 0.0f, 1.0f) : 0.0f;
    // Every contact refills the timer, so the shake stays near full strength while grinding goes
    // on and fades only after the last step.
    grindLeft_ = Feedback::kGrindLinger;
    // Sparks fly from the saw's edge on the wreck's side.
    const ShipManager* ships = ShipManager::scr.get();
    engine::Object* saw = nullptr;
    // The later entry wins, so `saw` is used if both are active. With neither, the sparks start at
    // the wreck itself.
    if (ships)
        for (const engine::Ref<engine::Object>& s : {ships->doubleSaw, ships->saw})
            if (s && s->activeInHierarchy()) saw = s.get();
    const Vec3 w = wreck.transform().position();
    const Vec3 from = saw ? saw->transform().position() : w;
    // Height is left out, so the sparks move only sideways from the saw. With the saw at (0, 0, 0)
    // and the wreck at (3, 1, 4), d is 5, the direction is (0.6, 0, 0.8) and the burst is at
    // (0.72, 0.6, 0.96).
    Vec3 toward = Vec3(w.x - from.x, 0, w.z - from.z);
    const float d = glm::length(toward);
    // Guards the division when saw and wreck share a spot. The min below keeps the sparks from
    // passing a wreck nearer than 1.2.
    toward = d > 1e-3f ? toward / d : Vec3(0);
    Burst(Sparks(), from + toward * std::min(d, 1.2f) + Vec3(0, 0.6f, 0),
          static_cast<int>(kSparksPerStep));
}

void FeedbackPlayer::StepGrind(float dt) {
    engine::CameraBrain* brain = Brain();
    engine::Object* wreck = wreck_.get();
    if (grindLeft_ <= 0 || !wreck) {
        // Resets the camera only if this player moved it, once, when the timer has run out or the
        // wreck is gone mid-shake.
        if (shake_ != 0 && brain) brain->shake = Vec3(0);
        shake_ = 0;
        if (ring_) ring_->Hide();
        return;
    }
    grindLeft_ -= dt;
    // A jitter that fades out over the linger after the last contact.
    const float t = static_cast<float>(engine::Time::unscaledTime());
    // With 0.2 of the 0.3 seconds left the strength is 0.35 * 2/3, about 0.23. The clamp covers
    // the frame in which the timer drops below 0.
    shake_ = kShake * std::clamp(grindLeft_ / Feedback::kGrindLinger, 0.0f, 1.0f);
    if (brain)
        brain->shake = Vec3(std::sin(t * 71.0f), std::sin(t * 53.0f + 1.3f) * 0.5f,
                            std::sin(t * 61.0f + 2.1f)) *
                       shake_;
    if (ring_) ring_->Show(wreck->transform().position(), wreckHealth_);
}

void FeedbackPlayer::Pop(engine::Object& item) { Pop(item, item.transform().localScale()); }

void FeedbackPlayer::Pop(engine::Object& item, Vec3 scale) {
    // A piece already popping is left alone; its current scale is a swollen one and must not be
    // recorded as its own.
    for (const PopEntry& e : pops_)
        if (e.item.get() == &item) return;
    pops_.push_back({engine::Ref<engine::Object>(&item), scale, 0});
}

void FeedbackPlayer::LateUpdate() {
    const GameEvents e = GameEvent::Take(EventReader::Effects);
    for (const GameEvents::Collected& c : e.collected) {
        // Uses the position and scale stored in the event, not the item's present ones, so the
        // splash plays even if the item is gone by now.
        Burst(Splash(), c.at, Feedback::kSplashParticles);
        if (engine::Object* item = c.item.get()) Pop(*item, c.scale);
    }
    for (const GameEvents::CoinsLanded& c : e.coinsLanded) Feedback::CoinsLanded(c.at, c.coins);
    for (const GameEvents::TruckLeaving& t : e.trucksLeaving)
        if (engine::Object* truck = t.truck.get()) Feedback::TruckLeaving(*truck);
    // Several changes in one frame each emit a puff, but Bounce replaces the ship's running entry,
    // so the tweens do not stack.
    for (int i = 0; i < e.shipChanges; ++i) Feedback::ShipChanged();
    if (e.won) Feedback::Won();
    // The wake follows the last stick deflection; the boat's going leaves it as it was.
    for (auto b = e.boatSpeeds.rbegin(); b != e.boatSpeeds.rend(); ++b)
        if (b->speed >= 0) {
            Feedback::BoatSpeed(b->speed);
            break;
        }
    for (const GameEvents::Grinding& g : e.grinding)
        if (engine::Object* wreck = g.wreck.get()) Feedback::Grinding(*wreck, g.health);
    for (const GameEvents::FullLoad& f : e.fullLoads)
        if (engine::Highlight* outline = f.outline.get()) Feedback::FullLoad(*outline, f.full);
}

void FeedbackPlayer::Exhaust(engine::Object& truck) {
    // A second truck takes over the emitter and restarts the timer; puffs already made stay in the
    // world.
    truck_ = &truck;
    exhaustLeft_ = kExhaustTime;
    ParticleSystem& p = Emitter(exhaust_, "Exhaust");
    SetUpPuff(p, {0.93f, 0.93f, 0.95f, 0.85f}, 1.4f, 2, 1.0f);
    p.shapeRadius = 0.6f;
}

void FeedbackPlayer::Wake(float speed) {
    const CharacterMove* boat = CharacterMove::scr.get();
    if (!boat) return;
    if (!wake_) {
        ParticleSystem& p = Emitter(wake_, "Wake");
        SetUpPuff(p, {1, 1, 1, 0.7f}, 1.5f, 1.2f, 1.3f);
        p.endSize = 2.6f;
        p.shape = engine::ParticleShape::Circle;
        p.shapeRadius = 1.2f;
        p.looping = true;
        // The emitter is made with playOnAwake off, so the looping wake has to be started by hand.
        // This happens once, and later calls only move it and change its rate.
        p.Play();
    }
    ParticleSystem* p = wake_.get();
    // Behind the stern, just above the water.
    const engine::Transform& t = boat->transform();
    p->transform().SetPosition(t.position() - t.forward() * 5.5f + Vec3(0, -0.1f, 0));
    // Half stick gives 0.5 * 36 = 18 particles a second. A negative or non-finite speed gives 0,
    // which stops new foam while the old fades out.
    p->rateOverTime = std::isfinite(speed) ? std::max(speed, 0.0f) * kWakePerSpeed : 0;
}

void FeedbackPlayer::Update() {
    const float dt = Finite(engine::Time::deltaTime());
    // Pops: the piece swells and settles back to its own scale.
    std::erase_if(pops_, [dt](PopEntry& e) {
        engine::Object* o = e.item.get();
        // The item was destroyed during its pop; the entry is dropped without touching it.
        if (!o) return true;
        e.elapsed += std::isfinite(dt) ? std::max(dt, 0.0f) : 0.0f;
        const float t = e.elapsed / Feedback::kPopTime;
        o->transform().SetLocalScale(e.scale * (1 + 0.45f * engine::PunchValue(t)));
        return t >= 1;
    });
    // Bounces: the new ship stretches up off the water and settles. Height only, so the
    // colliders below it keep their footprint.
    std::erase_if(bounces_, [dt](BounceEntry& e) {
        engine::Object* o = e.ship.get();
        if (!o) return true;
        e.elapsed += dt;
        const float t = e.elapsed / Feedback::kBounceTime;
        // Forced to 0 at the end, so the last write restores the recorded scale and position
        // exactly before the entry is removed.
        const float punch = t >= 1 ? 0.0f : engine::PunchValue(t);
        o->transform().SetLocalScale({e.scale.x, e.scale.y * (1 + 0.35f * punch), e.scale.z});
        // The absolute value lifts the ship on both swings and never sinks it below rest. A punch
        // of 0.5 gives 1.175 times the height and a lift of 0.4; -0.5 gives 0.825 times the height
        // and the same lift.
        o->transform().SetLocalPosition(e.position + Vec3(0, 0.8f * std::abs(punch), 0));
        return t >= 1;
    });
    StepGrind(dt);
    // Exhaust: puffs follow the truck while it drives away.
    if (exhaustLeft_ > 0) {
        exhaustLeft_ -= dt;
        engine::Object* truck = truck_.get();
        // One puff per frame, at an offset along the world axes that does not turn with the truck.
        // If the truck is gone, the timer runs out without puffs.
        if (ParticleSystem* p = exhaust_.get(); p && truck) {
            Burst(*p, truck->transform().position() + Vec3(1.6f, 1.2f, -5.2f), 1);
        }
    }
}

int FeedbackPlayer::SplashCount() const { return splash_ ? splash_->particleCount() : 0; }
int FeedbackPlayer::PuffCount() const { return puff_ ? puff_->particleCount() : 0; }
int FeedbackPlayer::ExhaustCount() const { return exhaust_ ? exhaust_->particleCount() : 0; }
int FeedbackPlayer::WakeRate() const {
    // Rounded to the nearest whole rate, so 17.6 reads as 18.
    return wake_ ? static_cast<int>(std::lround(wake_->rateOverTime)) : 0;
}
int FeedbackPlayer::ConfettiCount() const {
    int n = 0;
    for (const auto& c : confetti_) n += c ? c->particleCount() : 0;
    return n;
}
CoinFlights* FeedbackPlayer::coins() const { return coins_; }
WreckRing* FeedbackPlayer::ring() const { return ring_; }
int FeedbackPlayer::SparkCount() const { return sparks_ ? sparks_->particleCount() : 0; }
float FeedbackPlayer::ShakeNow() const { return shake_; }

CS_TYPE(FeedbackPlayer) {}

}  // namespace game
