// glTF binaries read into models: what a good file gives (axes, colours, shape keys, node
// names) and the load errors broken files give, plus the shipped models and model names.
#include "engine/render/model.h"

#include "engine/render/model_library.h"

#include "support/test_world.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A .glb container around a JSON chunk and a binary chunk, both padded to 4 bytes.
Bytes Glb(const nlohmann::json& j, Bytes bin) {
    std::string text = j.dump();
    while (text.size() % 4) text += ' ';
    while (bin.size() % 4) bin.push_back(0);
    Bytes out;
    out.insert(out.end(), {'g', 'l', 'T', 'F'});
    Put32(out, 2);
    Put32(out, static_cast<std::uint32_t>(12 + 8 + text.size() + 8 + bin.size()));
    Put32(out, static_cast<std::uint32_t>(text.size()));
    out.insert(out.end(), {'J', 'S', 'O', 'N'});
    out.insert(out.end(), text.begin(), text.end());
    Put32(out, static_cast<std::uint32_t>(bin.size()));
    out.insert(out.end(), {'B', 'I', 'N', 0});
    out.insert(out.end(), bin.begin(), bin.end());
    return out;
}

template <class T>
void Append(Bytes& b, const std::vector<T>& v) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(v.data());
    b.insert(b.end(), p, p + v.size() * sizeof(T));
}

// One triangle in a node "Tri" under a root "Thing", red vertex colour on its first corner,
// a grey base colour, and one shape key "Fill" that lifts the third corner by 2.
struct Triangle {
    nlohmann::json json;
    Bytes bin;
    Triangle() {
        const std::vector<float> pos = {0, 0, 0, 1, 0, 0, 0, 0, 1};
        const std::vector<float> col = {1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        const std::vector<float> fill = {0, 0, 0, 0, 0, 0, 0, 2, 0};
        const std::vector<std::uint16_t> idx = {0, 2, 1, 0};  // faces +y; the last pads to 4 bytes
        Append(bin, pos);   // 0..36
        Append(bin, col);   // 36..84
        Append(bin, fill);  // 84..120
        Append(bin, idx);   // 120..128
        json = {
            {"asset", {{"version", "2.0"}}},
            {"scene", 0},
            {"scenes", {{{"nodes", {1}}}}},
            {"nodes", {{{"name", "Tri"}, {"mesh", 0}, {"translation", {3, 0, 0}}},
                       {{"name", "Thing"}, {"children", {0}}}}},
            {"meshes", {{{"name", "Tri"},
                         {"extras", {{"targetNames", {"Fill"}}}},
                         {"primitives", {{{"attributes", {{"POSITION", 0}, {"COLOR_0", 1}}},
                                          {"indices", 3},
                                          {"material", 0},
                                          {"targets", {{{"POSITION", 2}}}}}}}}}},
            {"materials", {{{"pbrMetallicRoughness", {{"baseColorFactor", {0.5, 0.5, 0.5, 1}}}}}}},
            {"buffers", {{{"byteLength", 128}}}},
            {"bufferViews", {{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", 36}},
                             {{"buffer", 0}, {"byteOffset", 36}, {"byteLength", 48}},
                             {{"buffer", 0}, {"byteOffset", 84}, {"byteLength", 36}},
                             {{"buffer", 0}, {"byteOffset", 120}, {"byteLength", 6}}}},
            {"accessors",
             {{{"bufferView", 0}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"},
               {"min", {0, 0, 0}}, {"max", {1, 0, 1}}},
              {{"bufferView", 1}, {"componentType", 5126}, {"count", 3}, {"type", "VEC4"}},
              {{"bufferView", 2}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"},
               {"min", {0, 0, 0}}, {"max", {0, 2, 0}}},
              {{"bufferView", 3}, {"componentType", 5123}, {"count", 3}, {"type", "SCALAR"}}}},
        };
    }
    Bytes Build() const { return Glb(json, bin); }
};

TEST(ModelTest, ReadsNodesMirroredPositionsColoursAndShapeKeys) {
    engine::Model m;
    std::string error;
    ASSERT_TRUE(engine::ReadGlb(Triangle().Build(), m, error)) << error;
    ASSERT_EQ(m.nodes.size(), 2u);
    EXPECT_EQ(m.nodes[0].name, "Thing");
    const int tri = m.FindNode("Tri");
    ASSERT_GE(tri, 0);
    EXPECT_EQ(m.nodes[static_cast<size_t>(tri)].parent, 0);

    const engine::MeshData whole = m.Flatten();
    ASSERT_EQ(whole.positions.size(), 3u);
    // glTF's +x is the world's -x, so the node's offset and the corner both turn round.
    EXPECT_FLOAT_EQ(whole.positions[1].x, -4);
    EXPECT_FLOAT_EQ(whole.positions[0].x, -3);
    // Corners keep the file's order: seen through the world's camera (which flips z) the
    // mirrored triangle still shows its front from above.
    EXPECT_EQ(whole.indices, (std::vector<std::uint32_t>{0, 2, 1}));
    // Vertex colour times base colour, written as sRGB like content colours.
    ASSERT_EQ(whole.colors.size(), 3u);
    EXPECT_NEAR(whole.colors[0].r, 0.735f, 0.01f);
    EXPECT_NEAR(whole.colors[0].g, 0.0f, 0.01f);
    EXPECT_NEAR(whole.colors[1].g, 0.735f, 0.01f);
    ASSERT_EQ(whole.morphTargets.size(), 1u);
    EXPECT_EQ(whole.morphTargets[0].name, "Fill");
    EXPECT_FLOAT_EQ(whole.morphTargets[0].positionDeltas[2].y, 2);
    // A node on its own sits in its own space.
    EXPECT_FLOAT_EQ(m.Flatten(tri).positions[0].x, 0);
}

TEST(ModelTest, BrokenFilesAreErrorsSayingWhatIsWrong) {
    struct Case {
        const char* name;
        std::function<Bytes()> make;
        const char* says;
    };
    const auto edited = [](std::function<void(Triangle&)> edit) {
        return [edit] {
            Triangle t;
            edit(t);
            return t.Build();
        };
    };
    const std::vector<Case> cases = {
        {"empty", [] { return Bytes{}; }, "magic"},
        {"wrong magic",
         [] {
             Bytes b = Triangle().Build();
             b[0] = 'x';
             return b;
         },
         "magic"},
        {"truncated",
         [] {
             Bytes b = Triangle().Build();
             b.resize(b.size() / 2);
             return b;
         },
         ""},
        {"index out of range", edited([](Triangle& t) { t.bin[124] = 7; }), "vertex count"},
        {"accessor out of range",
         edited([](Triangle& t) { t.json["meshes"][0]["primitives"][0]["indices"] = 9; }),
         "out of"},
        {"view past its buffer",
         edited([](Triangle& t) { t.json["bufferViews"][1]["byteLength"] = 4000; }), ""},
        {"accessor past its view",
         edited([](Triangle& t) { t.json["accessors"][1]["count"] = 30; }), ""},
        {"node child out of range",
         edited([](Triangle& t) { t.json["nodes"][1]["children"] = {5}; }), ""},
        {"points, not triangles",
         edited([](Triangle& t) { t.json["meshes"][0]["primitives"][0]["mode"] = 0; }),
         "triangle"},
        {"not a number",
         edited([](Triangle& t) {
             const float nan = std::nanf("");
             std::memcpy(&t.bin[4], &nan, 4);
         }),
         "finite"},
    };
    for (const Case& c : cases) {
        engine::Model m;
        std::string error;
        EXPECT_FALSE(engine::ReadGlb(c.make(), m, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
}

// Model names from content: a file and a node; anything that could leave the folder, a
// missing file or a missing node is an error naming the file.
TEST(ModelTest, ContentReferencesLoadOrNameWhatIsMissing) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "resources");
    std::filesystem::create_directories(dir.path() / "models");
    {
        const Bytes b = Triangle().Build();
        std::ofstream(dir.path() / "models" / "tri.glb", std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
        std::ofstream(dir.path() / "models" / "bad.glb") << "not a model";
    }
    testing_support::TestWorld w(dir.str());
    const auto load = [&](const std::string& model) {
        w.ClearLog();
        return w.Load(R"({"objects": [{"name": "M", "components": [{"type": "MeshRenderer",
            "model": ")" + model + R"("}]}]})");
    };
    EXPECT_TRUE(load("tri"));
    EXPECT_TRUE(load("tri/Tri"));
    const std::vector<std::pair<const char*, const char*>> bad = {
        {"nope", "nope.glb: no such file"},
        {"tri/Nope", "no node \"Nope\""},
        {"bad", "bad.glb: is not a glTF binary"},
        {"../models/tri", "not a model file name"},
        {"/etc/passwd", "not a model file name"},
    };
    for (const auto& [name, says] : bad) {
        EXPECT_FALSE(load(name)) << name;
        EXPECT_TRUE(w.LogContains(says)) << name << ": " << (w.log().empty() ? "" : w.log()[0]);
    }
}

// Every model the art scripts made reads, with named models at the top of each file.
TEST(ModelTest, EveryShippedModelReads) {
    const std::filesystem::path dir = std::filesystem::path(CS_ASSETS_DIR) / "models";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".glb") continue;
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        engine::Model m;
        std::string error;
        ASSERT_TRUE(engine::ReadGlb(bytes, m, error)) << entry.path() << ": " << error;
        ASSERT_FALSE(m.nodes.empty()) << entry.path();
        EXPECT_FALSE(m.nodes[0].name.empty()) << entry.path();
        EXPECT_FALSE(m.meshes.empty()) << entry.path();
    }
    EXPECT_GT(files, 0);
}

}  // namespace
