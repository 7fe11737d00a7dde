/*
 * Builds small physics scenes in code: a body sweeping along a row of trigger boxes, a field of
 * drifting spheres, and a ball sent at a wall. Each builder creates its objects and returns the
 * components a caller needs to observe or drive them; none of them steps the simulation. Sweeper
 * turns its body round at the ends of the row.
 */
#include "engine/physics/physics_scenes.h"

#include "engine/core/object.h"
#include "engine/physics/collider_shapes.h"
#include "engine/physics/rigidbody.h"

#include <cmath>
#include <random>
#include <string>

namespace engine {

void Sweeper::FixedUpdate() {
    auto* rb = GetComponent<Rigidbody>();
    if (!rb) return;
    const float x = transform().position().x;
    float vx = rb->velocity().x;
    // A body at rest starts towards +x; between the limits it keeps the velocity it has.
    if (vx == 0) vx = speed;
    if (x >= maxX) vx = -speed;
    // Tested last, so it wins when both limits are equal, as in a sweep scene with a single
    // trigger.
    if (x <= minX) vx = speed;
    rb->SetVelocity(Vec3(vx, 0, 0));
}

namespace {
// The smallest square that holds `count` cells: 10 gives 4. The minimum of 1 keeps Cell from
// dividing by zero.
int Side(int count) { return std::max(1, static_cast<int>(std::ceil(std::sqrt(count)))); }

/// Cell i of a square grid `side` cells wide, `spacing` units apart.
Vec3 Cell(int i, int side, float spacing) {
    // Cell 5 in a grid 4 wide at spacing 2 is column 1, row 1, so (2, 0, 2).
    return Vec3(spacing * static_cast<float>(i % side), 0, spacing * static_cast<float>(i / side));
}
}  // namespace

SweepScene BuildSweepScene(int count) {
    SweepScene scene;
    const int side = Side(count);
    for (int i = 0; i < count; ++i) {
        Object* o = CreateObject("Trigger" + std::to_string(i));
        o->transform().SetPosition(Cell(i, side, 2));
        o->AddComponent<BoxCollider>()->isTrigger = true;
        scene.triggers.push_back(o->AddComponent<ContactCounter>());
    }
    Object* mover = CreateObject("Sweeper");
    // side / 2 * side is the first cell of the middle row: with side 4 that is cell 8, at z = 4.
    const float row = Cell(side / 2 * side, side, 2).z;
    mover->transform().SetPosition(Vec3(0, 0, row));
    scene.body = mover->AddComponent<Rigidbody>();
    // At 1.2 across, the sphere bridges the 1 unit gap between boxes and touches the next before
    // it leaves the last.
    mover->AddComponent<SphereCollider>()->radius = 0.6f;
    auto* sweep = mover->AddComponent<Sweeper>();
    sweep->minX = 0;
    sweep->maxX = Cell(side - 1, side, 2).x;
    return scene;
}

std::vector<Rigidbody*> BuildDriftScene(int count, uint32_t seed) {
    std::vector<Rigidbody*> bodies;
    std::minstd_rand rng(seed);
    std::uniform_real_distribution<float> speed(-1, 1);
    const int side = Side(count);
    for (int i = 0; i < count; ++i) {
        Object* o = CreateObject("Drifter" + std::to_string(i));
        // Spacing 3 with radius 0.5 leaves gaps of 2, so no spheres touch at the start.
        o->transform().SetPosition(Cell(i, side, 3));
        auto* rb = o->AddComponent<Rigidbody>();
        o->AddComponent<SphereCollider>()->radius = 0.5f;
        rb->SetVelocity(Vec3(speed(rng), 0, speed(rng)));
        bodies.push_back(rb);
    }
    return bodies;
}

WallScene BuildWallScene(float speed, bool polygonWall, float startX) {
    WallScene scene;
    Object* wall = CreateObject("Wall");
    if (polygonWall) {
        // One edge without thickness, as long as the 20 unit box used otherwise.
        wall->AddComponent<PolygonCollider>()->points = {{0, -10}, {0, 10}};
    } else {
        wall->AddComponent<BoxCollider>()->size = Vec3(0.05f, 1, 20);
    }
    scene.wall = wall->AddComponent<ContactCounter>();
    Object* ball = CreateObject("Ball");
    ball->transform().SetPosition(Vec3(startX, 0, 0));
    scene.body = ball->AddComponent<Rigidbody>();
    ball->AddComponent<SphereCollider>()->radius = 0.25f;
    // The sign sends the ball towards the wall at x = 0 from either side.
    scene.body->SetVelocity(Vec3(startX < 0 ? speed : -speed, 0, 0));
    return scene;
}

}  // namespace engine
