#pragma once
// Simple CPU particles: emitted at a steady rate (plus an optional burst at play) from a
// shape placed and scaled relative to the object, moving in a straight line under optional
// gravity, and drawn as small unlit meshes that may fade out. Advanced by the animation
// system with game time.
//
//   {"type": "ParticleSystem", "rateOverTime": 30, "startLifetime": 0.8, "startSpeed": 2,
//    "startSize": 0.15, "startColor": "#ffffffc0", "shape": "sphere", "shapeScale": [2, 1, 1]}

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/render/mesh_library.h"
#include "engine/render/surface_style.h"

#include <cstdint>
#include <vector>

namespace engine {

/// Where particles start and which way they fly.
enum class ParticleShape {
    Sphere,  ///< "sphere": inside a unit-radius ball, flying outwards.
    Circle,  ///< "circle": inside a unit disc in x/z, flying outwards along it.
    Box,     ///< "box": inside a unit cube (-0.5..0.5), flying along the shape's +y.
    Cone,    ///< "cone": from a unit disc in x/y, flying along +z spread by shapeAngle.
};

/// Which space live particles move in.
enum class ParticleSpace {
    Local,  ///< "local": they move with the object.
    World,  ///< "world": they stay where they were emitted.
};

/// One live particle. Position and velocity are in the simulation space.
struct Particle {
    Vec3 position{0, 0, 0};
    Vec3 velocity{0, 0, 0};
    float age = 0;       ///< Seconds since emission.
    float lifetime = 1;  ///< Seconds it lives in all.
    float size = 1;      ///< Metres, at emission.
    Quat rotation{1, 0, 0, 0};  ///< Its tumble so far (identity unless the system spins).
    Vec3 spin{0, 0, 0};         ///< Angular velocity, radians per second about world axes.
};

class ParticleSystem : public Behaviour {
public:
    ParticleSystem();

    // Main module.
    bool playOnAwake = true;  ///< Play whenever the component becomes enabled and active.
    bool looping = true;      ///< Emit again after `duration`; else stop emitting then.
    float duration = 5;       ///< Seconds of one emission cycle.
    float startLifetime = 1;  ///< Seconds; values <= 0 make no particles.
    float startSpeed = 2;     ///< Metres per second along the shape's direction.
    float startSize = 0.2f;   ///< Metres.
    Color startColor;         ///< RGBA 0..1.
    float endSize = 1;        ///< Size factor at the end of life (1 = constant).
    bool fadeOut = true;      ///< Alpha falls to 0 over the lifetime.
    float gravity = 0;        ///< Metres per second squared, downwards (-y in the world).
    ParticleSpace simulationSpace = ParticleSpace::Local;
    int maxParticles = 1000;  ///< Clamped to 0..100000.

    // Emission.
    float rateOverTime = 10;  ///< Particles per second while emitting; < 0 counts as 0.
    int burstCount = 0;       ///< Emitted at once when play starts.

    // Shape, relative to the object (in its local space).
    ParticleShape shape = ParticleShape::Sphere;
    float shapeRadius = 1;        ///< Metres; the unit shape's size before shapeScale.
    float shapeAngle = 25;        ///< Cone: spread half-angle in degrees.
    Vec3 shapePosition{0, 0, 0};  ///< Offset of the shape, local metres.
    Vec3 shapeRotation{0, 0, 0};  ///< Euler degrees.
    Vec3 shapeScale{1, 1, 1};     ///< Per-axis scale of the shape.

    // Drawing.
    MeshKind particleMesh = MeshKind::Box;  ///< Drawn at 1 m scaled by size; "box" default.
    /// Per-axis scale of each particle's mesh, times its size: (1, 0.05, 0.6) is a paper strip.
    Vec3 particleScale{1, 1, 1};
    /// Most degrees per second a particle tumbles, about a random axis; 0 keeps it upright.
    float startSpin = 0;
    /// "softDisc" on a "quad" mesh draws each particle as a soft round spot (foam, smoke).
    SurfaceStyle particleStyle = SurfaceStyle::Standard;

    /// Starts emitting from the beginning of a cycle (with the burst). Playing again while
    /// playing restarts the cycle; live particles stay.
    void Play();
    /// Stops emitting; live particles live out their time.
    void Stop();
    /// Removes every live particle.
    void Clear();
    /// Emits `count` particles now (clamped by maxParticles), playing or not.
    void Emit(int count);
    /// Playing: from Play until Stop, or for a non-looping system until its cycle has ended
    /// and its last particle died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    /// Live particles; transient, changed by the next step.
    const std::vector<Particle>& particles() const { return particles_; }
    /// Seconds into the current cycle.
    float time() const { return time_; }

    /// Advances by `dt` game seconds: ages, moves, emits. Called by the animation system.
    void Simulate(float dt);
    /// Colour and size of a particle as drawn now.
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    void OnEnable();
    void OnDisable();
    /// Steps the system itself in a frame the animation system did not (a world without one).
    void LateUpdate();

private:
    void EmitOne();
    float Random01();

    std::vector<Particle> particles_;
    float time_ = 0;
    float emitDebt_ = 0;  // fractional particles owed by the rate
    int64_t simulatedFrame_ = -1;
    bool playing_ = false;
    bool emitting_ = false;
    uint64_t rng_;
};

}  // namespace engine
