#pragma once
// Reads a model reference from content and loads it at once, so a missing or broken model
// (or a missing node) is a load error with file, object and field, like any other.

#include "engine/core/reflect.h"
#include "engine/render/model_library.h"

namespace engine {

template <>
struct Codec<ModelRef> {
    static void Read(const nlohmann::json& j, ModelRef& v, LoadContext& ctx) {
        if (!j.is_string()) return ctx.Error("expected a model name (\"file\" or \"file/Node\")");
        v.name = j.get<std::string>();
        if (v.name.empty()) return;
        std::string error;
        if (!ModelLibrary::Mesh(v.name, &error)) ctx.Error("model \"" + v.name + "\": " + error);
    }
    static nlohmann::json Write(const ModelRef& v) { return v.name; }
};

}  // namespace engine
