/*
 * Walks an object along a planned path. SetDestination fills path_, next_ marks the corner being
 * approached, and Update spends each frame's travel on the corners in turn. Distances and movement
 * ignore height.
 */
#include "engine/kits/nav_agent.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/kits/nav_mesh_surface.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The result's y holds world z.
Vec2 Flat(Vec3 v) { return {v.x, v.z}; }

// Turns `from` towards `to` by at most `maxDegrees`.
Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    // The absolute value treats q and -q as the same rotation; the cap keeps rounding from pushing
    // acos out of range.
    const float d = std::min(1.0f, std::abs(glm::dot(from, to)));
    const float angle = glm::degrees(2 * std::acos(d));
    if (angle <= maxDegrees || angle <= 0) return to;
    return Slerp(from, to, maxDegrees / angle);
}

}  // namespace

bool NavAgent::SetDestination(Vec3 target) {
    destination_ = target;
    ResetPath();
    const NavMeshSurface* surface = NavMeshSurface::Current();
    if (!surface || !surface->FindPath(transform().position(), target, path_)) {
        path_ = {};
        return false;
    }
    next_ = 1;  // corner 0 is where the agent stands
    return true;
}

void NavAgent::ResetPath() {
    path_ = {};
    next_ = 0;
}

float NavAgent::remainingDistance() const {
    if (!hasPath()) return 0;
    float sum = glm::distance(Flat(transform().position()), Flat(path_.corners[next_]));
    for (size_t i = next_ + 1; i < path_.corners.size(); ++i)
        sum += glm::distance(Flat(path_.corners[i - 1]), Flat(path_.corners[i]));
    return sum;
}

void NavAgent::Update() {
    if (!hasPath()) return;
    // Measured along the path to its last corner, so a partial path finishes where it ends.
    if (remainingDistance() <= stoppingDistance) {
        ResetPath();
        return;
    }
    Transform& t = transform();
    Vec3 pos = t.position();
    float step = std::max(0.0f, speed) * Time::deltaTime();
    Vec2 heading{0, 0};
    // Distance left over at a corner goes to the next leg: a step of 0.5 with the corner 0.2 away
    // leaves 0.3.
    while (hasPath() && step > 0) {
        const Vec2 to = Flat(path_.corners[next_]) - Flat(pos);
        const float dist = glm::length(to);
        // A corner already reached keeps the previous heading and avoids dividing by zero.
        if (dist > 0) heading = to / dist;
        if (dist <= step) {
            pos.x = path_.corners[next_].x;
            pos.z = path_.corners[next_].z;
            step -= dist;
            ++next_;
            continue;
        }
        pos.x += heading.x * step;
        pos.z += heading.y * step;
        step = 0;
    }
    t.SetPosition(pos);
    if (!updateRotation || heading == Vec2(0, 0)) return;
    const Quat look = LookRotation(Vec3(heading.x, 0, heading.y));
    t.SetRotation(RotateTowards(t.rotation(), look, angularSpeed * Time::deltaTime()));
}

CS_TYPE(NavAgent) {
    CS_FIELD(speed);
    CS_FIELD(angularSpeed);
    CS_FIELD(stoppingDistance);
    CS_FIELD(updateRotation);
}

}  // namespace engine
