// Feeds arbitrary bytes to the content loader the way the game meets them: as a scene file on
// disk read through ReadJsonFile, and as the template "T" that such a scene may instantiate
// (also nested, so templates that refer to themselves or fan out are reached). Besides not
// crashing, a load must either succeed or log an error that names the file.

#include "engine/core/json_reader.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

struct Folder {
    std::string root;
    std::string scene;
    std::string templ;
    Folder() {
        char pattern[] = "/tmp/cs_content_fuzz_XXXXXX";
        Check(::mkdtemp(pattern) != nullptr);
        root = pattern;
        std::filesystem::create_directories(root + "/resources");
        scene = root + "/scene.json";
        templ = root + "/resources/T.json";
    }
};

void Write(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Check(static_cast<bool>(out));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Folder folder;
    static bool errors = false;
    static const int sink = [] {
        engine::Log::SetStderr(false);
        return engine::Log::AddSink([](engine::LogLevel level, std::string_view) {
            if (level == engine::LogLevel::Error) errors = true;
        });
    }();
    (void)sink;
    Write(folder.scene, data, size);
    Write(folder.templ, data, size);

    nlohmann::json j;
    std::string error;
    const bool read = engine::Content::ReadJsonFile(folder.scene, j, error);
    Check(read || error.rfind(folder.scene + ": ", 0) == 0);

    // A world per input, so no template stays cached from an earlier one.
    errors = false;
    engine::WorldConfig config;
    config.assetsDir = folder.root;
    engine::World world(config);
    const bool opened = world.OpenSceneFile(folder.scene);
    Check(opened || errors);
    if (opened) world.Frame(1.0f / 60.0f);
    return 0;
}
