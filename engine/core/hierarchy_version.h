#pragma once
// A program-wide count of changes to the scene hierarchy: which objects and behaviours
// exist, their parents and sibling order, activity, enabled flags and destroy marks.
// Caches built from the hierarchy (the interface's widget lists) compare it to know they
// still hold.

#include <cstdint>

namespace engine {

/// Rises with every such change; never falls.
uint64_t HierarchyVersion();
/// Called by the core where the hierarchy changes.
void HierarchyChanged();

}  // namespace engine
