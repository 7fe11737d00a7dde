#pragma once
// Shows one child of its object, chosen uniformly, at start: the visual variant of a piece
// of trash. The children are authored hidden. Also marks a group of log variants.

#include "engine/core/behaviour.h"

namespace game {

class RandomTrash : public engine::Behaviour {
public:
    void Start();
};

}  // namespace game
