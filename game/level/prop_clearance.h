#pragma once
// Ground the canal's props keep off: a box (x, z) centred on its object, such as the road the
// trucks drive along or the dock's quay.
//
//   {"type": "PropClearance", "size": [14, 400]}

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace game {

class PropClearance : public engine::Behaviour {
public:
    PropClearance();
    ~PropClearance() override;
    /// Width (x) and depth (z) in metres, unturned. Default 10 x 10.
    engine::Vec2 size{10, 10};
};

}  // namespace game
