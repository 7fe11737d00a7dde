#pragma once
// Places its object where a named node of a model sits, so content hangs tools, cargo and
// arc targets on the points the art scripts mark (an empty "Net Point" in the ship model).
// The object should be a child of the object that draws the model; its local placement is
// taken from the node at creation, so the model's own scale must match the parent's.
//
//   {"name": "Net", "components": [{"type": "ModelAttachPoint", "node": "ships/Net Point"}]}

#include "engine/core/behaviour.h"
#include "engine/render/model_library.h"

namespace engine {

class ModelAttachPoint : public Behaviour {
public:
    /// "file/Node": the model file and the node whose place this object takes.
    ModelRef node;

    /// Moves the object to the node (local position, rotation and scale).
    void Awake();
};

}  // namespace engine
