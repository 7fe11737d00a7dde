#pragma once
// The collider shapes content files use. Sizes are authored in 3D, in the object's local
// space, and follow its scale and rotation; only their outline in the water plane touches.
// Fields may be changed at any time through the setters (or directly before the collider's
// first physics step): the shape is rebuilt before the next physics step, without exit and
// enter for pairs that still touch.

#include "engine/physics/collider.h"

#include <vector>

namespace engine {

/// A box of `size` around `center`.
class BoxCollider : public Collider {
public:
    Vec3 center{0, 0, 0};  ///< Local units.
    Vec3 size{1, 1, 1};    ///< Full extent per local axis; default a unit cube.

    void SetCenter(Vec3 c) {
        center = c;
        FieldsChanged();
    }
    void SetSize(Vec3 s) {
        size = s;
        FieldsChanged();
    }

protected:
    bool OutlineChanged() const override;
    void BuildOutline(const Mat4& toFrame, Footprint& out) override;

private:
    Vec3 builtCenter_{0}, builtSize_{-1};
};

/// A sphere; its radius follows the largest axis scale of the object.
class SphereCollider : public Collider {
public:
    Vec3 center{0, 0, 0};
    float radius = 0.5f;  ///< Local units.

    void SetCenter(Vec3 c) {
        center = c;
        FieldsChanged();
    }
    void SetRadius(float r) {
        radius = r;
        FieldsChanged();
    }

protected:
    bool OutlineChanged() const override;
    void BuildOutline(const Mat4& toFrame, Footprint& out) override;

private:
    Vec3 builtCenter_{0};
    float builtRadius_ = -1;
};

/// A capsule: a segment along one local axis with round caps.
class CapsuleCollider : public Collider {
public:
    Vec3 center{0, 0, 0};
    float radius = 0.5f;  ///< Local units.
    float height = 2;     ///< Tip to tip, caps included; local units.
    int direction = 1;    ///< Axis of the segment: 0 x, 1 y (upright, a circle), 2 z.

    void SetCenter(Vec3 c) {
        center = c;
        FieldsChanged();
    }
    void SetRadius(float r) {
        radius = r;
        FieldsChanged();
    }
    void SetHeight(float h) {
        height = h;
        FieldsChanged();
    }
    void SetDirection(int axis) {
        direction = axis;
        FieldsChanged();
    }

protected:
    bool OutlineChanged() const override;
    void BuildOutline(const Mat4& toFrame, Footprint& out) override;

private:
    Vec3 builtCenter_{0};
    float builtRadius_ = -1, builtHeight_ = -1;
    int builtDirection_ = -1;
};

/// A wall through points (x, z) of the object's local plane, for canal banks: a line of
/// edges, closed into a ring when `loop`. Both sides collide, and a fast body does not pass
/// through. As a trigger it reports only bodies that touch its edges.
class PolygonCollider : public Collider {
public:
    std::vector<Vec2> points;  ///< Local (x, z) pairs; at least 2 (3 for a loop).
    bool loop = false;

    void SetPoints(std::vector<Vec2> p) {
        points = std::move(p);
        FieldsChanged();
    }
    void SetLoop(bool on) {
        loop = on;
        FieldsChanged();
    }

protected:
    bool OutlineChanged() const override;
    void BuildOutline(const Mat4& toFrame, Footprint& out) override;

private:
    std::vector<Vec2> builtPoints_;
    bool builtLoop_ = false;
    bool built_ = false;
};

}  // namespace engine
