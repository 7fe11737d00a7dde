#pragma once
// The pairing a Box2D step starts with when fixtures were added or moved, done without
// looking at pairs that can never collide. Box2D queries its tree with every new or moved
// proxy and lists each overlap, static against static included; a level of a hundred
// thousand static items made tens of millions of pairs only to throw them away. Here a static
// or kinematic proxy is paired only with the proxies of dynamic bodies it overlaps, which are
// found from the (few) dynamic side, and the pairs go to Box2D in the order its own pass
// would have sent them, so the contacts made, and so the simulation, are the same.
// Private to the physics module.

class b2World;

namespace engine {

/// Makes the contacts the next b2World::Step would make for the proxies it is due to pair,
/// and leaves it nothing to pair. Does nothing when the step would not pair, or when fewer
/// than `fewest` static or kinematic proxies wait: Box2D pairs a few just as cheaply.
void PairNewProxies(b2World& world, int fewest = 32);

}  // namespace engine
