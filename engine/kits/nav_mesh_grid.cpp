// The grid backend of the navigation mesh, for builds without Recast/Detour (the browser
// build: Debian's Recast source package cannot be fetched there). Not supported: polygons;
// polygonCount() counts water cells instead.
#include "engine/kits/nav_grid.h"
#include "engine/kits/nav_mesh.h"

namespace engine {

struct NavMesh::Impl {
    NavGrid grid;
};

NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

bool NavMesh::Build(const NavMeshBuildInput& in, std::string& error) {
    impl_.reset();
    auto impl = std::make_unique<Impl>();
    if (!impl->grid.Build(in, error)) return false;
    impl_ = std::move(impl);
    return true;
}

// The grid builds quickly enough to need no baked form.
bool NavMesh::SupportsBaked() { return false; }
std::vector<unsigned char> NavMesh::Save() const { return {}; }
bool NavMesh::Load(const std::vector<unsigned char>&, std::string& error) {
    impl_.reset();
    error = "the grid navigation backend keeps no baked meshes";
    return false;
}

bool NavMesh::valid() const { return impl_ && impl_->grid.valid(); }
int NavMesh::polygonCount() const { return impl_ ? impl_->grid.cellCount() : 0; }

bool NavMesh::FindPath(Vec3 from, Vec3 to, NavPath& out, float snap) const {
    out = {};
    return valid() && impl_->grid.FindPath(from, to, out, snap);
}

bool NavMesh::ClosestPoint(Vec3 p, Vec3& out, float snap) const {
    return valid() && impl_->grid.ClosestPoint(p, out, snap);
}

}  // namespace engine
