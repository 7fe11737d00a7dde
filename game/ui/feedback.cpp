#include "game/ui/feedback.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/highlight.h"
#include "engine/render/particle_system.h"
#include "game/boat/character_move.h"
#include "game/services/game_events.h"
#include "game/ui/coin_flights.h"

#include <algorithm>
#include <cmath>

namespace game {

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

void Burst(ParticleSystem& p, Vec3 at, int count) {
    p.transform().SetPosition(at);
    p.Emit(count);
}

// White sprays that stay where they were made, grow and fade.
void SetUpPuff(ParticleSystem& p, Color colour, float size, float speed, float life) {
    p.startColor = colour;
    p.startSize = size;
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
    if (on == effectsOn) return;
    effectsOn = on;
    GameEvent::SetListened(on);
    static engine::WorldStatic<int> sceneHook{0};
    if (!on) {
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
}

void CoinsLanded(engine::Vec3 world, int32_t coins) {
    FeedbackPlayer* f = FeedbackPlayer::Get();
    if (!f || !f->coins()) return;
    const engine::Camera* cam = engine::Camera::main();
    const Vec3 s = cam ? cam->WorldToScreenPoint(world) : Vec3(0, 0, -1);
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
}

void Won() {
    FeedbackPlayer* f = FeedbackPlayer::Get();
    if (!f) return;
    const CharacterMove* boat = CharacterMove::scr.get();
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
    outline.outlineWidth =
        full ? kOutlineWidth + 2.5f * (0.5f + 0.5f * std::sin(t * 9)) : kOutlineWidth;
}

}  // namespace Feedback

FeedbackPlayer* FeedbackPlayer::Get() {
    if (!effectsOn) return nullptr;
    if (FeedbackPlayer* f = scr.get()) return f;
    engine::Object* o = engine::CreateObject("Feedback");
    o->AddComponent<CoinFlights>();
    return o->AddComponent<FeedbackPlayer>();
}

void FeedbackPlayer::Awake() {
    scr = this;
    coins_ = GetComponent<CoinFlights>();
}

void FeedbackPlayer::OnDestroy() {
    if (scr.get() == this) scr.Reset();
}

ParticleSystem& FeedbackPlayer::Emitter(engine::Ref<ParticleSystem>& slot, const char* name) {
    if (ParticleSystem* p = slot.get()) return *p;
    engine::Object* o = engine::CreateObject(name);
    o->transform().SetParent(&transform(), false);
    auto* p = o->AddComponent<ParticleSystem>();
    p->playOnAwake = false;
    p->looping = false;
    p->rateOverTime = 0;
    p->simulationSpace = engine::ParticleSpace::World;
    p->maxParticles = 400;
    slot = p;
    return *p;
}

ParticleSystem& FeedbackPlayer::Splash() {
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
        SetUpPuff(p, {1, 1, 1, 0.85f}, 1.2f, 6, 0.7f);
        p.shapeRadius = 2.5f;
    }
    return p;
}

ParticleSystem& FeedbackPlayer::Confetti(int colour) {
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
        p.particleMesh = engine::MeshKind::Quad;
        p.shapeRadius = 2;
    }
    return p;
}

void FeedbackPlayer::Pop(engine::Object& item) { Pop(item, item.transform().localScale()); }

void FeedbackPlayer::Pop(engine::Object& item, Vec3 scale) {
    for (const PopEntry& e : pops_)
        if (e.item.get() == &item) return;
    pops_.push_back({engine::Ref<engine::Object>(&item), scale, 0});
}

void FeedbackPlayer::LateUpdate() {
    const GameEvents e = GameEvent::Take();
    for (const GameEvents::Collected& c : e.collected) {
        Burst(Splash(), c.at, Feedback::kSplashParticles);
        if (engine::Object* item = c.item.get()) Pop(*item, c.scale);
    }
    for (const GameEvents::CoinsLanded& c : e.coinsLanded) Feedback::CoinsLanded(c.at, c.coins);
    for (const GameEvents::TruckLeaving& t : e.trucksLeaving)
        if (engine::Object* truck = t.truck.get()) Feedback::TruckLeaving(*truck);
    for (int i = 0; i < e.shipChanges; ++i) Feedback::ShipChanged();
    if (e.won) Feedback::Won();
    if (e.boatSpeed) Feedback::BoatSpeed(*e.boatSpeed);
    for (const GameEvents::FullLoad& f : e.fullLoads)
        if (engine::Highlight* outline = f.outline.get()) Feedback::FullLoad(*outline, f.full);
}

void FeedbackPlayer::Exhaust(engine::Object& truck) {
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
        p.Play();
    }
    ParticleSystem* p = wake_.get();
    // Behind the stern, just above the water.
    const engine::Transform& t = boat->transform();
    p->transform().SetPosition(t.position() - t.forward() * 5.5f + Vec3(0, -0.1f, 0));
    p->rateOverTime = std::isfinite(speed) ? std::max(speed, 0.0f) * kWakePerSpeed : 0;
}

void FeedbackPlayer::Update() {
    const float dt = engine::Time::deltaTime();
    // Pops: the piece swells and settles back to its own scale.
    std::erase_if(pops_, [dt](PopEntry& e) {
        engine::Object* o = e.item.get();
        if (!o) return true;
        e.elapsed += std::isfinite(dt) ? std::max(dt, 0.0f) : 0.0f;
        const float t = e.elapsed / Feedback::kPopTime;
        o->transform().SetLocalScale(e.scale * (1 + 0.45f * engine::PunchValue(t)));
        return t >= 1;
    });
    // Exhaust: puffs follow the truck while it drives away.
    if (exhaustLeft_ > 0) {
        exhaustLeft_ -= dt;
        engine::Object* truck = truck_.get();
        if (ParticleSystem* p = exhaust_.get(); p && truck) {
            Burst(*p, truck->transform().position() + Vec3(1.6f, 1.2f, -5.2f), 1);
        }
    }
}

int FeedbackPlayer::SplashCount() const { return splash_ ? splash_->particleCount() : 0; }
int FeedbackPlayer::PuffCount() const { return puff_ ? puff_->particleCount() : 0; }
int FeedbackPlayer::ExhaustCount() const { return exhaust_ ? exhaust_->particleCount() : 0; }
int FeedbackPlayer::WakeRate() const {
    return wake_ ? static_cast<int>(std::lround(wake_->rateOverTime)) : 0;
}
int FeedbackPlayer::ConfettiCount() const {
    int n = 0;
    for (const auto& c : confetti_) n += c ? c->particleCount() : 0;
    return n;
}
CoinFlights* FeedbackPlayer::coins() const { return coins_; }

CS_TYPE(FeedbackPlayer) {}

}  // namespace game
