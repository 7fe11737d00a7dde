#pragma once
// Reads a model reference from content and loads it at once, so a missing or broken model
// (or a missing node) is a load error with file, object and field, like any other.

#include "engine/core/reflect.h"
#include "engine/render/model_library.h"

namespace engine {

template <>
struct Codec<ModelRef> {
    static void Read(const nlohmann::json& j, ModelRef& v, LoadContext& ctx);
    static void Write(const ModelRef& v, nlohmann::json& out);
};

}  // namespace engine
