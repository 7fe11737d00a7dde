#pragma once
// Plays authored animation states by name. A state's clip moves transforms (its own object's
// or children's by path) through keyframes and calls methods by name at set times, on the
// behaviours of the animator's object. Advanced with game time by the animation system.
//
//   {"type": "Animator", "defaultState": "Idle", "states": [
//     {"name": "Idle", "length": 1, "loop": true},
//     {"name": "Leave", "length": 4, "next": "Idle",
//      "tracks": [{"path": "Trucks", "property": "position",
//                  "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 0, 40]},
//                           {"time": 4, "value": [0, 0, 0]}]}],
//      "events": [{"time": 2, "function": "ChangeType"}]}]}

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

/// Which local value a track drives.
enum class AnimatedProperty {
    Position,  ///< "position": local position, metres.
    Rotation,  ///< "rotation": local rotation as Euler degrees (keys may pass 360).
    Scale,     ///< "scale": local scale.
};

/// How values run between two keys.
enum class KeyInterpolation {
    Linear,     ///< "linear".
    EaseInOut,  ///< "easeInOut": slow out of and into each key.
    Constant,   ///< "constant": holds each key's value until the next.
};

struct AnimationKey {
    static constexpr bool kIsRecord = true;
    float time = 0;  ///< Seconds from the state's start.
    Vec3 value{0, 0, 0};
};

struct AnimationTrack {
    static constexpr bool kIsRecord = true;
    std::string path;  ///< Child path from the animator's object ("Truck/Body"); "" = itself.
    AnimatedProperty property = AnimatedProperty::Position;
    KeyInterpolation interpolation = KeyInterpolation::Linear;
    std::vector<AnimationKey> keys;  ///< Sorted by time when played.
};

/// A call by name at a time of the clip, on every behaviour of the animator's object that
/// registers the method.
struct AnimationEvent {
    float time = 0;        ///< Seconds from the state's start; fired once per pass.
    std::string function;  ///< Registered method name.
    /// Optional argument passed to the method (any JSON value); null for none.
    std::shared_ptr<const nlohmann::json> arg;
};

struct AnimatorState {
    static constexpr bool kIsRecord = true;
    std::string name;
    float length = 1;   ///< Seconds; at least 0.
    bool loop = false;  ///< Starts over at the end; else holds the last pose.
    /// State to play when a non-looping one ends; empty: stay at the end.
    std::string next;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;
};

class Animator : public Behaviour {
public:
    Animator();

    std::vector<AnimatorState> states;
    /// Played whenever the animator becomes enabled and active; empty: none.
    std::string defaultState;
    /// Playback rate; 1 = authored speed, 0 = paused. Negative counts as 0.
    float speed = 1;

    /// Plays a state from its start (again, if it is the current one). An unknown name is
    /// logged and ignored.
    void Play(const std::string& stateName);
    /// Whether a state is running: false before the first Play and once a non-looping state
    /// without `next` has reached its end.
    bool IsPlaying() const { return playing_; }
    /// The current state's name; empty before the first Play.
    const std::string& currentState() const { return current_; }
    /// Seconds into the current state.
    float stateTime() const { return time_; }
    /// Time / length (1 at the end of a non-looping state).
    float normalizedTime() const;
    bool HasState(std::string_view stateName) const;

    /// Advances by `dt` game seconds: moves the tracked transforms and fires the events
    /// passed. Called by the animation system.
    void Step(float dt);

    void OnEnable();
    /// Steps the animator itself when the world has no AnimationSystem (a warning says so).
    void LateUpdate();

private:
    int Find(std::string_view name) const;
    void ApplyPose(const AnimatorState& s, float t);
    /// Fires events with a time in (from, to], or [from, to] when `inclusive`. False if an
    /// event started another state or destroyed the animator.
    bool FireEvents(const AnimatorState& s, float from, float to, bool inclusive);
    void Call(const AnimationEvent& e);

    std::string current_;
    int stateIndex_ = -1;
    std::vector<Ref<Object>> targets_;  // per track of the current state
    float time_ = 0;
    bool playing_ = false;
    bool freshStart_ = false;  // events at the start time are still due
    bool warnedNoSystem_ = false;
    uint64_t playCount_ = 0;  // rises with every Play, to notice replays from events
};

}  // namespace engine
