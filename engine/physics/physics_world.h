#pragma once
// The Box2D side of the physics system: one b2World, a slot per simulated collider and rigid
// body, and the push / step / write-back / dispatch cycle. Private to the physics module;
// only physics_world.cpp and new_pairs.cpp include Box2D.

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/physics/contact_table.h"
#include "engine/physics/footprint.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/rigidbody.h"

#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class b2Body;
class b2Fixture;
class b2World;
struct b2MassData;

namespace engine {

class Behaviour;
class Collider;
class Object;
class Transform;

/// What Destroy queued this frame (World::queuedObjectDestroys and friends).
struct DestroyQueue {
    const std::vector<Ref<Object>>* objects = nullptr;
    const std::vector<Ref<Behaviour>>* behaviours = nullptr;
    int64_t frame = 0;  ///< The frame they were queued in.
};

class PhysicsWorld {
public:
    /// Most contacts (touching pairs of fixtures) simulated at once; a level has hundreds.
    static constexpr int kMaxContacts = 100000;
    /// Heaviest body simulated, kilograms; a heavier one is reported and simulated as this.
    static constexpr float kMaxMass = 1e6f;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Called by the components as they are enabled and disabled.
    void AddCollider(Collider& c);
    /// `notify`: send trigger exits for the pairs it leaves (not from a destructor).
    void RemoveCollider(Collider& c, bool notify);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);

    Vec3 Velocity(const Rigidbody& rb) const;
    void SetVelocity(const Rigidbody& rb, Vec3 v);
    float AngularVelocity(const Rigidbody& rb) const;
    std::vector<Rigidbody::WallContact> WallContacts(const Rigidbody& rb) const;
    /// The share (0..1) of the way from `from` to `to` (x, z) at which the segment first
    /// meets a solid static collider on one of `layers` (a bit per layer), or nothing.
    std::optional<float> RaycastStatic(Vec2 from, Vec2 to, uint32_t layers) const;
    Rigidbody* AttachedBody(const Collider& c);

    /// Pushes what changed, steps `dt` seconds, writes bodies back, sends callbacks. What
    /// `destroyed` lists leaves first.
    void Step(float dt, const DestroyQueue& destroyed = {});
    /// A shape or trigger field of the collider changed: rebuilt before the next step.
    void MarkChanged(const Collider& c);

    const LayerMatrix& layers() const { return layers_; }
    void SetLayers(const LayerMatrix& m);
    void SetMaterial(float friction, float bounciness);

    /// For tests: where a value kept between steps (mass order, shape masses, frames)
    /// differs from working it out afresh, one line each; empty when all agree. `stepped`:
    /// right after a step, when placements in a body's frame are checked too.
    std::string KeptMismatches(bool stepped) const;

    int bodyCount() const { return liveBodies_; }
    int colliderCount() const { return liveColliders_; }
    size_t touchingTriggerPairs() const { return contacts_.enteredTriggerPairs(); }

private:
    class Listener;
    class Filter;

    static constexpr int32_t kStatic = -1;
    struct RiderShapes;
    /// One shape's share of its body's mass, as b2Shape::ComputeMass gives it.
    struct ShapeMass {
        float mass = 0;
        Vec2 center{0, 0};
        float inertia = 0;
    };
    /// The inverse of a body's planar frame with the exact pose it was worked out for: the
    /// colliders on a body need the one its last teleport did.
    struct FrameInverse {
        PlanarPose pose;
        Mat4 inverse{1};
        bool known = false;
    };
    /// A touching pair with a rider side; `a` < `b`, with the sides' enable orders.
    struct RiderTouch {
        uint32_t a = 0, b = 0;
        uint64_t orderA = 0, orderB = 0;
        auto operator<=>(const RiderTouch&) const = default;
    };

    // About 140 bytes.
    struct ColliderRec {
        Collider* collider = nullptr;  // null: a free slot
        uint64_t order = 0;            // enable sequence
        int32_t body = kStatic;        // slot in bodies_, or kStatic
        // A static collider's fixtures sit on a shared static body (a host) until it first moves;
        // from then on on a body of its own, which moves without rebuilding them.
        b2Body* ownBody = nullptr;
        std::vector<b2Fixture*> fixtures;
        int32_t host = -1;  // slot in hosts_ of the static body holding its fixtures, or -1
        // A trigger riding on a body has no fixtures: its shapes, in the body's frame, are
        // tested here each step, so moving with the body costs Box2D's broad phase nothing.
        std::unique_ptr<RiderShapes> rider;
        uint64_t built = 0;    // when its fixtures (or rider shapes) were made
        // Its shapes' masses in the order MassWithRiders sums them, taken as they are made on a
        // body (none while static).
        std::vector<ShapeMass> masses;
        int riderTouches = 0;  // entries in riderTouches_
        uint64_t chain = 0;      // hash of the parent chain when placed
        uint32_t bodyEpoch = 0;  // the body's scale epoch when built
        Mat4 toFrame{1};         // local space to the frame the outline was built in
        int layer = -1;
        bool trigger = false;
        bool placed = false;
        bool needsOwner = true;
        bool stale = false;  // rebuild the fixtures at the next sync
        bool removing = false;
        bool warnedEmpty = false;
        bool warnedHuge = false;  // reported once: a shape too large to simulate
        bool queued = false;  // in dirty_
    };
    struct BodyRec {
        Rigidbody* rb = nullptr;  // null: a free slot
        b2Body* body = nullptr;
        std::vector<uint32_t> attached;  // collider slots whose fixtures it carries
        // `attached` newest build first, the order its mass is summed in; while kept, a
        // collider built again moves to the front.
        std::vector<uint32_t> newestFirst;
        bool newestKept = false;
        // The colliders of `attached`, in its order, that carry rider shapes (or did since the
        // list was made); made again once one leaves or one not in it gets rider shapes.
        std::vector<uint32_t> riderSlots;
        bool riderSlotsKept = false;
        FrameInverse frame;
        int riders = 0;                  // of them, riders
        uint64_t version = 0;
        uint64_t chain = 0;
        Mat4 shape{1};       // scale and tilt of the object, beyond its planar pose
        uint32_t epoch = 0;  // rises when `shape` changes: attached outlines rebuild
        Vec2 written{0, 0};  // last position written back
        float writtenAngle = 0;
        float mass = -1, drag = -1, angularDrag = -1;
        bool kinematic = false, freeze = true, bullet = false;
        bool warnedMass = false;  // a mass past kMaxMass was reported
    };

    bool Live(uint32_t index) const;
    void MarkDirty(uint32_t index);
    /// What is at and below an object: the slots of the colliders in this world (with
    /// whether each sits on the object itself) and whether the object carries a body of
    /// this world. Kept while the hierarchy and this world's colliders and bodies stay as
    /// they are, so an object moved every step is not searched every step.
    struct Subtree {
        std::vector<std::pair<uint32_t, bool>> colliders;
        bool body = false;
    };
    const Subtree& SubtreeOf(const Object& o);
    /// Marks the colliders on `o` and below it; `owner`: they look for their body again;
    /// `keepAttached`: leaves out those below `o` that sit on a body.
    void MarkSubtree(const Subtree& s, bool owner, bool keepAttached = false);
    void TakeTransformChanges();
    void SyncDirty();
    void RemoveDestroyQueued(const DestroyQueue& q);
    void RemoveIfOurs(Behaviour& b);
    void SyncBody(BodyRec& b);
    void ApplySettings(BodyRec& b);
    void ApplyMass(BodyRec& b);
    void SyncCollider(uint32_t index);
    int32_t FindOwner(const Collider& c) const;
    void Attach(uint32_t index, int32_t owner);
    void Detach(uint32_t index);
    void Place(uint32_t index, const Mat4& world, bool rebuild);
    void ClearFixtures(uint32_t index);
    /// Ends the rider pairs `index` is a side of, as Box2D does for fixtures it destroys.
    void ForgetRiderTouches(uint32_t index);
    void DropRider(uint32_t index);
    /// Tests every rider against what it could touch and reports pairs that began or ended.
    void TouchRiders();
    /// What b2Body::ResetMassData and GetMassData give, with the riders' shapes as fixtures.
    void MassWithRiders(BodyRec& b, b2MassData& md);
    /// The masses of the shapes `index` has now, in summing order, into `out`; none while
    /// it is static.
    void ShapeMasses(uint32_t index, std::vector<ShapeMass>& out) const;
    void CreateFixtures(uint32_t index, const Footprint& f);
    void BuildShapes(uint32_t index, const Footprint& f);
    /// A static body for the fixtures of a collider that has not moved, with room left.
    int32_t OpenHost();
    void WriteBack(BodyRec& b);
    /// glm::inverse(PlanarFrame(pose)), kept with the pose it was worked out for.
    static const Mat4& FrameInverseOf(BodyRec& b, const PlanarPose& pose);
    ContactSide SideOf(uint32_t index) const;

    std::unique_ptr<b2World> b2_;
    // Static bodies of colliders that have not moved, each holding a bounded number of
    // fixtures: Box2D finds a fixture to destroy by walking its body's list, so one body for
    // all of them made tearing a level down quadratic.
    struct Host {
        b2Body* body = nullptr;
        size_t fixtures = 0;
    };
    static constexpr size_t kFixturesPerHost = 64;
    std::vector<Host> hosts_;
    int32_t openHost_ = -1;
    std::unique_ptr<Listener> listener_;
    std::unique_ptr<Filter> filter_;
    std::vector<ColliderRec> colliders_;
    std::vector<uint32_t> freeColliders_;
    std::vector<BodyRec> bodies_;
    std::vector<uint32_t> freeBodies_;
    std::vector<uint32_t> dirty_;    // collider slots to sync before the next step
    std::vector<uint32_t> syncing_;  // dirty_ taken for one step
    std::vector<Transform*> changed_;      // the transform change log
    std::vector<Transform*> changedTaken_;
    std::vector<const Object*> walk_;  // scratch for SubtreeOf
    Footprint outline_;                // scratch for Place
    std::unique_ptr<RiderShapes> spareRider_;  // the last rider's shapes dropped, for reuse
    std::unordered_map<const Object*, Subtree> subtrees_;
    uint64_t subtreesHierarchy_ = 0;  // HierarchyVersion() they were listed at
    uint64_t members_ = 1;            // rises as colliders and bodies join or leave
    uint64_t subtreesMembers_ = 0;    // members_ they were listed at
    std::vector<RiderTouch> riderTouches_;  // sorted
    std::vector<RiderTouch> touchingNow_;   // scratch for TouchRiders
    uint64_t nextBuilt_ = 1;
    int riders_ = 0;
    bool warnedContacts_ = false;  // the contact cap was reported
    int64_t destroyFrame_ = -1;  // where reading the destroy queue left off
    size_t destroyObjects_ = 0, destroyBehaviours_ = 0;
    ContactTable contacts_;
    LayerMatrix layers_;
    float friction_ = 0.6f;
    float bounciness_ = 0;
    uint64_t nextOrder_ = 1;
    int liveBodies_ = 0;
    int liveColliders_ = 0;
};

}  // namespace engine
