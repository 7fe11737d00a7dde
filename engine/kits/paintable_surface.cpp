/*
 * Keeps a grid of paint texels over the mesh's local x/z bounds and counts how much of the mesh is
 * painted. Build sizes the grid and marks in coverage_ which texels the triangles cover; the
 * painting, clearing and restoring methods then write the mask and keep painted_ in step. The mask
 * is shared with the MeshRenderer, and its version goes up after a change to the texels. Awake has
 * to build the mask first: until then painting and queries return early with nothing.
 */
#include "engine/kits/paintable_surface.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/render/component_list.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/runtime_mesh.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {
namespace {

constexpr int kMaxMaskSize = 1024;
constexpr uint8_t kPainted = 255;

// Brings a mask size into 1..kMaxMaskSize and logs when it had to: 5000 becomes 1024, and 0
// becomes 1. The field itself keeps its value.
int CheckedSize(const Behaviour& b, const char* field, int value) {
    if (value >= 1 && value <= kMaxMaskSize) return value;
    const int fixed = std::clamp(value, 1, kMaxMaskSize);
    Log::Warning("PaintableSurface on \"" + b.gameObject().Path() + "\": " + field + " " +
                 std::to_string(value) + " is outside 1.." + std::to_string(kMaxMaskSize) +
                 "; using " + std::to_string(fixed));
    return fixed;
}

// Texels whose centres lie in lo..hi along one axis: centre i sits at origin + (i + 0.5) step.
// False when none do (or the numbers are not finite).
bool TexelRange(float lo, float hi, float origin, float step, int count, int& first, int& last) {
    if (!std::isfinite(lo) || !std::isfinite(hi) || !(step > 0)) return false;
    // With origin 0, step 1 and 4 texels, the span 0.6..2.5 gives a = ceil(0.1) = 1 and b =
    // floor(2.0) = 2: the texels with centres 1.5 and 2.5.
    const float a = std::ceil((lo - origin) / step - 0.5f);
    const float b = std::floor((hi - origin) / step - 0.5f);
    const float top = static_cast<float>(count - 1);
    // Checked as floats before the casts, because a value too large for int must not be converted.
    // The negated comparisons also reject NaN.
    if (!(b >= 0) || !(a <= top) || a > b) return false;
    first = static_cast<int>(std::max(a, 0.0f));
    last = static_cast<int>(std::min(b, top));
    return first <= last;
}

// Twice the signed area of triangle a, b, p: the sign tells on which side of the line a-b the
// point lies, and 0 means on it.
float Edge(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

}  // namespace

CS_TYPE(PaintableSurface) {
    CS_FIELD(maskWidth);
    CS_FIELD(maskHeight);
}

PaintableSurface::PaintableSurface() { ComponentList<PaintableSurface>::Add(this); }

PaintableSurface::~PaintableSurface() = default;

void PaintableSurface::Awake() {
    if (Build()) {
        if (auto* r = GetComponent<MeshRenderer>()) r->surfaceMask = mask_;
    }
}

void PaintableSurface::OnDestroy() {
    auto* r = GetComponent<MeshRenderer>();
    // Only this component's own mask is removed; one that was assigned to the renderer since then
    // stays.
    if (r && r->surfaceMask == mask_) r->surfaceMask.reset();
}

bool PaintableSurface::Build() {
    const std::string where = "PaintableSurface on \"" + gameObject().Path() + "\"";
    auto* renderer = GetComponent<MeshRenderer>();
    const MeshData* mesh = renderer ? renderer->meshData() : nullptr;
    if (!mesh || mesh->indices.size() < 3) {
        Log::Warning(where + ": no MeshRenderer with a mesh on the object; nothing to paint");
        return false;
    }
    const int w = CheckedSize(*this, "maskWidth", maskWidth);
    const int h = CheckedSize(*this, "maskHeight", maskHeight);
    localMin_ = localMax_ = mesh->positions.front();
    for (const Vec3& p : mesh->positions) {
        localMin_ = glm::min(localMin_, p);
        localMax_ = glm::max(localMax_, p);
    }
    auto mask = std::make_shared<SurfaceMask>();
    mask->width = w;
    mask->height = h;
    mask->texels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    mask->uvMin = {localMin_.x, localMin_.z};
    mask->uvMax = {localMax_.x, localMax_.z};
    mask_ = std::move(mask);
    // The coverage has the same row-by-row layout as the texels, so one index serves both arrays.
    coverage_.assign(mask_->texels.size(), 0);
    covered_ = painted_ = 0;
    const float dx = (localMax_.x - localMin_.x) / static_cast<float>(w);
    const float dz = (localMax_.z - localMin_.z) / static_cast<float>(h);
    if (!(dx > 0) || !(dz > 0)) {
        Log::Warning(where + ": the mesh is flat in x or z; nothing to paint");
        // Still a success: Awake hands over the blank mask, and with covered_ at 0 PaintEllipsoid
        // does nothing and the ratio is 0.
        return true;
    }
    // Texels whose centres lie in a triangle seen from above; either winding counts.
    const auto& pos = mesh->positions;
    for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
        const Vec2 a{pos[mesh->indices[t]].x, pos[mesh->indices[t]].z};
        const Vec2 b{pos[mesh->indices[t + 1]].x, pos[mesh->indices[t + 1]].z};
        const Vec2 c{pos[mesh->indices[t + 2]].x, pos[mesh->indices[t + 2]].z};
        const float area = Edge(a, b, c);
        // Triangles that collapse to a line from above, such as vertical walls, have no usable
        // winding and cover no area.
        if (std::abs(area) < 1e-9f) continue;
        int i0, i1, j0, j1;
        if (!TexelRange(std::min({a.x, b.x, c.x}), std::max({a.x, b.x, c.x}), localMin_.x, dx, w,
                        i0, i1) ||
            !TexelRange(std::min({a.y, b.y, c.y}), std::max({a.y, b.y, c.y}), localMin_.z, dz, h,
                        j0, j1))
            continue;
        // Flips the edge tests for clockwise triangles, so that inside is never negative for
        // either winding.
        const float sign = area > 0 ? 1.0f : -1.0f;
        for (int j = j0; j <= j1; ++j) {
            for (int i = i0; i <= i1; ++i) {
                const Vec2 p{localMin_.x + (static_cast<float>(i) + 0.5f) * dx,
                             localMin_.z + (static_cast<float>(j) + 0.5f) * dz};
                // A centre exactly on an edge counts as inside, which leaves no gap between
                // neighbouring triangles.
                if (sign * Edge(a, b, p) < 0 || sign * Edge(b, c, p) < 0 ||
                    sign * Edge(c, a, p) < 0)
                    continue;
                uint8_t& cell = coverage_[static_cast<size_t>(j) * static_cast<size_t>(w) +
                                          static_cast<size_t>(i)];
                // Overlapping triangles and shared edges can reach a texel more than once, but it
                // is counted only the first time.
                if (!cell) ++covered_;
                cell = 1;
            }
        }
    }
    return true;
}

int PaintableSurface::PaintEllipsoid(const Mat4& worldToUnit, Vec3 boundsMin, Vec3 boundsMax) {
    if (!mask_ || covered_ == 0) return 0;
    const int w = mask_->width, h = mask_->height;
    const float dx = (localMax_.x - localMin_.x) / static_cast<float>(w);
    const float dz = (localMax_.z - localMin_.z) / static_cast<float>(h);
    const Mat4 toWorld = transform().localToWorldMatrix();
    const Mat4 toLocal = glm::inverse(toWorld);
    // The brush's box in the surface's local x/z picks the texels to test.
    Vec3 lo(INFINITY), hi(-INFINITY);
    // All eight corners are needed because the surface may be turned or scaled against the world
    // axes. The resulting box may be too large; the unit ball test below decides.
    for (int k = 0; k < 8; ++k) {
        const Vec3 corner{(k & 1) ? boundsMax.x : boundsMin.x, (k & 2) ? boundsMax.y : boundsMin.y,
                          (k & 4) ? boundsMax.z : boundsMin.z};
        const Vec3 p = Vec3(toLocal * Vec4(corner, 1));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    int i0, i1, j0, j1;
    if (!TexelRange(lo.x, hi.x, localMin_.x, dx, w, i0, i1) ||
        !TexelRange(lo.z, hi.z, localMin_.z, dz, h, j0, j1))
        return 0;
    // The texel's point in the brush's unit space is affine in (i, j): step it, no matrices
    // per texel.
    const Mat4 toUnit = worldToUnit * toWorld;
    // Every texel is tested at the top of the mesh's bounds, not at the mesh's own height there,
    // so a brush has to reach that plane to paint.
    const Vec3 origin{localMin_.x + 0.5f * dx, localMax_.y, localMin_.z + 0.5f * dz};
    const Vec3 base = Vec3(toUnit * Vec4(origin, 1));
    // Columns 0 and 2 of the matrix are the images of one local unit along x and z; scaled by the
    // texel size they become the step to the next column and row.
    const Vec3 du = Vec3(toUnit[0]) * dx;
    const Vec3 dv = Vec3(toUnit[2]) * dz;
    int newly = 0;
    bool changed = false;
    for (int j = j0; j <= j1; ++j) {
        // Each row starts afresh from base, so rounding from the repeated additions does not build
        // up across rows.
        Vec3 p = base + dv * static_cast<float>(j) + du * static_cast<float>(i0);
        const size_t row = static_cast<size_t>(j) * static_cast<size_t>(w);
        for (int i = i0; i <= i1; ++i, p += du) {
            if (glm::dot(p, p) > 1.0f) continue;
            const size_t at = row + static_cast<size_t>(i);
            uint8_t& texel = mask_->texels[at];
            if (texel == kPainted) continue;
            texel = kPainted;
            changed = true;
            // Texels outside the mesh are painted too but not counted, which keeps painted_ within
            // covered_.
            if (coverage_[at]) ++newly;
        }
    }
    // One step per call however many texels changed, and none when the brush only passed over
    // painted ones.
    if (changed) ++mask_->version;
    painted_ += newly;
    return newly;
}

// Only the paint goes; coverage_ and covered_ describe the mesh and stay valid.
void PaintableSurface::ClearPaint() {
    if (!mask_) return;
    std::fill(mask_->texels.begin(), mask_->texels.end(), 0);
    ++mask_->version;
    painted_ = 0;
}

std::vector<int32_t> PaintableSurface::PaintRuns() const {
    std::vector<int32_t> runs;
    if (!mask_) return runs;
    bool painted = false;
    int32_t run = 0;
    for (const uint8_t texel : mask_->texels) {
        // Runs alternate and the first is a shown one, so a mask whose first texel is painted
        // starts with 0: painted, painted, shown gives 0, 2, 1.
        if ((texel == kPainted) != painted) {
            runs.push_back(run);
            painted = !painted;
            run = 0;
        }
        ++run;  // a mask holds at most 1024 x 1024 texels
    }
    runs.push_back(run);
    return runs;
}

bool PaintableSurface::RestorePaint(const std::vector<int32_t>& runs) {
    if (!mask_) return false;
    const size_t size = mask_->texels.size();
    size_t total = 0;
    for (const int32_t run : runs) {
        // All runs are checked before anything is written, so a refusal leaves the paint alone. As
        // total never exceeds size, the subtraction cannot wrap.
        if (run < 0 || static_cast<size_t>(run) > size - total) return false;
        total += static_cast<size_t>(run);
    }
    if (total != size) return false;
    size_t at = 0;
    bool painted = false;
    painted_ = 0;
    for (const int32_t run : runs) {
        for (int32_t k = 0; k < run; ++k, ++at) {
            mask_->texels[at] = painted ? kPainted : 0;
            // The runs include texels outside the mesh, so the covered ones have to be counted
            // again here.
            if (painted && coverage_[at]) ++painted_;
        }
        painted = !painted;
    }
    ++mask_->version;
    return true;
}

float PaintableSurface::paintedRatio() const {
    if (covered_ <= 0) return 0;
    return static_cast<float>(static_cast<double>(painted_) / static_cast<double>(covered_));
}

bool PaintableSurface::IsCovered(int u, int v) const {
    if (!mask_ || u < 0 || v < 0 || u >= mask_->width || v >= mask_->height) return false;
    return coverage_[static_cast<size_t>(v) * static_cast<size_t>(mask_->width) +
                     static_cast<size_t>(u)] != 0;
}

bool PaintableSurface::NearestUnpainted(Vec3 world, Vec3& out) const {
    if (!mask_ || covered_ == 0 || painted_ >= covered_) return false;
    const int w = mask_->width, h = mask_->height;
    const float dx = (localMax_.x - localMin_.x) / static_cast<float>(w);
    const float dz = (localMax_.z - localMin_.z) / static_cast<float>(h);
    const Mat4 toWorld = transform().localToWorldMatrix();
    const Vec3 local = Vec3(glm::inverse(toWorld) * Vec4(world, 1));
    float best = INFINITY;
    Vec3 found{0, 0, 0};
    for (int v = 0; v < h; ++v) {
        for (int u = 0; u < w; ++u) {
            const size_t at = static_cast<size_t>(v) * static_cast<size_t>(w) + static_cast<size_t>(u);
            if (!coverage_[at] || mask_->texels[at] >= SurfaceMask::kHidden) continue;
            const Vec3 p{localMin_.x + (static_cast<float>(u) + 0.5f) * dx, localMax_.y,
                         localMin_.z + (static_cast<float>(v) + 0.5f) * dz};
            // The w of 0 leaves out the translation but applies rotation and scale, so distances
            // compare in world units. Height is ignored.
            const Vec3 d = Vec3(toWorld * Vec4(p - local, 0));
            const float dist = d.x * d.x + d.z * d.z;
            if (dist < best) {
                best = dist;
                found = p;
            }
        }
    }
    // Still infinite when no texel qualified, or when the distances were NaN, which never compare
    // as less.
    if (!std::isfinite(best)) return false;
    out = Vec3(toWorld * Vec4(found, 1));
    return true;
}

// Boxes the eight transformed corners, since rotation can make any of them the extreme. Before
// Build has set the local bounds, the box shrinks to the object's position.
void PaintableSurface::WorldBounds(Vec3& min, Vec3& max) const {
    const Mat4 m = transform().localToWorldMatrix();
    min = Vec3(INFINITY);
    max = Vec3(-INFINITY);
    for (int k = 0; k < 8; ++k) {
        const Vec3 corner{(k & 1) ? localMax_.x : localMin_.x, (k & 2) ? localMax_.y : localMin_.y,
                          (k & 4) ? localMax_.z : localMin_.z};
        const Vec3 p = Vec3(m * Vec4(corner, 1));
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
}

}  // namespace engine
