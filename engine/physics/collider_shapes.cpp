/*
 * Registers the fields of four collider shapes and turns each shape into an outline in the body's
 * frame. BuildOutline first copies the fields it uses, and OutlineChanged compares the current
 * fields with those copies, so a shape field must appear in both or its edits go unnoticed.
 */
#include "engine/physics/collider_shapes.h"

#include "engine/core/reflect.h"
#include "engine/physics/footprint.h"

namespace engine {

namespace {
// Registers the inherited field for each shape from one place.
template <class T>
void ColliderFields(TypeBuilder<T>& r) {
    CS_FIELD(isTrigger);
}
}  // namespace

CS_TYPE(BoxCollider) {
    ColliderFields(r);
    CS_FIELD(center);
    CS_FIELD(size);
}

CS_TYPE(SphereCollider) {
    ColliderFields(r);
    CS_FIELD(center);
    CS_FIELD(radius);
}

CS_TYPE(CapsuleCollider) {
    ColliderFields(r);
    CS_FIELD(center);
    CS_FIELD(radius);
    CS_FIELD(height);
    CS_FIELD(direction);
}

CS_TYPE(PolygonCollider) {
    ColliderFields(r);
    CS_FIELD(points);
    CS_FIELD(loop);
}

// The comparison is exact, so any difference in value counts, however small.
bool BoxCollider::OutlineChanged() const { return center != builtCenter_ || size != builtSize_; }

void BoxCollider::BuildOutline(const Mat4& toFrame, Footprint& out) {
    builtCenter_ = center;
    builtSize_ = size;
    AddBox(out, toFrame, center, size);
}

bool SphereCollider::OutlineChanged() const {
    return center != builtCenter_ || radius != builtRadius_;
}

void SphereCollider::BuildOutline(const Mat4& toFrame, Footprint& out) {
    builtCenter_ = center;
    builtRadius_ = radius;
    AddSphere(out, toFrame, center, radius);
}

bool CapsuleCollider::OutlineChanged() const {
    return center != builtCenter_ || radius != builtRadius_ || height != builtHeight_ ||
           direction != builtDirection_;
}

void CapsuleCollider::BuildOutline(const Mat4& toFrame, Footprint& out) {
    builtCenter_ = center;
    builtRadius_ = radius;
    builtHeight_ = height;
    builtDirection_ = direction;
    AddCapsule(out, toFrame, center, radius, height, direction);
}

bool PolygonCollider::OutlineChanged() const {
    // The flag reports a change until the first build, when an empty point list could otherwise
    // match the empty copy.
    return !built_ || loop != builtLoop_ || points != builtPoints_;
}

void PolygonCollider::BuildOutline(const Mat4& toFrame, Footprint& out) {
    built_ = true;
    builtLoop_ = loop;
    // Copies the whole list, so edits made in place to single points are found too.
    builtPoints_ = points;
    AddChain(out, toFrame, points, loop);
}

}  // namespace engine
