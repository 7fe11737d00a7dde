#pragma once
// What the autopilot reads of its target every frame: which kind of trash it is and whether
// it still floats in the canal. Those answers change only with the scene's hierarchy (what
// exists, parents, activity, destroy marks) or with the boat's deck holders, so they are kept
// while both stay as they were.

#include <cstdint>

namespace engine {
class Collider;
class Object;
}  // namespace engine

namespace game {
class OilTrash;
class SawObstacle;
}  // namespace game

namespace app {

/// Neither the boat nor one of its deck holders (where trash taken on board goes).
bool OffDeckItself(const engine::Object* o);
/// Nothing from o up is the boat or a deck holder.
bool OffDeck(const engine::Object* o);
/// Active and not on deck (or on its way there).
bool Floating(const engine::Object* o);

class TargetLook {
public:
    struct Facts {
        const game::OilTrash* slick = nullptr;
        const game::SawObstacle* log = nullptr;
        const engine::Collider* collider = nullptr;
        bool floating = false;
    };
    /// `target`'s components of those kinds and Floating(target); `target` is not null.
    const Facts& Of(const engine::Object* target);

private:
    bool kept_ = false;
    const engine::Object* target_ = nullptr;
    bool active_ = false, destroyQueued_ = false;
    uint64_t hierarchy_ = 0;
    const void* ships_ = nullptr;
    const engine::Object* deck_ = nullptr;
    const engine::Object* metalDeck_ = nullptr;
    Facts facts_;
};

}  // namespace app
