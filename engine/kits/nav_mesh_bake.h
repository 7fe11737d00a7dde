#pragma once
// Baked navigation meshes: a mesh built ahead of time and kept in the content folder under a
// name made from its build input, so a level whose water has not changed loads its mesh
// instead of building it. A level added or changed without baking still works: its mesh is
// built when it starts, as before (scripts/bake_nav.sh stores the new ones).

#include "engine/kits/nav_mesh.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// A hash of every bit of `in`: equal inputs give equal keys, a changed point another key.
uint64_t NavMeshKey(const NavMeshBuildInput& in);
/// Where the baked mesh of `in` lives below a content folder: "navmesh/<16 hex digits>.nav".
std::string BakedNavMeshName(const NavMeshBuildInput& in);
/// The folder below a content folder that holds baked meshes.
inline constexpr const char* kBakedNavMeshDir = "navmesh";

/// The bytes of a baked mesh file; false (with the reason in `error`) when it is missing,
/// not a regular file or larger than a baked mesh can be (64 MiB).
bool ReadBakedNavMesh(const std::string& path, std::vector<unsigned char>& bytes,
                      std::string& error);
/// Writes `bytes` to `path` through a temporary file, so a reader never sees half a mesh.
bool WriteBakedNavMesh(const std::string& path, const std::vector<unsigned char>& bytes,
                       std::string& error);

/// What LoadOrBuildNavMesh did.
enum class NavMeshOrigin { Baked, Built, Failed };

/// The mesh of `in`: loaded from `assetsDir`'s baked file when there is one that loads,
/// built otherwise. Content without a baked-mesh folder is not searched. `note` says why a
/// baked file was not used (empty when none was looked for or it loaded); `error` why the
/// build failed.
NavMeshOrigin LoadOrBuildNavMesh(const std::string& assetsDir, const NavMeshBuildInput& in,
                                 NavMesh& mesh, std::string& note, std::string& error);

}  // namespace engine
