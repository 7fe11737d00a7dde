#pragma once
// Physics scenes built in code, shared by the tests, the benchmark and tools. Each builder
// puts its objects at the root of the active scene of the current world (one must be open)
// and returns what the caller drives or checks.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

#include <cstdint>
#include <vector>

namespace engine {

class Collider;
struct Collision;
class Rigidbody;

/// Counts the contact callbacks its object hears.
class ContactCounter : public Behaviour {
public:
    int enters = 0, stays = 0, exits = 0, hits = 0;
    void OnTriggerEnter(Collider&) { ++enters; }
    void OnTriggerStay(Collider&) { ++stays; }
    void OnTriggerExit(Collider&) { ++exits; }
    void OnCollisionEnter(Collision&) { ++hits; }
};

/// Drives its body along x at `speed` units/s, turning back at `minX` and `maxX`.
class Sweeper : public Behaviour {
public:
    float minX = 0, maxX = 10, speed = 20;
    void FixedUpdate();
};

struct SweepScene {
    Rigidbody* body = nullptr;              ///< The moving body (a sphere of radius 0.6).
    std::vector<ContactCounter*> triggers;  ///< One per static trigger box.
};
/// `count` static 1x1 trigger boxes in a square grid 2 units apart, and one body sweeping
/// back and forth along a middle row at 20 units/s.
SweepScene BuildSweepScene(int count);

/// `count` free dynamic spheres (radius 0.5) in a square grid 3 units apart, drifting at
/// random velocities of up to 1 unit/s (the same for the same `seed`).
std::vector<Rigidbody*> BuildDriftScene(int count, uint32_t seed);

struct WallScene {
    Rigidbody* body = nullptr;       ///< Sphere of radius 0.25 at x = -5, heading for the wall.
    ContactCounter* wall = nullptr;  ///< Counts the body's hits on the wall.
};
/// A static wall 0.05 units thick along z at x = 0 (a thin box, or a two-point polygon wall),
/// and a small body at x = `startX` moving towards it at `speed` units/s.
WallScene BuildWallScene(float speed, bool polygonWall, float startX = -5);

}  // namespace engine
