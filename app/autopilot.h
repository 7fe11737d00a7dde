#pragma once
// The autopilot of --autoplay: plays the level scene through the real input path only. Each
// frame, before the world's frame, it feeds pointer events into the world's input that press
// and drag the floating joystick or click buttons at their screen rectangles. It finds its way
// on the navigation mesh: collect, sell when full or when nothing reachable is left, buy
// upgrades it can afford, change ship type for the trash left, and press next level on a win.

#include "app/autopilot_target.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/boat/ship_manager.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Object;
class World;
}  // namespace engine

namespace app {

class Autopilot {
public:
    /// What the boat is driving for.
    enum class Goal { None, Collect, Sell, Upgrade, Change, Grind };

    /// Drives `world`'s input; the world outlives the autopilot.
    explicit Autopilot(engine::World& world);
    /// Feeds this frame's pointer events; `dt` is the frame's real seconds.
    void BeforeFrame(float dt);
    Goal goal() const { return goal_; }

private:
    /// A click: press on one frame, release on the next.
    struct Click {
        engine::Vec2 at{0, 0};
        int stage = 0;  // 0: none, 1: press next, 2: release next
    };

    bool FeedClick();
    bool ClickWinButton();
    void Decide();
    void Drive();
    void Arrived();
    void Steer(engine::Vec2 dir, float strength);
    void ReleaseStick();
    void StartClick(const engine::Object& widget);
    bool PickCollectTarget();
    bool PickStation(Goal goal);
    bool ClickGreenButtons();
    bool ClickShipButton();
    bool PickOtherShip();
    void AimAtSlick();
    void AimThroughLog();
    bool SawOnTarget() const;
    bool Blacklisted(const engine::Object* o) const;
    void Blacklist(const engine::Object* o, float seconds);
    void Once(const std::string& key, const std::string& message);

    engine::World& world_;
    double clock_ = 0;  // seconds of autopilot time
    Goal goal_ = Goal::None;
    engine::Ref<engine::Object> target_;
    engine::Ref<engine::Object> sweepTarget_;  // the slick being criss-crossed
    int sweepStep_ = 0;
    engine::Vec3 targetPos_{0, 0, 0};
    // A slick is a target at its unpainted part nearest the vacuum.
    engine::Vec3 aim_{0, 0, 0};
    bool aimed_ = false;
    engine::Ref<engine::Object> aimLog_;  // the log of the run that aim_ ends
    double runUntil_ = 0;                 // when that run is given up
    float sweepDir_ = 1;  // +1 north, -1 south along the slick
    // The ship type a change is for.
    game::ShipManager::Ships wanted_ = game::ShipManager::Ships::Collect;
    std::vector<engine::Vec3> path_;
    TargetLook look_;  // what Drive reads of target_ each frame
    double nextReplan_ = 0;
    double nextDecide_ = 0;
    // Driving
    bool stickDown_ = false;
    bool releasedNow_ = false;  // a pointer id can not go up and down in one frame
    engine::Vec2 stickOrigin_{0, 0};
    engine::Vec3 lastPos_{0, 0, 0};
    double lastMoveCheck_ = 0;
    // At a station: hold still until `holdUntil_`, then test; nudge after failures.
    bool atStation_ = false;
    double holdUntil_ = 0;
    double nudgeUntil_ = 0;
    int tries_ = 0;
    double chaseSince_ = 0;  // clock when the current collect target was picked
    double saleDoneAt_ = -1;  // cargo emptied: wait for the flights
    bool wantUpgrade_ = false;
    int64_t upgradeTriedCoins_ = -1;  // coins at the last visit that bought nothing
    Click click_;
    double nextClick_ = 0;
    struct Banned {
        engine::Ref<engine::Object> object;
        double until = 0;
    };
    std::vector<Banned> banned_;
    std::vector<std::string> logged_;
};

}  // namespace app
