/*
 * Builds a navigation mesh for the canal of each level template and keeps the folder of baked
 * meshes in step with the templates. A mesh's file name comes from its build input, so levels with
 * equal input share one file. Names in use collect in a set during the pass, and baked files
 * outside that set are deleted at the end. The command wrapper prints the collected messages and
 * turns the result into an exit code.
 */
#include "app/nav_bake.h"

#include "engine/core/content.h"
#include "engine/core/load_context.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/kits/nav_mesh_bake.h"
#include "game/level/canal.h"

#include <filesystem>
#include <iostream>
#include <set>
#include <system_error>

namespace app {
namespace {

namespace fs = std::filesystem;

// Looks at the object itself before its children, depth first, so with several canals the first in
// tree order is taken.
game::Canal* FindCanal(engine::Object& o) {
    if (auto* c = o.GetComponent<game::Canal>()) return c;
    for (auto& child : o.children())
        if (auto* c = FindCanal(*child)) return c;
    return nullptr;
}

/// The resource names of every level template file, in name order.
std::set<std::string> LevelNames(const fs::path& levelsDir) {
    std::set<std::string> names;
    // With the error code, a folder that cannot be opened yields an empty set instead of an
    // exception.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(levelsDir, ec)) {
        const std::string file = e.path().filename().string();
        // "Level 3.json" becomes "Levels/Level 3". The set sorts by characters, so level 10 comes
        // before level 2.
        if (file.rfind("Level ", 0) == 0 && e.path().extension() == ".json")
            names.insert("Levels/" + e.path().stem().string());
    }
    return names;
}

/// Writes the mesh of `in` unless the same bytes are there; adds its name to `used`.
bool BakeOne(const std::string& assetsDir, const std::string& level,
             const engine::NavMeshBuildInput& in, std::set<std::string>& used,
             std::vector<std::string>& lines) {
    const std::string name = engine::BakedNavMeshName(in);
    const std::string path = (fs::path(assetsDir) / name).string();
    // Noted before the build is tried, so a level whose build fails still keeps an existing file
    // of that name from the clean-up.
    used.insert(fs::path(name).filename().string());
    engine::NavMesh mesh;
    std::string error;
    if (!mesh.Build(in, error)) {
        lines.push_back(level + ": navigation does not build: " + error);
        return false;
    }
    const std::vector<unsigned char> bytes = mesh.Save();
    std::vector<unsigned char> old;
    std::string why;
    // Identical bytes leave the file untouched and add no message. A failed read is no error here,
    // since the file may not exist yet; it just leads to a write.
    if (engine::ReadBakedNavMesh(path, old, why) && old == bytes) return true;
    if (!engine::WriteBakedNavMesh(path, bytes, error)) {
        lines.push_back(error);
        return false;
    }
    lines.push_back(level + ": wrote " + name);
    return true;
}

}  // namespace

bool BakeNavMeshes(const std::string& assetsDir, std::vector<std::string>& lines) {
    // Leaving here also skips the clean-up, so existing meshes stay when the backend cannot bake
    // replacements.
    if (!engine::NavMesh::SupportsBaked()) {
        lines.push_back("this build's navigation backend keeps no baked meshes");
        return false;
    }
    engine::World world({assetsDir, 1});
    std::set<std::string> used;
    bool ok = true;
    for (const std::string& level : LevelNames(fs::path(assetsDir) / "resources" / "Levels")) {
        const engine::Template* t = world.resources().LoadTemplate(level);
        if (!t) {
            lines.push_back(level + ": cannot be loaded");
            ok = false;
            continue;
        }
        engine::LoadContext ctx(t->file());
        std::unique_ptr<engine::Object> root = engine::Content::BuildTemplate(*t, ctx);
        game::Canal* canal = root ? FindCanal(*root) : nullptr;
        if (!canal || canal->water.empty()) {
            // Reported, but not counted as a failure: `ok` keeps its value.
            lines.push_back(level + ": no Canal with water; nothing to bake");
            continue;
        }
        // BakeOne stands left of && so that it runs even after an earlier failure. The other way
        // round, the remaining levels would be skipped, their names would be missing from `used`,
        // and the loop below would delete their meshes.
        ok = BakeOne(assetsDir, level, canal->SurfaceInput(), used, lines) && ok;
    }
    // A mesh no template names is one whose canal changed since; it would never load again.
    std::error_code ec;
    const fs::path dir = fs::path(assetsDir) / engine::kBakedNavMeshDir;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const std::string file = e.path().filename().string();
        if (e.path().extension() != ".nav" || used.count(file)) continue;
        fs::remove(e.path(), ec);
        lines.push_back("removed " + std::string(engine::kBakedNavMeshDir) + "/" + file);
    }
    return ok;
}

int RunNavBake(int argc, char** argv, std::ostream& out, std::ostream& err) {
    const char* usage = "usage: canalsweep content bake [--assets DIR]\n";
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string assets = CS_ASSETS_DIR;
    // Starts at 1 because args[0] is the word "bake". An --assets with no folder after it falls
    // through to the unexpected-argument error. Exit code 2 means a bad command line or folder,
    // and 1 a bake that failed.
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--assets" && i + 1 < args.size()) {
            assets = args[++i];
        } else {
            err << "canalsweep content bake: unexpected \"" << args[i] << "\"\n" << usage;
            return 2;
        }
    }
    if (!fs::is_directory(assets)) {
        err << "canalsweep content bake: no folder \"" << assets << "\"\n";
        return 2;
    }
    std::vector<std::string> lines;
    const bool ok = BakeNavMeshes(assets, lines);
    for (const std::string& l : lines) out << l << "\n";
    out << "content bake: " << (ok ? "done" : "failed") << "\n";
    return ok ? 0 : 1;
}

}  // namespace app
