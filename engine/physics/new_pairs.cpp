#include "engine/physics/new_pairs.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Box2D keeps its move buffer, tree and fixture proxies private. An explicit instantiation
// may name private members (the language does not check access there), which hands out
// pointers to them without changing Box2D.
template <class Tag, typename Tag::type Member>
struct Reach {
    friend typename Tag::type Get(Tag) { return Member; }
};
struct BroadTree {
    using type = b2DynamicTree b2BroadPhase::*;
    friend type Get(BroadTree);
};
struct MoveBuffer {
    using type = int32* b2BroadPhase::*;
    friend type Get(MoveBuffer);
};
struct MoveCount {
    using type = int32 b2BroadPhase::*;
    friend type Get(MoveCount);
};
struct ContactManager {
    using type = b2ContactManager b2World::*;
    friend type Get(ContactManager);
};
struct NewContacts {
    using type = bool b2World::*;
    friend type Get(NewContacts);
};
struct Proxies {
    using type = b2FixtureProxy* b2Fixture::*;
    friend type Get(Proxies);
};
struct ProxyCount {
    using type = int32 b2Fixture::*;
    friend type Get(ProxyCount);
};
template struct Reach<BroadTree, &b2BroadPhase::m_tree>;
template struct Reach<MoveBuffer, &b2BroadPhase::m_moveBuffer>;
template struct Reach<MoveCount, &b2BroadPhase::m_moveCount>;
template struct Reach<ContactManager, &b2World::m_contactManager>;
template struct Reach<NewContacts, &b2World::m_newContacts>;
template struct Reach<Proxies, &b2Fixture::m_proxies>;
template struct Reach<ProxyCount, &b2Fixture::m_proxyCount>;

const b2Body* BodyOf(const b2DynamicTree& tree, int32 proxy) {
    return static_cast<const b2FixtureProxy*>(tree.GetUserData(proxy))->fixture->GetBody();
}

bool Dynamic(const b2Body* b) { return b->GetType() == b2_dynamicBody; }

/// Box2D's rule for a pair found by querying with `query`: not with itself, and a pair of
/// two proxies due for pairing is listed once, by the later of them.
bool Listed(const b2DynamicTree& tree, int32 query, int32 found) {
    return found != query && !(found > query && tree.WasMoved(found));
}

struct Gather {
    const b2DynamicTree* tree;
    int32 query;
    const b2Body* body;  // of `query`
    bool dynamicOnly;    // `query` is not dynamic: only dynamic bodies can pair with it
    std::vector<std::pair<int32, int32>>* out;
    bool QueryCallback(int32 found) {
        if (!Listed(*tree, query, found)) return true;
        const b2Body* other = BodyOf(*tree, found);
        // Box2D refuses pairs on one body and pairs without a dynamic body before anything
        // else it looks at, so leaving them out changes nothing.
        if (other == body || (dynamicOnly && !Dynamic(other))) return true;
        out->emplace_back(std::min(query, found), std::max(query, found));
        return true;
    }
};

struct Near {
    const b2DynamicTree* tree;
    int32 dynamicProxy;
    std::vector<std::pair<int32, int32>>* out;  // (other proxy, dynamic proxy)
    bool QueryCallback(int32 found) {
        if (!Dynamic(BodyOf(*tree, found))) out->emplace_back(found, dynamicProxy);
        return true;
    }
};

}  // namespace

void PairNewProxies(b2World& world, int fewest) {
    if (!(world.*Get(NewContacts{}))) return;
    b2ContactManager& manager = world.*Get(ContactManager{});
    b2BroadPhase& broad = manager.m_broadPhase;
    b2DynamicTree& tree = broad.*Get(BroadTree{});
    int32* const moves = broad.*Get(MoveBuffer{});
    int32& moveCount = broad.*Get(MoveCount{});
    if (moveCount == 0) return;
    int resting = 0;
    for (int32 m = 0; m < moveCount && resting < fewest; ++m)
        if (moves[m] != b2BroadPhase::e_nullProxy && !Dynamic(BodyOf(tree, moves[m]))) ++resting;
    if (resting < fewest) return;

    // Every proxy that is not dynamic and overlaps a dynamic body's proxy, with that proxy;
    // sorted by the first. Found from the dynamic side: a query visits a leaf exactly when
    // the two fat boxes overlap, whichever side asks.
    thread_local std::vector<std::pair<int32, int32>> near;
    thread_local std::vector<std::pair<int32, int32>> pairs;
    near.clear();
    pairs.clear();
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        if (!Dynamic(b)) continue;
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            const b2FixtureProxy* proxies = f->*Get(Proxies{});
            const int32 count = f->*Get(ProxyCount{});
            for (int32 i = 0; i < count; ++i) {
                Near visit{&tree, proxies[i].proxyId, &near};
                tree.Query(&visit, tree.GetFatAABB(proxies[i].proxyId));
            }
        }
    }
    std::sort(near.begin(), near.end());

    // In the move buffer's order, each query's pairs in the order Box2D's query meets them.
    for (int32 m = 0; m < moveCount; ++m) {
        const int32 query = moves[m];
        if (query == b2BroadPhase::e_nullProxy) continue;
        const b2Body* body = BodyOf(tree, query);
        Gather gather{&tree, query, body, !Dynamic(body), &pairs};
        if (!gather.dynamicOnly) {
            tree.Query(&gather, tree.GetFatAABB(query));
            continue;
        }
        const auto first = std::lower_bound(near.begin(), near.end(), std::pair<int32, int32>(query, INT32_MIN));
        auto last = first;
        while (last != near.end() && last->first == query) ++last;
        if (last - first == 1) {
            gather.QueryCallback(first->second);
        } else if (last - first > 1) {
            // Several: the tree's own walk gives their order.
            tree.Query(&gather, tree.GetFatAABB(query));
        }
    }

    // As Box2D's pass ends: the pairs to the contact manager, the buffer emptied.
    for (const auto& [a, b] : pairs) manager.AddPair(tree.GetUserData(a), tree.GetUserData(b));
    for (int32 m = 0; m < moveCount; ++m)
        if (moves[m] != b2BroadPhase::e_nullProxy) tree.ClearMoved(moves[m]);
    moveCount = 0;
}

}  // namespace engine
