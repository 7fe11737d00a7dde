#pragma once
// The "content bake" tool: builds the navigation mesh of every level template and keeps it in
// the content folder (engine/kits/nav_mesh_bake.h), so a level starts without building it.

#include <iosfwd>
#include <string>
#include <vector>

namespace app {

/// Bakes the mesh of every "Levels/Level N" template under `assetsDir` into its navmesh/
/// folder and removes baked meshes that no template uses. One line per file written or
/// removed and per level that has no mesh goes to `lines`; false when a level's mesh does
/// not build or a file cannot be written.
bool BakeNavMeshes(const std::string& assetsDir, std::vector<std::string>& lines);

/// Runs "content bake [--assets DIR]"; argv[0] is "content". 0 on success, 1 on failure, 2
/// for bad usage.
int RunNavBake(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace app
