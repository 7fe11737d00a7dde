/*
 * Copies the placement of a model's node onto the component's object in Awake: the reference is
 * split at its first slash, and the node's matrix is decomposed into position, rotation and scale.
 */
#include "engine/render/model_attach_point.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/model_ref_codec.h"

#include <glm/gtx/matrix_decompose.hpp>

namespace engine {

CS_TYPE(ModelAttachPoint) {
    CS_FIELD(node);
}

void ModelAttachPoint::Awake() {
    const std::size_t slash = node.name.find('/');
    if (slash == std::string::npos) return;
    glm::mat4 m;
    std::string error;
    if (!ModelLibrary::NodeMatrix(node.name.substr(0, slash), node.name.substr(slash + 1), m,
                                  &error))
        return Log::Warning("ModelAttachPoint: " + error);
    glm::vec3 scale, translation, skew;
    glm::vec4 perspective;
    glm::quat rotation;
    // Skew and perspective are dropped; a matrix that cannot be decomposed leaves the object
    // unmoved.
    if (!glm::decompose(m, scale, rotation, translation, skew, perspective)) return;
    transform().SetLocalPosition(translation);
    transform().SetLocalRotation(rotation);
    transform().SetLocalScale(scale);
}

}  // namespace engine
