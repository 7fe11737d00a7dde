/*
 * Emits, moves and ages the particles of one component. Play resets the clock and fires the burst,
 * then each Simulate step first ages and moves the live particles and afterwards emits new ones by
 * rate, so a newborn is not moved until the next step. Burst and rate both pass through Emit,
 * which enforces the particle limit, and EmitOne, which picks a start point and direction from the
 * shape. Simulate can be called directly or is reached through LateUpdate, and a frame stamp keeps
 * LateUpdate from stepping a second time. ColorOf and SizeOf derive the current look from a
 * particle's age without changing it.
 */
#include "engine/render/particle_system.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/core/world_static.h"
#include "engine/render/component_list.h"

#include <algorithm>
#include <cmath>

namespace engine {

CS_ENUM(ParticleShape, "sphere", "circle", "box", "cone");
CS_ENUM(ParticleSpace, "local", "world");

CS_TYPE(ParticleSystem) {
    CS_FIELD(playOnAwake);
    CS_FIELD(looping);
    CS_FIELD(duration);
    CS_FIELD(startLifetime);
    CS_FIELD(startSpeed);
    CS_FIELD(startSize);
    CS_FIELD(startColor);
    CS_FIELD(endSize);
    CS_FIELD(fadeOut);
    CS_FIELD(gravity);
    CS_FIELD(simulationSpace);
    CS_FIELD(maxParticles);
    CS_FIELD(rateOverTime);
    CS_FIELD(burstCount);
    CS_FIELD(shape);
    CS_FIELD(shapeRadius);
    CS_FIELD(shapeAngle);
    CS_FIELD(shapePosition);
    CS_FIELD(shapeRotation);
    CS_FIELD(shapeScale);
    CS_FIELD(particleMesh);
    CS_FIELD(particleScale);
    CS_FIELD(startSpin);
    CS_FIELD(particleStyle);
    r.Method("Play", &ParticleSystem::Play);
    r.Method("Stop", &ParticleSystem::Stop);
    r.Method("Clear", &ParticleSystem::Clear);
}

namespace {

constexpr int kMaxParticlesLimit = 100000;

// Each system gets its own stream so that particles never disturb the game's random numbers.
uint64_t NextSeed() {
    // Per world, so a world's particles come out the same however many worlds came before.
    static WorldStatic<uint64_t> counter{0x9e3779b97f4a7c15ull};
    uint64_t& c = counter.value();
    c += 0x9e3779b97f4a7c15ull;
    // The lowest bit is forced on because a xorshift state of zero would stay zero forever.
    return c | 1;
}

// Turns negative, infinite and NaN settings into 0, so callers need to handle only that one case.
float Positive(float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; }

Vec3 SafeNormal(Vec3 v, Vec3 fallback) {
    const float len = glm::length(v);
    return len > 1e-6f && std::isfinite(len) ? v / len : fallback;
}

}  // namespace

ParticleSystem::ParticleSystem() : rng_(NextSeed()) { ComponentList<ParticleSystem>::Add(this); }

float ParticleSystem::Random01() {
    // xorshift64*: small, fast and good enough for sparks.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    const uint64_t r = rng_ * 0x2545F4914F6CDD1Dull;
    // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and always
    // below 1.
    return static_cast<float>(r >> 40) / static_cast<float>(1ull << 24);
}

// Restarts the emission cycle but leaves particles that are already alive in place.
void ParticleSystem::Play() {
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    emitDebt_ = 0;
    Emit(burstCount);
}

// Ends emission only; live particles go on moving and ageing in Simulate until their lifetime is
// over.
void ParticleSystem::Stop() {
    playing_ = false;
    emitting_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    const int cap = std::clamp(maxParticles, 0, kMaxParticlesLimit);
    // Lowering maxParticles during play can leave more alive than the cap, hence the floor at 0.
    // With a cap of 100, 90 alive and a count of 30, 10 are emitted.
    const int room = std::max(0, cap - particleCount());
    const int n = std::clamp(count, 0, room);
    for (int i = 0; i < n; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    const float lifetime = Positive(startLifetime);
    // Every stored particle therefore has a positive lifetime, which ColorOf and SizeOf divide by.
    if (lifetime <= 0) return;
    // A point of the unit shape and the way it flies.
    Vec3 p{0, 0, 0};
    Vec3 dir{0, 1, 0};
    auto disc = [this] {
        const float a = Random01() * 6.2831853f;
        // The square root spreads points evenly over the area: a quarter of them fall within half
        // the radius, which is a quarter of the disc.
        const float r = std::sqrt(Random01());
        return Vec2(std::cos(a) * r, std::sin(a) * r);
    };
    switch (shape) {
        case ParticleShape::Sphere: {
            const Vec3 d =
                SafeNormal(Vec3(Random01(), Random01(), Random01()) * 2.0f - 1.0f, Vec3(0, 1, 0));
            // The cube root does for volume what the square root does for the disc: one point in
            // eight lies within half the radius.
            p = d * std::cbrt(Random01());
            dir = d;
            break;
        }
        case ParticleShape::Circle: {
            const Vec2 c = disc();
            p = {c.x, 0, c.y};
            dir = SafeNormal(p, Vec3(1, 0, 0));
            break;
        }
        case ParticleShape::Box:
            p = Vec3(Random01(), Random01(), Random01()) - 0.5f;
            break;
        case ParticleShape::Cone: {
            const Vec2 c = disc();
            // Tilt grows from the centre to the rim. At 45 degrees the spread is 1, so a rim point
            // flies at 45 degrees and one halfway out at about 27. The clamp stops short of 90,
            // where the tangent blows up.
            const float spread = std::tan(glm::radians(std::clamp(shapeAngle, 0.0f, 89.0f)));
            p = {c.x, c.y, 0};
            dir = glm::normalize(Vec3(c.x * spread, c.y * spread, 1));
            break;
        }
    }
    // Place the unit shape relative to the object.
    const Quat rot = EulerDegrees(shapeRotation);
    const Vec3 scale = shapeScale * Positive(shapeRadius);
    const Vec3 localPos = shapePosition + rot * (p * scale);
    // The radius is left out here, so a radius of 0 puts all particles at one point yet keeps
    // their directions. A shape scale that flattens the direction to nothing falls back to the
    // unscaled one.
    const Vec3 localDir = rot * SafeNormal(dir * shapeScale, dir);
    Particle out;
    out.lifetime = lifetime;
    out.size = Positive(startSize);
    const float speed = std::isfinite(startSpeed) ? startSpeed : 0.0f;
    // World particles take the object's transform once, at birth, and do not follow it later;
    // local ones stay in the object's space.
    if (simulationSpace == ParticleSpace::World) {
        out.position = transform().TransformPoint(localPos);
        out.velocity = transform().TransformDirection(localDir) * speed;
    } else {
        out.position = localPos;
        out.velocity = localDir * speed;
    }
    // Only a spinning system draws more random numbers, so the others keep their streams.
    if (startSpin > 0 && std::isfinite(startSpin)) {
        const Vec3 axis =
            SafeNormal(Vec3(Random01(), Random01(), Random01()) * 2.0f - 1.0f, Vec3(0, 1, 0));
        // The vector's direction is the axis and its length the rate in radians per second. A
        // startSpin of 90 gives between 36 and 90 degrees per second.
        out.spin = axis * glm::radians(startSpin) * (0.4f + 0.6f * Random01());
        out.rotation = glm::angleAxis(Random01() * 6.2831853f, axis);
    }
    particles_.push_back(out);
}

void ParticleSystem::LateUpdate() {
    if (simulatedFrame_ != Time::frameCount()) Simulate(Time::deltaTime());
}

void ParticleSystem::Simulate(float dt) {
    // Stamped before the check on dt, so a call with a zero step also counts as this frame's
    // simulation.
    if (World::Current()) simulatedFrame_ = Time::frameCount();
    if (!std::isfinite(dt) || dt <= 0) return;
    // Age and move the live ones.
    {
        // The predicate also advances the age; it runs exactly once per particle, so each ages by
        // one dt.
        std::erase_if(particles_, [dt](Particle& p) { return (p.age += dt) >= p.lifetime; });
        Vec3 fall{0, -gravity * dt, 0};
        if (!std::isfinite(gravity)) fall = {0, 0, 0};
        // Local velocities live in the object's space, so the pull is turned into it and still
        // points down in the world when the object is tilted.
        if (simulationSpace == ParticleSpace::Local)
            fall = transform().InverseTransformDirection(fall);
        for (Particle& p : particles_) {
            p.velocity += fall;
            p.position += p.velocity * dt;
            if (const float rate = glm::length(p.spin); rate > 0)
                p.rotation = glm::normalize(glm::angleAxis(rate * dt, p.spin / rate) * p.rotation);
        }
    }
    // Emit for the part of the step that lies inside the emission cycle.
    if (emitting_) {
        const float cycle = Positive(duration);
        float emitDt = dt;
        time_ += dt;
        if (!looping && time_ >= cycle) {
            // Only the time before the end of the cycle counts. With a duration of 1, a step of
            // 0.1 from 0.95 reaches 1.05 and emits for 0.05.
            emitDt = std::max(0.0f, dt - (time_ - cycle));
            time_ = cycle;
            emitting_ = false;
        } else if (looping) {
            time_ = cycle > 0 ? std::fmod(time_, cycle) : 0.0f;
        }
        // Carries fractions between steps: at 10 per second and steps of 0.016 the debt grows by
        // 0.16, and the seventh step reaches 1.12, emits one and keeps 0.12.
        emitDebt_ += Positive(rateOverTime) * emitDt;
        const float room = static_cast<float>(std::clamp(maxParticles, 0, kMaxParticlesLimit));
        // Limiting to the cap before the cast keeps a huge rate from overflowing int.
        const int n = static_cast<int>(std::min(std::floor(emitDebt_), room));
        // At most one particle stays owed, so a backlog is not released in a rush later.
        emitDebt_ = std::min(emitDebt_ - static_cast<float>(n), 1.0f);
        Emit(n);
    }
    // Playing outlasts emission until the last particle has died.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    Color c = startColor;
    if (fadeOut) c.a *= Clamp01(1.0f - p.age / p.lifetime);
    return c;
}

float ParticleSystem::SizeOf(const Particle& p) const {
    const float f = std::isfinite(endSize) ? endSize : 1.0f;
    // endSize is a factor on the birth size, not a size: a particle born at 2 with endSize 0.5
    // measures 1.5 at half its life.
    return p.size * (1.0f + (f - 1.0f) * Clamp01(p.age / p.lifetime));
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop();
    Clear();
}

}  // namespace engine
