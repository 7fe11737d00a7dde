#pragma once
// A fixed set of pre-made, hidden copies of one template: filled once, then a free copy (one
// not active in the hierarchy) is handed out on request. Showing a copy takes it; hiding it
// frees it again. Nothing about a copy is reset between uses.

#include "engine/core/handle.h"

#include <string>
#include <vector>

namespace engine {

class Object;
class Template;
class Transform;

namespace ObjectPooling {

/// Most copies one pool makes.
inline constexpr int kMaxPoolSize = 100000;

/// Appends `count` hidden copies of `original` under `parent` (null: the scene root) to
/// `pool`. A count below 0 counts as 0 and one above kMaxPoolSize as kMaxPoolSize; copies
/// that fail to build are left out. Returns the number added.
int Fill(std::vector<Ref<Object>>& pool, const Template& original, Transform* parent, int count);

/// The first copy in list order that is not active in the hierarchy, or null when every copy
/// is in use (or destroyed).
Object* FirstFree(const std::vector<Ref<Object>>& pool);

}  // namespace ObjectPooling
}  // namespace engine
