#include "engine/physics/physics_world.h"

#include "engine/core/hierarchy_version.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/footprint.h"
#include "engine/physics/new_pairs.h"
#include "engine/physics/rigidbody.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>

namespace engine {

namespace {

constexpr int32_t kVelocityIterations = 8;
constexpr int32_t kPositionIterations = 3;
// Rider candidates from one query past which they are grouped by layer.
constexpr size_t kGroupCandidatesFrom = 16;

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

uint32_t RecordOf(b2Fixture* f) { return static_cast<uint32_t>(f->GetUserData().pointer); }

bool Finite(PlanarPose p) {
    return std::isfinite(p.position.x) && std::isfinite(p.position.y) && std::isfinite(p.angle);
}

/// Identity of an object's parent chain: tells a re-parented object from a moved one even
/// when their version sums happen to agree.
uint64_t ChainHash(const Object& o) {
    // The multiplication between parents makes their order count, so the same objects nested
    // another way give a different hash.
    uint64_t h = 1469598103934665603ull;
    for (const Object* p = &o; p; p = p->parentObject()) {
        h ^= static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p));
        h *= 1099511628211ull;
        h ^= h >> 29;
    }
    return h;
}

/// Heights take no part: the outline is the same at any height.
Mat4 Flatten(Mat4 m) {
    // Column 3 is the translation. With its y cleared, a collider lifted from y = 0 to y = 5
    // compares equal to its old matrix and keeps its fixtures.
    m[3].y = 0;
    return m;
}

float AngleGap(float a, float b) {
    // The remainder brings the difference into -pi..pi, so 3.1 and -3.1 are about 0.08 apart
    // rather than 6.2.
    return std::abs(std::remainder(a - b, 2 * std::numbers::pi_v<float>));
}

bool SamePose(const PlanarPose& a, const PlanarPose& b) {
    return std::bit_cast<uint32_t>(a.position.x) == std::bit_cast<uint32_t>(b.position.x) &&
           std::bit_cast<uint32_t>(a.position.y) == std::bit_cast<uint32_t>(b.position.y) &&
           std::bit_cast<uint32_t>(a.angle) == std::bit_cast<uint32_t>(b.angle);
}

float Positive(float v, float fallback) { return std::isfinite(v) && v > 0 ? v : fallback; }
float NonNegative(float v) { return std::isfinite(v) && v > 0 ? v : 0; }

/// Box2D tests a pair with the shape of the higher type first; riders are tested the same way.
bool TestOverlap(const b2Shape& a, int32 childA, const b2Transform& xfA, const b2Shape& b,
                 int32 childB, const b2Transform& xfB) {
    if (a.GetType() < b.GetType()) return b2TestOverlap(&b, childB, &a, childA, xfB, xfA);
    return b2TestOverlap(&a, childA, &b, childB, xfA, xfB);
}

}  // namespace

// Outline of a trigger carried by a body, held in that body's frame as bare shapes without
// fixtures. Touches places it with the body's transform and stops at the first overlap. Bound has
// to run for the current pose before box is read, and leaves box alone when there are no shapes,
// so callers check empty() first.
struct PhysicsWorld::RiderShapes {
    std::vector<b2CircleShape> circles;
    std::vector<b2PolygonShape> polygons;
    b2AABB box;  // in the world, worked out each step
    bool empty() const { return circles.empty() && polygons.empty(); }
    bool Touches(const b2Transform& xf, const b2Shape& other, int32 child,
                 const b2Transform& otherXf) const {
        for (const b2CircleShape& c : circles)
            if (TestOverlap(c, 0, xf, other, child, otherXf)) return true;
        for (const b2PolygonShape& p : polygons)
            if (TestOverlap(p, 0, xf, other, child, otherXf)) return true;
        return false;
    }
    bool Touches(const b2Transform& xf, const RiderShapes& other, const b2Transform& otherXf) const {
        for (const b2CircleShape& c : other.circles)
            if (Touches(xf, c, 0, otherXf)) return true;
        for (const b2PolygonShape& p : other.polygons)
            if (Touches(xf, p, 0, otherXf)) return true;
        return false;
    }
    void Bound(const b2Transform& xf) {
        // The first shape replaces the box of the previous step. Combining with that one instead
        // would make the box grow as the body travels.
        bool first = true;
        auto add = [&](const b2Shape& s) {
            b2AABB a;
            s.ComputeAABB(&a, xf, 0);
            if (first) box = a;
            else box.Combine(a);
            first = false;
        };
        for (const b2CircleShape& c : circles) add(c);
        for (const b2PolygonShape& p : polygons) add(p);
    }
};

// ---- Box2D callbacks: they only record; game code runs after the step ----

class PhysicsWorld::Listener : public b2ContactListener {
public:
    explicit Listener(PhysicsWorld& w) : w_(w) {}
    void BeginContact(b2Contact* c) override { Report(c, true); }
    void EndContact(b2Contact* c) override { Report(c, false); }

private:
    void Report(b2Contact* c, bool begin) {
        const uint32_t a = RecordOf(c->GetFixtureA()), b = RecordOf(c->GetFixtureB());
        if (!w_.Live(a) || !w_.Live(b)) return;
        const bool trigger = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
        if (!begin) return w_.contacts_.End(a, b, trigger);
        // Box2D works out no manifold for sensors, so a trigger pair begins without a contact
        // point.
        if (trigger) return w_.contacts_.Begin(w_.SideOf(a), w_.SideOf(b), true, nullptr);
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        const int32 n = c->GetManifold()->pointCount;
        b2Vec2 p = wm.points[0];
        // A flat contact, such as a box side against a wall, has two points and is reported at
        // their middle: (0, 0) and (1, 0) give (0.5, 0).
        if (n > 1) p = 0.5f * (wm.points[0] + wm.points[1]);
        ContactPoint hit;
        hit.point = FromB2(p);
        hit.normal = FromB2(wm.normal);
        // Box2D announces a contact before it solves it, so these are the velocities of the
        // approach. Taken at the contact point, they include the spin of the bodies.
        hit.velocityA = FromB2(c->GetFixtureA()->GetBody()->GetLinearVelocityFromWorldPoint(p));
        hit.velocityB = FromB2(c->GetFixtureB()->GetBody()->GetLinearVelocityFromWorldPoint(p));
        w_.contacts_.Begin(w_.SideOf(a), w_.SideOf(b), false, &hit);
    }
    PhysicsWorld& w_;
};

class PhysicsWorld::Filter : public b2ContactFilter {
public:
    explicit Filter(PhysicsWorld& w) : w_(w) {}
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        const uint32_t a = RecordOf(fa), b = RecordOf(fb);
        if (!w_.Live(a) || !w_.Live(b)) return false;
        if (!w_.layers_.Collides(w_.colliders_[a].layer, w_.colliders_[b].layer)) return false;
        // Bodies piled on one another touch in every pair: 3,000 of them would make 4.5
        // million contacts, gigabytes and a minute per second of play. Past the cap a new pair
        // is not simulated, and the content is named once.
        if (w_.b2_->GetContactCount() < kMaxContacts) return true;
        if (!w_.warnedContacts_) {
            w_.warnedContacts_ = true;
            Log::Error("physics: more than " + std::to_string(kMaxContacts) + " touching pairs (\"" +
                       w_.colliders_[a].collider->gameObject().Path() + "\" among them): bodies piled on one "
                       "another? Further pairs do not collide");
        }
        return false;
    }

private:
    PhysicsWorld& w_;
};

// ---- lifetime ----

PhysicsWorld::PhysicsWorld()
    : b2_(std::make_unique<b2World>(b2Vec2(0, 0))),
      listener_(std::make_unique<Listener>(*this)),
      filter_(std::make_unique<Filter>(*this)) {
    // Sleeping bodies skip contact updates, so a trigger moved onto one would go unseen.
    b2_->SetAllowSleeping(false);
    b2_->SetContactListener(listener_.get());
    b2_->SetContactFilter(filter_.get());
    // Only colliders under changed transforms are looked at each step.
    Transform::SetChangeLog(&changed_);
}

PhysicsWorld::~PhysicsWorld() {
    // The change log is shared by all worlds. If another world has installed its own by now, that
    // one must stay.
    if (Transform::changeLog() == &changed_) Transform::SetChangeLog(nullptr);
    for (ColliderRec& r : colliders_)
        if (r.collider) r.collider->world_ = nullptr;
    for (BodyRec& b : bodies_)
        if (b.rb) b.rb->world_ = nullptr;
    b2_->SetContactListener(nullptr);
    b2_.reset();
}

bool PhysicsWorld::Live(uint32_t index) const {
    return index < colliders_.size() && colliders_[index].collider && !colliders_[index].removing;
}

ContactSide PhysicsWorld::SideOf(uint32_t index) const {
    const ColliderRec& r = colliders_[index];
    return {index, r.order, r.collider};
}

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.world_) return;
    uint32_t index;
    if (!freeColliders_.empty()) {
        index = freeColliders_.back();
        freeColliders_.pop_back();
    } else {
        index = static_cast<uint32_t>(colliders_.size());
        colliders_.emplace_back();
    }
    ColliderRec& r = colliders_[index];
    r = ColliderRec{};
    r.collider = &c;
    r.order = nextOrder_++;
    c.world_ = this;
    c.record_ = index;
    ++liveColliders_;
    ++members_;
    MarkDirty(index);
}

void PhysicsWorld::MarkChanged(const Collider& c) {
    if (c.world_ == this) MarkDirty(c.record_);
}

void PhysicsWorld::MarkDirty(uint32_t index) {
    ColliderRec& r = colliders_[index];
    // The flag keeps a slot from being queued twice, except when it is freed and reused while
    // queued, as that resets the flag. With slot 3 the list is then 3, 3: SyncDirty handles the
    // first and skips the second because the flag is down again.
    if (r.queued || !r.collider) return;
    r.queued = true;
    dirty_.push_back(index);
}

const PhysicsWorld::Subtree& PhysicsWorld::SubtreeOf(const Object& root) {
    const uint64_t hierarchy = HierarchyVersion();
    if (hierarchy != subtreesHierarchy_ || members_ != subtreesMembers_) {
        // A level's load lists thousands; clearing keeps that many buckets to wipe each time.
        if (subtrees_.bucket_count() > 1024 && subtrees_.bucket_count() > 8 * subtrees_.size())
            decltype(subtrees_)().swap(subtrees_);
        else
            subtrees_.clear();
        subtreesHierarchy_ = hierarchy;
        subtreesMembers_ = members_;
    }
    auto [it, made] = subtrees_.try_emplace(&root);
    Subtree& s = it->second;
    if (!made) return s;
    for (const auto& b : root.behaviours())
        if (const Rigidbody* rb = ComponentAs<Rigidbody>(b.get()); rb && rb->world_ == this) s.body = true;
    std::vector<const Object*>& stack = walk_;
    stack.assign(1, &root);
    while (!stack.empty()) {
        const Object* o = stack.back();
        stack.pop_back();
        for (const auto& b : o->behaviours()) {
            const Collider* c = ComponentAs<Collider>(b.get());
            if (c && c->world_ == this) s.colliders.emplace_back(c->record_, o == &root);
        }
        for (const auto& child : o->children()) stack.push_back(child.get());
    }
    return s;
}

void PhysicsWorld::MarkSubtree(const Subtree& s, bool owner, bool keepAttached) {
    for (const auto& [index, atRoot] : s.colliders) {
        if (keepAttached && !atRoot && colliders_[index].body != kStatic) continue;
        if (owner) colliders_[index].needsOwner = true;
        MarkDirty(index);
    }
}

void PhysicsWorld::RemoveCollider(Collider& c, bool notify) {
    if (c.world_ != this) return;
    const uint32_t index = c.record_;
    ColliderRec& r = colliders_[index];
    r.removing = true;  // the ends its fixtures report now are covered by Drop
    Detach(index);
    ++members_;
    c.world_ = nullptr;
    colliders_[index] = ColliderRec{};
    freeColliders_.push_back(index);
    --liveColliders_;
    // Last: the exits may run game code that enables colliders into this slot.
    contacts_.Drop(index, notify);
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb.world_) return;
    uint32_t index;
    if (!freeBodies_.empty()) {
        index = freeBodies_.back();
        freeBodies_.pop_back();
    } else {
        index = static_cast<uint32_t>(bodies_.size());
        bodies_.emplace_back();
    }
    BodyRec& b = bodies_[index];
    b = BodyRec{};
    b.rb = &rb;
    const Transform& t = rb.transform();
    const Mat4 world = t.localToWorldMatrix();
    PlanarPose pose = PlanarPoseOf(world);
    if (!Finite(pose)) pose = {};
    b2BodyDef def;
    def.type = rb.isKinematic ? b2_kinematicBody : b2_dynamicBody;
    def.position = ToB2(pose.position);
    def.angle = pose.angle;
    def.linearVelocity = b2Vec2(rb.velocity_.x, rb.velocity_.z);
    def.fixedRotation = rb.freezeRotation;
    def.bullet = rb.continuous;
    def.allowSleep = false;
    def.userData.pointer = index;
    b.body = b2_->CreateBody(&def);
    b.version = t.WorldVersion();
    b.chain = ChainHash(rb.gameObject());
    b.shape = Flatten(FrameInverseOf(b, pose) * world);
    b.written = pose.position;
    b.writtenAngle = pose.angle;
    b.kinematic = rb.isKinematic;
    b.freeze = rb.freezeRotation;
    b.bullet = rb.continuous;
    rb.world_ = this;
    rb.record_ = index;
    ApplySettings(b);
    ApplyMass(b);
    ++liveBodies_;
    ++members_;
    // Colliders at and below it may move onto it.
    MarkSubtree(SubtreeOf(rb.gameObject()), true);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    if (rb.world_ != this) return;
    const uint32_t index = rb.record_;
    BodyRec& b = bodies_[index];
    rb.velocity_ = Velocity(rb);
    // Its colliders lose their fixtures with it and find a new owner before the next step.
    const std::vector<uint32_t> attached = std::move(b.attached);
    for (uint32_t c : attached) {
        ForgetRiderTouches(c);
        if (colliders_[c].rider) DropRider(c);
    }
    for (uint32_t c : attached) {
        ColliderRec& r = colliders_[c];
        r.fixtures.clear();
        r.masses.clear();
        r.body = kStatic;
        r.needsOwner = true;
        r.placed = false;
    }
    b2_->DestroyBody(b.body);
    bodies_[index] = BodyRec{};
    freeBodies_.push_back(index);
    rb.world_ = nullptr;
    --liveBodies_;
    ++members_;
    for (uint32_t c : attached) MarkDirty(c);
}

// ---- queries from the components ----

Vec3 PhysicsWorld::Velocity(const Rigidbody& rb) const {
    const b2Vec2 v = bodies_[rb.record_].body->GetLinearVelocity();
    return {v.x, 0, v.y};
}

void PhysicsWorld::SetVelocity(const Rigidbody& rb, Vec3 v) {
    bodies_[rb.record_].body->SetLinearVelocity(b2Vec2(v.x, v.z));
}

float PhysicsWorld::AngularVelocity(const Rigidbody& rb) const {
    return bodies_[rb.record_].body->GetAngularVelocity();
}

namespace {

// True when `n` (out of the wall) is the normal of one of the wall shape's faces; a contact
// whose normal matches no face touches a corner point.
bool OnWallFace(const b2Fixture& wall, int32 child, b2Vec2 n) {
    constexpr float kSameDirection = 0.9998f;  // about 1 degree
    const b2Transform& xf = wall.GetBody()->GetTransform();
    auto faces = [&](b2Vec2 a, b2Vec2 b) {
        b2Vec2 face(b.y - a.y, a.x - b.x);
        face.Normalize();
        face = b2Mul(xf.q, face);
        return std::abs(b2Dot(face, n)) >= kSameDirection;
    };
    switch (wall.GetType()) {
        case b2Shape::e_polygon: {
            const auto* p = static_cast<const b2PolygonShape*>(wall.GetShape());
            for (int32 i = 0; i < p->m_count; ++i)
                if (faces(p->m_vertices[i], p->m_vertices[(i + 1) % p->m_count])) return true;
            return false;
        }
        case b2Shape::e_edge: {
            const auto* e = static_cast<const b2EdgeShape*>(wall.GetShape());
            return faces(e->m_vertex1, e->m_vertex2);
        }
        case b2Shape::e_chain: {
            b2EdgeShape e;
            static_cast<const b2ChainShape*>(wall.GetShape())->GetChildEdge(&e, child);
            return faces(e.m_vertex1, e.m_vertex2);
        }
        default:
            return true;  // a round wall has no corner
    }
}

}  // namespace

std::vector<Rigidbody::WallContact> PhysicsWorld::WallContacts(const Rigidbody& rb) const {
    std::vector<Rigidbody::WallContact> out;
    b2Body* self = bodies_[rb.record_].body;
    for (b2ContactEdge* e = self->GetContactList(); e; e = e->next) {
        b2Contact* c = e->contact;
        if (e->other->GetType() != b2_staticBody || !c->IsTouching() || !c->IsEnabled()) continue;
        if (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) continue;
        const b2Manifold* m = c->GetManifold();
        if (m->pointCount == 0) continue;
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        // Box2D's normal points from fixture A to fixture B.
        const bool selfIsA = c->GetFixtureA()->GetBody() == self;
        const b2Vec2 n = selfIsA ? -wm.normal : wm.normal;
        b2Fixture* wall = selfIsA ? c->GetFixtureB() : c->GetFixtureA();
        const int32 child = selfIsA ? c->GetChildIndexB() : c->GetChildIndexA();
        out.push_back({Vec3(n.x, 0, n.y), !OnWallFace(*wall, child, n)});
    }
    return out;
}

std::optional<float> PhysicsWorld::RaycastStatic(Vec2 from, Vec2 to, uint32_t layers) const {
    const b2Vec2 a(from.x, from.y), b(to.x, to.y);
    if (!a.IsValid() || !b.IsValid() || (b - a).LengthSquared() < 1e-12f) return std::nullopt;
    // Box2D reports fixtures in no order; each report clips the ray to the nearest so far.
    struct Nearest : b2RayCastCallback {
        const PhysicsWorld* w = nullptr;
        uint32_t layers = 0;
        std::optional<float> best;
        float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float fraction) override {
            if (f->IsSensor() || f->GetBody()->GetType() != b2_staticBody) return -1;
            const uint32_t record = RecordOf(f);
            if (record >= w->colliders_.size()) return -1;
            const int layer = w->colliders_[record].layer;
            if (layer < 0 || layer > 31 || !((layers >> layer) & 1u)) return -1;
            best = fraction;
            return fraction;
        }
    } nearest;
    nearest.w = this;
    nearest.layers = layers;
    b2_->RayCast(&nearest, a, b);
    return nearest.best;
}

Rigidbody* PhysicsWorld::AttachedBody(const Collider& c) {
    const ColliderRec& r = colliders_[c.record_];
    // After a body came or went, the stored owner can be out of date until the next step, so it is
    // searched for afresh.
    const int32_t owner = r.needsOwner ? FindOwner(c) : r.body;
    return owner == kStatic ? nullptr : bodies_[owner].rb;
}

void PhysicsWorld::SetLayers(const LayerMatrix& m) {
    // Fixtures are rebuilt rather than refiltered: Box2D looks for pairs of refiltered
    // fixtures only after the next step, new fixtures it pairs at once.
    layers_ = m;
    for (uint32_t i = 0; i < colliders_.size(); ++i) {
        // Free slots are flagged too, without effect: MarkDirty skips them, and AddCollider resets
        // the record when it reuses one.
        colliders_[i].stale = true;
        MarkDirty(i);
    }
}

// Changes the fixtures in place, and CreateFixtures uses the stored values for later ones. Box2D
// mixes friction and restitution when it creates a contact, so contacts that exist already keep
// the old values until they are made anew.
void PhysicsWorld::SetMaterial(float friction, float bounciness) {
    friction_ = friction;
    bounciness_ = bounciness;
    for (ColliderRec& r : colliders_) {
        for (b2Fixture* f : r.fixtures) {
            f->SetFriction(friction);
            f->SetRestitution(bounciness);
        }
    }
}

// ---- the step ----

void PhysicsWorld::Step(float dt, const DestroyQueue& destroyed) {
    RemoveDestroyQueued(destroyed);
    TakeTransformChanges();
    for (BodyRec& b : bodies_)
        if (b.rb) SyncBody(b);
    SyncDirty();
    TouchRiders();
    PairNewProxies(*b2_);
    b2_->Step(dt, kVelocityIterations, kPositionIterations);
    // The bodies' own moves leave the colliders on them where they are.
    Transform::PauseChangeLog(true);
    for (BodyRec& b : bodies_)
        if (b.rb) WriteBack(b);
    Transform::PauseChangeLog(false);
    contacts_.Dispatch();
}

void PhysicsWorld::TakeTransformChanges() {
    // Another world took the log over for a while (a short-lived world for a content
    // check): what changed meanwhile went to its log, so every collider is looked at once.
    if (Transform::changeLog() != &changed_) {
        Transform::SetChangeLog(&changed_);
        for (uint32_t i = 0; i < colliders_.size(); ++i) MarkDirty(i);
    }
    Transform::TakeChanges(changedTaken_);
    for (const Transform* t : changedTaken_) {
        if (!t) continue;
        // A body moved by game code carries the colliders below it along: only a change of
        // its shape (SyncBody) or of something further down touches their outlines. Its
        // own object's colliders are looked at, as its layer may be what changed.
        const Subtree& s = SubtreeOf(t->gameObject());
        MarkSubtree(s, false, s.body);
    }
}

void PhysicsWorld::SyncDirty() {
    // In slot order, as a visit of every collider would: fixtures (and so contacts) are made
    // in the same order whatever marked them.
    syncing_.swap(dirty_);
    std::sort(syncing_.begin(), syncing_.end());
    for (uint32_t i : syncing_) {
        ColliderRec& r = colliders_[i];
        if (!r.queued) continue;  // a duplicate, or its slot was freed
        r.queued = false;
        if (r.collider) SyncCollider(i);
    }
    syncing_.clear();
}

void PhysicsWorld::RemoveIfOurs(Behaviour& b) {
    if (Rigidbody* rb = ComponentAs<Rigidbody>(&b); rb && rb->world_ == this) RemoveBody(*rb);
    if (Collider* c = ComponentAs<Collider>(&b); c && c->world_ == this) RemoveCollider(*c, true);
}

void PhysicsWorld::RemoveDestroyQueued(const DestroyQueue& q) {
    // What is going away leaves before the step, so no contact reaches it. The queue only
    // grows within a frame; what was read in an earlier step of it is gone already.
    if (q.frame != destroyFrame_) {
        destroyFrame_ = q.frame;
        destroyObjects_ = destroyBehaviours_ = 0;
    }
    std::vector<Ref<Behaviour>> gone;
    if (q.objects) {
        // The position carries over between steps of one frame: if 3 entries were read and the
        // queue now holds 5, only entries 3 and 4 are new. A queue shorter than the position has
        // been emptied in between and is read from the start.
        if (destroyObjects_ > q.objects->size()) destroyObjects_ = 0;
        for (; destroyObjects_ < q.objects->size(); ++destroyObjects_) {
            const Object* root = (*q.objects)[destroyObjects_].get();
            if (!root) continue;
            std::vector<const Object*> stack{root};
            while (!stack.empty()) {
                const Object* o = stack.back();
                stack.pop_back();
                for (const auto& b : o->behaviours()) gone.emplace_back(b.get());
                for (const auto& child : o->children()) stack.push_back(child.get());
            }
        }
    }
    if (q.behaviours) {
        if (destroyBehaviours_ > q.behaviours->size()) destroyBehaviours_ = 0;
        for (; destroyBehaviours_ < q.behaviours->size(); ++destroyBehaviours_)
            gone.push_back((*q.behaviours)[destroyBehaviours_]);
    }
    // Bodies first, as their colliders then leave as static ones.
    for (const Ref<Behaviour>& b : gone)
        if (Rigidbody* rb = b ? ComponentAs<Rigidbody>(b.get()) : nullptr; rb && rb->world_ == this)
            RemoveBody(*rb);
    // Exits run game code, which may destroy more: each handle is read again.
    for (const Ref<Behaviour>& b : gone)
        if (b) RemoveIfOurs(*b.get());
}

// Compares the component's fields with the values last handed to Box2D and passes on the
// differences, so game code can write the fields directly and they take effect at the next step.
void PhysicsWorld::ApplySettings(BodyRec& b) {
    const Rigidbody& rb = *b.rb;
    if (rb.isKinematic != b.kinematic) {
        b.kinematic = rb.isKinematic;
        b.body->SetType(rb.isKinematic ? b2_kinematicBody : b2_dynamicBody);
        // Box2D works the mass out from the fixtures when the type changes, so the authored mass
        // has to be put back.
        ApplyMass(b);
    }
    if (rb.freezeRotation != b.freeze) {
        b.freeze = rb.freezeRotation;
        b.body->SetFixedRotation(b.freeze);
    }
    if (rb.continuous != b.bullet) {
        b.bullet = rb.continuous;
        b.body->SetBullet(b.bullet);
    }
    if (rb.drag != b.drag) {
        b.drag = rb.drag;
        b.body->SetLinearDamping(NonNegative(rb.drag));
    }
    if (rb.angularDrag != b.angularDrag) {
        b.angularDrag = rb.angularDrag;
        b.body->SetAngularDamping(NonNegative(rb.angularDrag));
    }
    if (rb.mass != b.mass) ApplyMass(b);
}

void PhysicsWorld::ApplyMass(BodyRec& b) {
    b.mass = b.rb->mass;
    if (b.body->GetType() != b2_dynamicBody) return;
    // Box2D spreads density over the fixtures; scale that to the authored mass.
    b2MassData md;
    if (b.riders > 0) {
        MassWithRiders(b, md);
    } else {
        b.body->ResetMassData();
        b.body->GetMassData(&md);
    }
    float mass = Positive(b.rb->mass, 1);
    // Past this the inertia Box2D derives overflows single precision and the body's
    // position turns into NaN; a boat weighs a few tonnes.
    if (mass > kMaxMass) {
        if (!b.warnedMass)
            Log::Error("physics: Rigidbody on \"" + b.rb->gameObject().Path() + "\": mass " +
                       std::to_string(b.rb->mass) + " is past " + std::to_string(static_cast<int>(kMaxMass)) +
                       " kg; simulated as " + std::to_string(static_cast<int>(kMaxMass)));
        b.warnedMass = true;
        mass = kMaxMass;
    }
    if (md.mass > 0) md.I *= mass / md.mass;
    md.mass = mass;
    b.body->SetMassData(&md);
}

void PhysicsWorld::SyncBody(BodyRec& b) {
    ApplySettings(b);
    Rigidbody& rb = *b.rb;
    const Transform& t = rb.transform();
    const uint64_t version = t.WorldVersion();
    const uint64_t chain = ChainHash(rb.gameObject());
    if (version == b.version && chain == b.chain) return;
    b.version = version;
    b.chain = chain;
    const Mat4 world = t.localToWorldMatrix();
    const PlanarPose pose = PlanarPoseOf(world);
    if (!Finite(pose)) {
        Log::Warning("physics: \"" + rb.gameObject().Path() + "\" has no finite placement");
        return;
    }
    // A transform that only carries back what the last step wrote keeps the exact body pose.
    b2Vec2 p = b.body->GetPosition();
    float angle = b.body->GetAngle();
    const float tolerance = 1e-5f * (1 + glm::length(b.written));
    if (glm::distance(pose.position, b.written) > tolerance) p = ToB2(pose.position);
    if (b.freeze || AngleGap(pose.angle, b.writtenAngle) > 1e-5f) angle = pose.angle;
    b.body->SetTransform(p, angle);
    b.written = FromB2(p);
    b.writtenAngle = angle;
    const Mat4 shape = Flatten(FrameInverseOf(b, pose) * world);
    if (!NearlyEqual(shape, b.shape)) {
        b.shape = shape;
        ++b.epoch;
        for (uint32_t c : b.attached) MarkDirty(c);
    }
}

const Mat4& PhysicsWorld::FrameInverseOf(BodyRec& b, const PlanarPose& pose) {
    // The body's colliders are placed in the frame its teleport just worked out.
    if (!b.frame.known || !SamePose(b.frame.pose, pose))
        b.frame = {pose, glm::inverse(PlanarFrame(pose)), true};
    return b.frame.inverse;
}

void PhysicsWorld::WriteBack(BodyRec& b) {
    const b2Vec2 p = b.body->GetPosition();
    const float angle = b.body->GetAngle();
    // Exact comparison is right here, as written holds the very values read from or given to the
    // body. A body at rest therefore leaves its transform, and the version of it, untouched.
    const bool moved = p.x != b.written.x || p.y != b.written.y;
    const bool turned = !b.freeze && angle != b.writtenAngle;
    if (!moved && !turned) return;
    Transform& t = b.rb->transform();
    if (moved) t.SetPosition(Vec3(p.x, t.position().y, p.y));
    // Box2D angles turn x towards z, while a positive rotation about y turns x away from z, hence
    // old minus new: from 0.2 to 0.5 is a turn of -0.3 about y. Multiplying on the left turns
    // about the world's up axis and keeps any tilt.
    if (turned) t.SetRotation(glm::angleAxis(b.writtenAngle - angle, Vec3(0, 1, 0)) * t.rotation());
    b.written = FromB2(p);
    b.writtenAngle = angle;
    // Recording the version after the write keeps the next SyncBody from taking it for a move by
    // game code.
    b.version = t.WorldVersion();
}

// ---- colliders ----

int32_t PhysicsWorld::FindOwner(const Collider& c) const {
    // The search starts at the collider's own object and goes up, so the nearest rigid body of
    // this simulation wins. Bodies that are not registered here are passed over.
    for (const Object* o = &c.gameObject(); o; o = o->parentObject()) {
        for (const auto& b : o->behaviours()) {
            const Rigidbody* rb = ComponentAs<Rigidbody>(b.get());
            if (rb && rb->world_ == this) return static_cast<int32_t>(rb->record_);
        }
    }
    return kStatic;
}

void PhysicsWorld::SyncCollider(uint32_t index) {
    // Reached only when something about it may have changed: its fields, its layer, its
    // transform or one above it, its body.
    ColliderRec& r = colliders_[index];
    Collider& c = *r.collider;
    Object& o = c.gameObject();
    const uint64_t chain = ChainHash(o);
    // Any of these makes the present fixtures wrong even if the collider has not moved. A mere
    // move is left to Place, which compares matrices.
    bool rebuild = !r.placed || r.stale || r.trigger != c.isTrigger || c.OutlineChanged();
    if (r.needsOwner || chain != r.chain) {
        const int32_t owner = FindOwner(c);
        // A collider that has not been placed goes through Attach even when it finds no body.
        if (owner != r.body || !r.placed) {
            Attach(index, owner);
            rebuild = true;
        }
        r.needsOwner = false;
    }
    if (o.layer() != r.layer) {
        r.layer = o.layer();
        rebuild = true;
    }
    r.chain = chain;
    Place(index, o.transform().localToWorldMatrix(), rebuild);
}

void PhysicsWorld::Attach(uint32_t index, int32_t owner) {
    Detach(index);
    ColliderRec& r = colliders_[index];
    r.body = owner;
    // Its build, which always follows, puts it at the front of the body's summing order and,
    // with rider shapes, in the body's rider list.
    if (owner != kStatic) bodies_[owner].attached.push_back(index);
}

void PhysicsWorld::Detach(uint32_t index) {
    ForgetRiderTouches(index);
    ColliderRec& r = colliders_[index];
    if (r.ownBody) {
        b2_->DestroyBody(r.ownBody);  // with its fixtures
        r.ownBody = nullptr;
        r.fixtures.clear();
    }
    ClearFixtures(index);
    if (r.body != kStatic) {
        BodyRec& b = bodies_[r.body];
        std::erase(b.attached, index);
        std::erase(b.newestFirst, index);
        b.riderSlotsKept = false;
        if (b.rb) ApplyMass(b);
    }
    r.body = kStatic;
}

void PhysicsWorld::ClearFixtures(uint32_t index) {
    ForgetRiderTouches(index);
    ColliderRec& r = colliders_[index];
    if (r.rider) DropRider(index);
    for (b2Fixture* f : r.fixtures) f->GetBody()->DestroyFixture(f);
    r.masses.clear();
    if (r.host >= 0) {
        Host& h = hosts_[static_cast<size_t>(r.host)];
        h.fixtures -= std::min(h.fixtures, r.fixtures.size());
        r.host = -1;
    }
    r.fixtures.clear();
}

int32_t PhysicsWorld::OpenHost() {
    auto roomy = [&](int32_t i) { return i >= 0 && hosts_[static_cast<size_t>(i)].fixtures < kFixturesPerHost; };
    if (roomy(openHost_)) return openHost_;
    // Emptied hosts (a level torn down) are filled again before any new body is made.
    for (size_t i = 0; i < hosts_.size(); ++i) {
        const auto slot = static_cast<int32_t>(i);
        if (roomy(slot)) return openHost_ = slot;
    }
    b2BodyDef def;
    def.type = b2_staticBody;
    hosts_.push_back({b2_->CreateBody(&def), 0});
    return openHost_ = static_cast<int32_t>(hosts_.size() - 1);
}

void PhysicsWorld::Place(uint32_t index, const Mat4& world, bool rebuild) {
    ColliderRec& r = colliders_[index];
    PlanarPose pose;
    if (r.body == kStatic) {
        pose = PlanarPoseOf(world);
        if (!Finite(pose)) {
            Log::Warning("physics: \"" + r.collider->gameObject().Path() +
                         "\" has no finite placement");
            return;
        }
        if (!r.ownBody) {
            const Mat4 flat = Flatten(world);
            // A collider that stays put costs the broad phase nothing on a shared host.
            if (!r.placed || flat == r.toFrame) {
                pose = {};
            } else {
                // It moves: from now on on a body of its own that moves instead.
                b2BodyDef def;
                def.type = b2_staticBody;
                def.position = ToB2(pose.position);
                def.angle = pose.angle;
                r.ownBody = b2_->CreateBody(&def);
                rebuild = true;
            }
        } else {
            r.ownBody->SetTransform(ToB2(pose.position), pose.angle);
        }
    } else {
        BodyRec& b = bodies_[r.body];
        pose = {FromB2(b.body->GetPosition()), b.body->GetAngle()};
        r.bodyEpoch = b.epoch;
    }
    const Mat4 toFrame = Flatten((r.body != kStatic ? FrameInverseOf(bodies_[r.body], pose)
                                                    : glm::inverse(PlanarFrame(pose))) *
                                 world);
    if (!rebuild && r.placed && NearlyEqual(toFrame, r.toFrame)) return;
    r.toFrame = toFrame;
    // Scratch kept between builds: a rider moved on its body is rebuilt every few steps.
    Footprint& f = outline_;
    f.Clear();
    r.collider->BuildOutline(toFrame, f);
    if (!WithinReach(f)) {
        // Box2D would turn such a shape into NaN positions for every body it touches.
        f.Clear();
        if (!r.warnedHuge)
            Log::Error("physics: " + r.collider->type().name + " on \"" + r.collider->gameObject().Path() +
                       "\" reaches past " + std::to_string(static_cast<int>(kMaxFootprintReach)) +
                       " m in the water plane (size or scale too large, or not finite); it touches nothing");
        r.warnedHuge = true;
    }
    r.trigger = r.collider->isTrigger;
    r.placed = true;
    r.stale = false;
    ClearFixtures(index);
    CreateFixtures(index, f);
    if (r.body != kStatic) ApplyMass(bodies_[r.body]);
    if (f.empty() && !r.warnedEmpty) {
        r.warnedEmpty = true;
        Log::Warning("physics: " + r.collider->type().name + " on \"" +
                     r.collider->gameObject().Path() +
                     "\" has no area in the water plane; it touches nothing");
    }
}

void PhysicsWorld::CreateFixtures(uint32_t index, const Footprint& f) {
    ColliderRec& r = colliders_[index];
    r.built = nextBuilt_++;
    if (r.body != kStatic) {
        // Newest build first: it now heads its body's summing order.
        BodyRec& b = bodies_[r.body];
        if (b.newestKept) {
            std::erase(b.newestFirst, index);
            b.newestFirst.insert(b.newestFirst.begin(), index);
        }
    }
    BuildShapes(index, f);
    ShapeMasses(index, r.masses);
}

void PhysicsWorld::BuildShapes(uint32_t index, const Footprint& f) {
    ColliderRec& r = colliders_[index];
    if (r.trigger && r.body != kStatic && f.chains.empty()) {
        std::unique_ptr<RiderShapes> shapes =
            spareRider_ ? std::move(spareRider_) : std::make_unique<RiderShapes>();
        shapes->circles.clear();
        shapes->polygons.clear();
        for (const Footprint::Circle& c : f.circles) {
            b2CircleShape& s = shapes->circles.emplace_back();
            s.m_p = ToB2(c.center);
            s.m_radius = c.radius;
        }
        for (const Footprint::Polygon& p : f.polygons) {
            b2Vec2 v[b2_maxPolygonVertices];
            for (int i = 0; i < p.count; ++i) v[i] = ToB2(p.points[static_cast<size_t>(i)]);
            shapes->polygons.emplace_back().Set(v, p.count);
        }
        r.rider = std::move(shapes);
        BodyRec& b = bodies_[r.body];
        if (b.riderSlotsKept &&
            std::find(b.riderSlots.begin(), b.riderSlots.end(), index) == b.riderSlots.end())
            b.riderSlotsKept = false;
        ++b.riders;
        ++riders_;
        return;
    }
    b2Body* body = r.body != kStatic ? bodies_[r.body].body : r.ownBody;
    if (!body) {
        r.host = OpenHost();
        body = hosts_[static_cast<size_t>(r.host)].body;
    }
    b2FixtureDef def;
    def.density = 1;
    def.friction = friction_;
    def.restitution = bounciness_;
    def.isSensor = r.trigger;
    def.userData.pointer = index;
    auto add = [&](const b2Shape& shape) {
        def.shape = &shape;
        r.fixtures.push_back(body->CreateFixture(&def));
        if (r.host >= 0) ++hosts_[static_cast<size_t>(r.host)].fixtures;
    };
    for (const Footprint::Circle& c : f.circles) {
        b2CircleShape s;
        s.m_p = ToB2(c.center);
        s.m_radius = c.radius;
        add(s);
    }
    for (const Footprint::Polygon& p : f.polygons) {
        b2Vec2 v[b2_maxPolygonVertices];
        for (int i = 0; i < p.count; ++i) v[i] = ToB2(p.points[static_cast<size_t>(i)]);
        b2PolygonShape s;
        s.Set(v, p.count);
        add(s);
    }
    for (const Footprint::Chain& c : f.chains) {
        // Chains collide on one side only; the same line run backwards covers the other.
        std::vector<b2Vec2> v;
        for (Vec2 p : c.points) v.push_back(ToB2(p));
        for (int pass = 0; pass < 2; ++pass) {
            const auto n = static_cast<int32>(v.size());
            b2ChainShape s;
            if (c.loop)
                s.CreateLoop(v.data(), n);
            else
                s.CreateChain(v.data(), n, v[0] + (v[0] - v[1]), v[n - 1] + (v[n - 1] - v[n - 2]));
            add(s);
            std::reverse(v.begin(), v.end());
        }
    }
}

}  // namespace engine

namespace engine {

// ---- riders: triggers carried by a body, tested here rather than in the broad phase ----

void PhysicsWorld::DropRider(uint32_t index) {
    ColliderRec& r = colliders_[index];
    // Kept for the next rider built, with its room.
    if (!spareRider_) spareRider_ = std::move(r.rider);
    r.rider.reset();
    if (r.body != kStatic) --bodies_[r.body].riders;
    --riders_;
}

void PhysicsWorld::ForgetRiderTouches(uint32_t index) {
    // The counter saves a walk through the whole list for colliders that no rider touches.
    if (colliders_[index].riderTouches == 0) return;
    std::erase_if(riderTouches_, [&](const RiderTouch& t) {
        if (t.a != index && t.b != index) return false;
        // The order number shows whether the slot still holds the collider of this touch. If it
        // was reused, the new collider's counter must not be lowered for a touch it had no part
        // in.
        const bool liveA = Live(t.a) && colliders_[t.a].order == t.orderA;
        const bool liveB = Live(t.b) && colliders_[t.b].order == t.orderB;
        if (colliders_[t.a].order == t.orderA) --colliders_[t.a].riderTouches;
        if (colliders_[t.b].order == t.orderB) --colliders_[t.b].riderTouches;
        // As Box2D reports a touching fixture it destroys: only between live colliders.
        if (liveA && liveB) contacts_.End(t.a, t.b, true);
        return true;
    });
}

void PhysicsWorld::TouchRiders() {
    if (riders_ == 0 && riderTouches_.empty()) return;
    // What the broad phase finds that may pair with a rider of the body: Box2D's own pair
    // rules (not on one body, one of them dynamic) and liveness hold for all its riders.
    struct Candidate {
        const b2Shape* shape;
        const b2Transform* xf;
        int32 child;
        uint32_t record;
        int layer;
        b2AABB fat;
    };
    struct Collect {
        const PhysicsWorld* w;
        const b2BroadPhase* broad;
        const b2Body* self;
        bool dynamic;
        std::vector<Candidate>* out;
        bool QueryCallback(int32 id) {
            const auto* p = static_cast<const b2FixtureProxy*>(broad->GetUserData(id));
            const b2Body* other = p->fixture->GetBody();
            if (other == self || (!dynamic && other->GetType() != b2_dynamicBody)) return true;
            const uint32_t o = RecordOf(p->fixture);
            if (!w->Live(o)) return true;
            out->push_back({p->fixture->GetShape(), &other->GetTransform(), p->childIndex, o,
                            w->colliders_[o].layer, broad->GetFatAABB(id)});
            return true;
        }
    };
    thread_local std::vector<Candidate> candidates, byLayer;
    thread_local std::vector<uint32_t> riding;  // body slots with riders
    const b2BroadPhase& broad = b2_->GetContactManager().m_broadPhase;
    touchingNow_.clear();
    auto touch = [&](uint32_t a, uint32_t b) {
        if (a > b) std::swap(a, b);
        touchingNow_.push_back({a, b, colliders_[a].order, colliders_[b].order});
    };
    riding.clear();
    for (uint32_t bi = 0; bi < bodies_.size(); ++bi) {
        BodyRec& b = bodies_[bi];
        if (!b.rb || b.riders == 0) continue;
        riding.push_back(bi);
        if (!b.riderSlotsKept) {
            b.riderSlots.clear();
            for (uint32_t c : b.attached)
                if (colliders_[c].rider) b.riderSlots.push_back(c);
            b.riderSlotsKept = true;
        }
        const b2Transform& xf = b.body->GetTransform();
        b2AABB all;
        bool any = false;
        for (uint32_t c : b.riderSlots) {
            RiderShapes* rs = colliders_[c].rider.get();
            if (!rs || rs->empty()) continue;
            rs->Bound(xf);
            if (any) all.Combine(rs->box);
            else all = rs->box;
            any = true;
        }
        if (!any) continue;
        candidates.clear();
        Collect collect{this, &broad, b.body, b.body->GetType() == b2_dynamicBody, &candidates};
        broad.Query(&collect, all);
        if (candidates.empty()) continue;
        // A dense field finds hundreds: grouped by layer, each rider looks only at the layers
        // it touches. The same pairs are tested either way.
        const bool grouped = candidates.size() >= kGroupCandidatesFrom;
        std::array<uint32_t, 33> start{};  // layer l's candidates: grouped[start[l], start[l + 1])
        uint32_t present = 0;              // layers with candidates
        if (grouped) {
            for (const Candidate& k : candidates) {
                if (k.layer < 0 || k.layer > 31) continue;  // touches no layer
                ++start[static_cast<size_t>(k.layer) + 1];
                present |= 1u << k.layer;
            }
            for (size_t l = 0; l < 32; ++l) start[l + 1] += start[l];
            byLayer.resize(start[32]);
            std::array<uint32_t, 32> next{};
            std::copy_n(start.begin(), 32, next.begin());
            for (const Candidate& k : candidates)
                if (k.layer >= 0 && k.layer <= 31)
                    byLayer[next[static_cast<size_t>(k.layer)]++] = k;
        }
        for (uint32_t c : b.riderSlots) {
            const ColliderRec& r = colliders_[c];
            if (!r.rider || r.rider->empty() || !Live(c)) continue;
            auto test = [&](const Candidate& k) {
                if (!b2TestOverlap(r.rider->box, k.fat)) return;
                if (r.rider->Touches(xf, *k.shape, k.child, *k.xf)) touch(c, k.record);
            };
            if (!grouped) {
                for (const Candidate& k : candidates)
                    if (layers_.Collides(r.layer, k.layer)) test(k);
                continue;
            }
            for (uint32_t want = layers_.CollidingWith(r.layer) & present; want != 0;
                 want &= want - 1) {
                const auto l = static_cast<size_t>(std::countr_zero(want));
                for (uint32_t i = start[l]; i < start[l + 1]; ++i) test(byLayer[i]);
            }
        }
    }
    // Riders of two bodies: neither is in the broad phase.
    for (size_t i = 0; i < riding.size(); ++i) {
        for (size_t j = i + 1; j < riding.size(); ++j) {
            const BodyRec& b1 = bodies_[riding[i]];
            const BodyRec& b2 = bodies_[riding[j]];
            if (b1.body->GetType() != b2_dynamicBody && b2.body->GetType() != b2_dynamicBody)
                continue;
            for (uint32_t c : b1.riderSlots) {
                const ColliderRec& r = colliders_[c];
                if (!r.rider || r.rider->empty() || !Live(c)) continue;
                b2AABB near = r.rider->box;  // as loose as a fat box, for shapes a hair apart
                near.lowerBound -= b2Vec2(b2_aabbExtension, b2_aabbExtension);
                near.upperBound += b2Vec2(b2_aabbExtension, b2_aabbExtension);
                for (uint32_t d : b2.riderSlots) {
                    const ColliderRec& q = colliders_[d];
                    if (!q.rider || q.rider->empty() || !Live(d)) continue;
                    if (!layers_.Collides(r.layer, q.layer)) continue;
                    if (!b2TestOverlap(near, q.rider->box)) continue;
                    if (r.rider->Touches(b1.body->GetTransform(), *q.rider, b2.body->GetTransform()))
                        touch(c, d);
                }
            }
        }
    }
    std::sort(touchingNow_.begin(), touchingNow_.end());
    touchingNow_.erase(std::unique(touchingNow_.begin(), touchingNow_.end()), touchingNow_.end());
    // Pairs that stopped touching end, new ones begin; both sorted.
    auto was = riderTouches_.begin();
    auto now = touchingNow_.begin();
    auto end = [&](const RiderTouch& t) {
        const bool sameA = colliders_[t.a].order == t.orderA;
        const bool sameB = colliders_[t.b].order == t.orderB;
        if (sameA) --colliders_[t.a].riderTouches;
        if (sameB) --colliders_[t.b].riderTouches;
        if (sameA && sameB && Live(t.a) && Live(t.b)) contacts_.End(t.a, t.b, true);
    };
    auto begin = [&](const RiderTouch& t) {
        ++colliders_[t.a].riderTouches;
        ++colliders_[t.b].riderTouches;
        contacts_.Begin(SideOf(t.a), SideOf(t.b), true, nullptr);
    };
    while (was != riderTouches_.end() || now != touchingNow_.end()) {
        if (now == touchingNow_.end() || (was != riderTouches_.end() && *was < *now)) {
            end(*was++);
        } else if (was == riderTouches_.end() || *now < *was) {
            begin(*now++);
        } else {
            ++was;
            ++now;
        }
    }
    riderTouches_.swap(touchingNow_);
}

void PhysicsWorld::ShapeMasses(uint32_t index, std::vector<ShapeMass>& out) const {
    // Box2D keeps a body's fixtures newest first and sums them in that order; a rider's
    // shapes are taken where its fixtures would sit.
    const ColliderRec& r = colliders_[index];
    out.clear();
    if (r.body == kStatic) return;  // only a body sums them; it joins one by a build
    auto add = [&](const b2Shape& s, float density) {
        if (density == 0.0f) return;
        b2MassData md;
        s.ComputeMass(&md, density);
        out.push_back({md.mass, FromB2(md.center), md.I});
    };
    if (r.rider) {
        for (auto p = r.rider->polygons.rbegin(); p != r.rider->polygons.rend(); ++p) add(*p, 1);
        for (auto c = r.rider->circles.rbegin(); c != r.rider->circles.rend(); ++c) add(*c, 1);
    } else {
        for (auto f = r.fixtures.rbegin(); f != r.fixtures.rend(); ++f)
            add(*(*f)->GetShape(), (*f)->GetDensity());
    }
}

void PhysicsWorld::MassWithRiders(BodyRec& b, b2MassData& out) {
    // Summed in the order Box2D would, so the centre of mass comes out to the same bit.
    if (!b.newestKept) {
        b.newestFirst = b.attached;
        std::sort(b.newestFirst.begin(), b.newestFirst.end(), [this](uint32_t x, uint32_t y) {
            return colliders_[x].built > colliders_[y].built;
        });
        b.newestKept = true;
    }
    float mass = 0, inertia = 0;
    b2Vec2 center(0, 0);
    for (uint32_t i : b.newestFirst) {
        for (const ShapeMass& m : colliders_[i].masses) {
            mass += m.mass;
            center += m.mass * ToB2(m.center);
            inertia += m.inertia;
        }
    }
    if (mass > 0.0f) {
        const float inverse = 1.0f / mass;
        center *= inverse;
    }
    if (inertia > 0.0f && !b.body->IsFixedRotation())
        inertia -= mass * b2Dot(center, center);
    else
        inertia = 0.0f;
    out.mass = mass;
    out.center = center;
    out.I = inertia + mass * b2Dot(center, center);
}

std::string PhysicsWorld::KeptMismatches(bool stepped) const {
    std::string out;
    auto bits = [](const std::vector<ShapeMass>& v) {
        std::vector<uint32_t> b;
        for (const ShapeMass& m : v)
            for (float f : {m.mass, m.center.x, m.center.y, m.inertia})
                b.push_back(std::bit_cast<uint32_t>(f));
        return b;
    };
    std::vector<ShapeMass> freshMasses;
    for (uint32_t i = 0; i < colliders_.size(); ++i) {
        if (!colliders_[i].collider) continue;
        ShapeMasses(i, freshMasses);
        if (bits(colliders_[i].masses) != bits(freshMasses))
            out += "collider " + colliders_[i].collider->gameObject().Path() + ": shape masses\n";
    }
    for (const BodyRec& b : bodies_) {
        if (!b.rb || !b.newestKept) continue;
        const std::string name = "body " + b.rb->gameObject().Path();
        std::vector<uint32_t> kept = b.newestFirst, all = b.attached;
        std::sort(kept.begin(), kept.end());
        std::sort(all.begin(), all.end());
        if (kept != all) out += name + ": summing order is not its colliders\n";
        for (size_t k = 1; k < b.newestFirst.size(); ++k) {
            const uint64_t newer = colliders_[b.newestFirst[k - 1]].built,
                           older = colliders_[b.newestFirst[k]].built;
            if (older != 0 && newer <= older) out += name + ": summing order is not newest first\n";
        }
        if (b.riderSlotsKept) {
            size_t at = 0;  // riderSlots runs along attached
            for (uint32_t c : b.attached) {
                if (at < b.riderSlots.size() && b.riderSlots[at] == c)
                    ++at;
                else if (colliders_[c].rider)
                    out += name + ": rider list misses " +
                           colliders_[c].collider->gameObject().Path() + "\n";
            }
            if (at != b.riderSlots.size())
                out += name + ": rider list is not along its colliders\n";
        }
        const Mat4 fresh = glm::inverse(PlanarFrame(b.frame.pose));
        if (b.frame.known && std::memcmp(&b.frame.inverse, &fresh, sizeof(Mat4)) != 0)
            out += name + ": frame inverse\n";
    }
    if (!stepped) return out;
    // Placements in a body's frame hold, up to rounding, until the next change.
    constexpr float kRounding = 1e-3f;
    for (const BodyRec& b : bodies_) {
        if (!b.rb) continue;
        const Mat4& world = b.rb->transform().localToWorldMatrix();
        const Mat4 shape = Flatten(glm::inverse(PlanarFrame(PlanarPoseOf(world))) * world);
        if (!NearlyEqual(shape, b.shape, kRounding))
            out += "body " + b.rb->gameObject().Path() + ": shape\n";
    }
    for (const ColliderRec& r : colliders_) {
        if (!r.collider || !r.placed || r.body == kStatic) continue;
        const b2Body& body = *bodies_[r.body].body;
        const PlanarPose pose{FromB2(body.GetPosition()), body.GetAngle()};
        const Mat4 toFrame =
            Flatten(glm::inverse(PlanarFrame(pose)) * r.collider->transform().localToWorldMatrix());
        if (!NearlyEqual(toFrame, r.toFrame, kRounding))
            out += "collider " + r.collider->gameObject().Path() + ": frame\n";
    }
    return out;
}

}  // namespace engine
