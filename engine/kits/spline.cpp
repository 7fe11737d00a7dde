/*
 * Samples a curve through the control points into a polyline with a running length per sample,
 * then answers position and direction queries from those lengths. Queries read only the stored
 * samples, so an edit to the points shows after a rebuild: in Awake, in Update once marked dirty,
 * or by a direct call. After a rebuild samples_ and distances_ have the same size, which the
 * lookup relies on.
 */
#include "engine/kits/spline.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {
namespace {

// Gives p1 at t = 0 and p2 at t = 1; p0 and p3 only bend the curve between them.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

}  // namespace

CS_TYPE(Spline) {
    CS_FIELD(points);
    CS_FIELD(samplesPerSegment);
    r.Method("RebuildImmediate", &Spline::RebuildImmediate);
}

void Spline::Awake() { RebuildImmediate(); }

void Spline::Update() {
    if (dirty_) RebuildImmediate();
}

void Spline::SetPointWorldPosition(int index, Vec3 world) {
    if (index < 0 || static_cast<size_t>(index) >= points.size()) {
        Log::Warning("Spline on \"" + gameObject().Path() + "\": point " + std::to_string(index) +
                     " is outside 0.." + std::to_string(static_cast<long long>(points.size()) - 1) +
                     "; ignored");
        return;
    }
    points[static_cast<size_t>(index)] = transform().InverseTransformPoint(world);
    dirty_ = true;
}

Vec3 Spline::GetPointWorldPosition(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= points.size()) return transform().position();
    return transform().TransformPoint(points[static_cast<size_t>(index)]);
}

void Spline::RebuildImmediate() {
    dirty_ = false;
    ++version_;
    samples_.clear();
    distances_.clear();
    length_ = 0;
    if (points.empty()) return;
    if (points.size() == 1) {
        samples_.push_back(points[0]);
        distances_.push_back(0);
        return;
    }
    const int steps = std::clamp(samplesPerSegment, 1, 256);
    const size_t n = points.size();
    // Clamping the index repeats the first or last point where an end segment has no outer
    // neighbour.
    auto at = [&](long long i) {
        return points[static_cast<size_t>(std::clamp<long long>(i, 0, static_cast<long long>(n) - 1))];
    };
    samples_.push_back(points[0]);
    for (size_t s = 0; s + 1 < n; ++s) {
        const long long i = static_cast<long long>(s);
        // Starts at 1 because the segment's first point is already the last sample: 3 points at 12
        // steps give 1 + 2 * 12 = 25 samples.
        for (int k = 1; k <= steps; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(steps);
            samples_.push_back(CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), t));
        }
    }
    distances_.reserve(samples_.size());
    distances_.push_back(0);
    for (size_t k = 1; k < samples_.size(); ++k) {
        const float d = glm::length(samples_[k] - samples_[k - 1]);
        // A step that is not finite counts as 0, so one bad point does not turn every later
        // distance into NaN.
        length_ += std::isfinite(d) ? d : 0.0f;
        distances_.push_back(length_);
    }
}

Vec3 Spline::EvaluateLocal(double fraction) const {
    if (samples_.empty()) return Vec3(0);
    if (samples_.size() == 1 || !(length_ > 0)) return samples_.front();
    const double f = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    const float target = static_cast<float>(f) * length_;
    // Finds the first sample at or past the target, then blends from the one before. With
    // distances 0, 2, 6 and fraction 0.5, the target is 3, k is 2 and t is (3 - 2) / 4 = 0.25.
    const auto it = std::lower_bound(distances_.begin(), distances_.end(), target);
    if (it == distances_.begin()) return samples_.front();
    if (it == distances_.end()) return samples_.back();
    const size_t k = static_cast<size_t>(it - distances_.begin());
    const float span = distances_[k] - distances_[k - 1];
    const float t = span > 0 ? (target - distances_[k - 1]) / span : 0.0f;
    return Lerp(samples_[k - 1], samples_[k], t);
}

Vec3 Spline::TangentLocal(double fraction) const {
    // Takes the difference of two positions around the fraction, one-sided at the path's ends.
    // Where they coincide, as on an empty or single-point path, it falls back to +Z.
    constexpr double kStep = 1e-3;
    const double f = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    const double a = std::max(0.0, f - kStep), b = std::min(1.0, f + kStep);
    const Vec3 d = EvaluateLocal(b) - EvaluateLocal(a);
    const float len = glm::length(d);
    return len > 1e-6f ? d / len : Vec3(0, 0, 1);
}

}  // namespace engine
