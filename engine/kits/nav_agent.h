#pragma once
// A navigation agent: given a destination it asks the current navigation surface for a path
// and moves its object along it each frame, turning towards where it goes.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/kits/nav_mesh.h"

#include <vector>

namespace engine {

class NavAgent : public Behaviour {
public:
    float speed = 3.5f;             ///< World units per second. Default 3.5.
    float angularSpeed = 120;       ///< Degrees per second of turning. Default 120.
    float stoppingDistance = 0.1f;  ///< Arrived within this distance of the destination.
    bool updateRotation = true;     ///< Face the direction of travel.

    /// Plans a path to `target` on the current surface. False (and no path) when there is no
    /// surface or the target is unreachable from here; a partial path still counts as true.
    bool SetDestination(Vec3 target);
    /// The last destination set.
    Vec3 destination() const { return destination_; }
    /// True while there are corners left to sail to.
    bool hasPath() const { return next_ < path_.corners.size(); }
    /// Remaining path length from the object to the last corner, world units.
    float remainingDistance() const;
    /// Drops the path; the object stays where it is.
    void ResetPath();
    /// The planned path (corners at the mesh height; the object keeps its own height).
    const NavPath& path() const { return path_; }

    void Update();

private:
    Vec3 destination_{0, 0, 0};
    NavPath path_;
    size_t next_ = 0;
};

}  // namespace engine
