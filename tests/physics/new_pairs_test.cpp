// Pairing new proxies ourselves makes the contacts Box2D's own pass would, in its order.
#include "engine/physics/new_pairs.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Scene {
    std::unique_ptr<b2World> world = std::make_unique<b2World>(b2Vec2(0, 0));
    std::vector<b2Body*> statics;
    std::vector<b2Body*> movers;
    uintptr_t nextId = 1;

    b2Fixture* Circle(b2Body* b, b2Vec2 at, float radius, bool sensor = false) {
        b2CircleShape s;
        s.m_p = at;
        s.m_radius = radius;
        b2FixtureDef def;
        def.shape = &s;
        def.density = 1;
        def.isSensor = sensor;
        def.userData.pointer = nextId++;
        return b->CreateFixture(&def);
    }
    b2Body* Body(b2BodyType type, b2Vec2 at, b2Vec2 velocity = {0, 0}) {
        b2BodyDef def;
        def.type = type;
        def.position = at;
        def.linearVelocity = velocity;
        def.allowSleep = false;
        return world->CreateBody(&def);
    }
    /// A dense field of static circles over a few static bodies, bodies of every kind
    /// driving through it, a sensor, a chain wall.
    Scene() {
        for (int h = 0; h < 4; ++h) statics.push_back(Body(b2_staticBody, {0, 0}));
        for (int i = 0; i < 600; ++i)
            Circle(statics[static_cast<size_t>(i % 4)], {static_cast<float>(i % 30) * 0.4f, static_cast<float>(i / 30) * 0.4f},
                   0.5f, i % 7 == 0);
        b2Vec2 wall[4] = {{-2, -2}, {14, -2}, {14, 10}, {-2, 10}};
        b2ChainShape chain;
        chain.CreateLoop(wall, 4);
        b2FixtureDef def;
        def.shape = &chain;
        def.userData.pointer = nextId++;
        statics[0]->CreateFixture(&def);
        for (int i = 0; i < 6; ++i) {
            b2Body* b = Body(b2_dynamicBody, {-1.0f + static_cast<float>(i) * 2.3f, -1.0f}, {0.3f * static_cast<float>(i), 4});
            b2PolygonShape box;
            box.SetAsBox(0.4f, 0.6f, {0.1f, 0}, 0.3f);
            b2FixtureDef boxDef;
            boxDef.shape = &box;
            boxDef.density = 1;
            boxDef.userData.pointer = nextId++;
            b->CreateFixture(&boxDef);
            Circle(b, {0, 0.7f}, 0.3f, i == 2);
            movers.push_back(b);
        }
        b2Body* k = Body(b2_kinematicBody, {6, 11}, {0, -3});
        Circle(k, {0, 0}, 1);
        movers.push_back(k);
    }
    /// What happens between steps: fixtures added near the movers, a static body teleported.
    void Between(int step) {
        if (step == 5)
            for (int i = 0; i < 40; ++i)
                Circle(statics[1], movers[static_cast<size_t>(i % 6)]->GetPosition() + b2Vec2(0.2f * static_cast<float>(i % 5), 0.5f), 0.4f);
        if (step == 9) statics[2]->SetTransform({0.5f, 0.3f}, 0.2f);
        if (step == 14) movers[3]->SetTransform({4, 4}, 1);
    }
};

/// The contacts in list order and every body's pose, as bytes.
std::string State(b2World& w) {
    std::string out;
    auto add = [&out](const void* p, size_t n) { out.append(static_cast<const char*>(p), n); };
    for (b2Contact* c = w.GetContactList(); c; c = c->GetNext()) {
        const uintptr_t ids[2] = {c->GetFixtureA()->GetUserData().pointer, c->GetFixtureB()->GetUserData().pointer};
        const int32 children[2] = {c->GetChildIndexA(), c->GetChildIndexB()};
        const bool touching = c->IsTouching();
        add(ids, sizeof ids);
        add(children, sizeof children);
        add(&touching, sizeof touching);
    }
    for (const b2Body* b = w.GetBodyList(); b; b = b->GetNext()) {
        const b2Transform& xf = b->GetTransform();
        const b2Vec2 v = b->GetLinearVelocity();
        add(&xf, sizeof xf);
        add(&v, sizeof v);
    }
    return out;
}

TEST(NewPairsTest, ContactsAndMotionMatchBox2dsOwnPairing) {
    // Pairing everything here, and only many at once as the physics world does.
  for (const int fewest : {1, 32}) {
    SCOPED_TRACE(fewest);
    Scene theirs, ours;
    size_t mostContacts = 0;
    for (int step = 0; step < 40; ++step) {
        theirs.Between(step);
        ours.Between(step);
        engine::PairNewProxies(*ours.world, fewest);
        theirs.world->Step(1.0f / 50, 8, 3);
        ours.world->Step(1.0f / 50, 8, 3);
        ASSERT_EQ(State(*theirs.world), State(*ours.world)) << "after step " << step;
        mostContacts = std::max(mostContacts, static_cast<size_t>(ours.world->GetContactCount()));
    }
    // The scene does collide: the comparison is not of two empty lists.
    EXPECT_GT(mostContacts, 20u);
  }
}

TEST(NewPairsTest, LeavesAStepThatWouldNotPairAlone) {
    // A body of another type has its proxies looked at again only after the next step's
    // solve; pairing them before the step would make its contacts a step early.
    Scene theirs, ours;
    for (Scene* s : {&theirs, &ours}) s->Circle(s->Body(b2_staticBody, {3, 3}), {0, 0}, 0.5f);
    for (int step = 0; step < 3; ++step) {
        engine::PairNewProxies(*ours.world, 1);
        theirs.world->Step(1.0f / 50, 8, 3);
        ours.world->Step(1.0f / 50, 8, 3);
    }
    for (Scene* s : {&theirs, &ours}) {
        s->movers[0]->SetType(b2_kinematicBody);
        s->world->GetBodyList()->SetType(b2_dynamicBody);  // the lone circle, made last
    }
    for (int step = 0; step < 5; ++step) {
        engine::PairNewProxies(*ours.world, 1);
        theirs.world->Step(1.0f / 50, 8, 3);
        ours.world->Step(1.0f / 50, 8, 3);
        ASSERT_EQ(State(*theirs.world), State(*ours.world)) << "after step " << step;
    }
}

}  // namespace
