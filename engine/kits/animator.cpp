/*
 * Plays named clips on an object and its children. Play picks a state, sorts its keys and events
 * by time and resolves one target per track. Step relies on that preparation: it advances the
 * clock, writes the pose, then calls the methods whose times were passed, so they see the
 * transforms already moved. A called method may itself call Play or edit the states, so Step
 * checks after the calls whether it may go on. LateUpdate steps only in a world without an
 * AnimationSystem.
 */
#include "engine/kits/animator.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/kits/scene_systems.h"
#include "engine/render/component_list.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

/// Events: {"time": 2, "function": "ChangeType", "arg": <any JSON value>}.
template <>
struct Codec<AnimationEvent> {
    static void Read(const nlohmann::json& j, AnimationEvent& v, LoadContext& ctx) {
        if (!j.is_object()) return ctx.Error("expected an object with time and function");
        // The context is shared with the caller, so the outer field name is kept, extended for
        // each key and put back before returning.
        const std::string outer = ctx.field;
        for (auto it = j.begin(); it != j.end(); ++it) {
            ctx.field = outer + "." + it.key();
            if (it.key() == "time") {
                Codec<float>::Read(*it, v.time, ctx);
            } else if (it.key() == "function") {
                Codec<std::string>::Read(*it, v.function, ctx);
                if (v.function.empty()) ctx.Error("expected a method name");
            } else if (it.key() == "arg") {
                // A JSON null counts as no argument, so Write leaves the key out again.
                v.arg = it->is_null() ? nullptr : std::make_shared<const nlohmann::json>(*it);
            } else {
                ctx.Error("unknown field");
            }
        }
        ctx.field = outer;
        if (!j.contains("function")) ctx.Error("an event needs a function");
    }
    static void Write(const AnimationEvent& v, nlohmann::json& out) {
        out = {{"time", v.time}, {"function", v.function}};
        if (v.arg) out["arg"] = *v.arg;
    }
};

CS_ENUM(AnimatedProperty, "position", "rotation", "scale");
CS_ENUM(KeyInterpolation, "linear", "easeInOut", "constant");

CS_RECORD(AnimationKey) {
    CS_FIELD(time);
    CS_FIELD(value);
}

CS_RECORD(AnimationTrack) {
    CS_FIELD(path);
    CS_FIELD(property);
    CS_FIELD(interpolation);
    CS_FIELD(keys);
}

CS_RECORD(AnimatorState) {
    CS_FIELD(name);
    CS_FIELD(length);
    CS_FIELD(loop);
    CS_FIELD(next);
    CS_FIELD(tracks);
    CS_FIELD(events);
}

CS_TYPE(Animator) {
    CS_FIELD(states);
    CS_FIELD(defaultState);
    CS_FIELD(speed);
    // Registered by name, so a clip's event can start another state too.
    r.Method("Play", &Animator::Play);
}

namespace {

float LengthOf(const AnimatorState& s) {
    // Negative, infinite and NaN lengths become 0, and a state of length 0 ends on its first step,
    // even with loop set.
    return std::isfinite(s.length) ? std::max(s.length, 0.0f) : 0.0f;
}

// Needs at least one key, in time order; ApplyPose skips empty tracks and Play does the sorting.
// Times outside the keys hold the first or last value.
Vec3 Sample(const AnimationTrack& track, float t) {
    const auto& keys = track.keys;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Finds the first key later than t. The returns above leave t strictly between the first and
    // last key, so a key exists on both sides. With keys at 0, 2 and 4, t = 3 gives a at 2, b at 4
    // and u = 0.5.
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float v, const AnimationKey& k) { return v < k.time; });
    const AnimationKey& b = *next;
    const AnimationKey& a = *(next - 1);
    const float span = b.time - a.time;
    float u = span > 0 ? (t - a.time) / span : 1.0f;
    if (track.interpolation == KeyInterpolation::Constant) u = 0;
    if (track.interpolation == KeyInterpolation::EaseInOut) u = u * u * (3.0f - 2.0f * u);
    return a.value + (b.value - a.value) * u;
}

}  // namespace

Animator::Animator() { ComponentList<Animator>::Add(this); }

// The first match wins when two states share a name; -1 means none.
int Animator::Find(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Animator::HasState(std::string_view stateName) const { return Find(stateName) >= 0; }

float Animator::normalizedTime() const {
    // `states` is public and may have shrunk since Play, so the index is checked before use.
    if (stateIndex_ < 0 || stateIndex_ >= static_cast<int>(states.size())) return 0;
    const float len = LengthOf(states[static_cast<size_t>(stateIndex_)]);
    return len > 0 ? time_ / len : 1.0f;
}

void Animator::OnEnable() {
    if (!defaultState.empty()) Play(defaultState);
}

void Animator::LateUpdate() {
    World* w = World::Current();
    // The system does the stepping when there is one; going on here would advance the clock twice
    // a frame.
    if (!playing_ || !w || w->GetSystem<AnimationSystem>()) return;
    if (!warnedNoSystem_) {
        warnedNoSystem_ = true;
        Log::Warning("Animator on \"" + gameObject().Path() +
                     "\": the world has no AnimationSystem; stepping in LateUpdate instead");
    }
    Step(Time::deltaTime());
}

void Animator::Play(const std::string& stateName) {
    const int index = Find(stateName);
    if (index < 0) {
        Log::Warning("Animator on \"" + gameObject().Path() + "\": no state \"" + stateName + "\"");
        return;
    }
    AnimatorState& s = states[static_cast<size_t>(index)];
    auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
    // The sort is stable, so events at the same time are called in their authored order. It
    // reorders the state's own list.
    std::stable_sort(s.events.begin(), s.events.end(), byTime);
    targets_.clear();
    for (AnimationTrack& track : s.tracks) {
        std::stable_sort(track.keys.begin(), track.keys.end(), byTime);
        Transform* t = track.path.empty() ? &transform() : transform().Find(track.path);
        if (!t)
            Log::Warning("Animator on \"" + gameObject().Path() + "\": state \"" + s.name +
                         "\" animates missing child \"" + track.path + "\"");
        // A missing child still gets an entry, because ApplyPose matches targets to tracks by
        // index; skipping it would shift all later tracks onto the wrong objects.
        targets_.emplace_back(t ? &t->gameObject() : nullptr);
    }
    current_ = s.name;
    stateIndex_ = index;
    time_ = 0;
    playing_ = true;
    freshStart_ = true;
    // Counts replays of the same state too, which stateIndex_ alone would not reveal.
    ++playCount_;
}

void Animator::Step(float dt) {
    if (!playing_ || stateIndex_ < 0 || stateIndex_ >= static_cast<int>(states.size())) return;
    const float rate = std::isfinite(speed) ? std::max(speed, 0.0f) : 0.0f;
    // The clock can stand still but not run backwards: dt 0.02 at speed 1.5 advances 0.03, at
    // speed -1 nothing.
    dt = std::isfinite(dt) ? std::max(dt, 0.0f) * rate : 0.0f;
    const AnimatorState& s = states[static_cast<size_t>(stateIndex_)];
    const float len = LengthOf(s);
    const float from = time_;
    const bool inclusive = freshStart_;
    // Cleared before any event fires: a called method may Play, which sets the flag again for the
    // new state, and clearing it later would lose that state's events at time 0.
    freshStart_ = false;
    float to = from + dt;

    // Looping: one pass to the end, then from the start again.
    if (s.loop && len > 0) {
        if (to < len) {
            time_ = to;
            ApplyPose(s, time_);
            FireEvents(s, from, to, inclusive);
            return;
        }
        // NOTE: a step longer than a whole pass fires each event once, not once per pass.
        time_ = std::fmod(to, len);
        ApplyPose(s, time_);
        // Wrapping takes two ranges. With length 1, from 0.9 and a step of 0.3, this fires (0.9,
        // 1] and the next call fires [0, 0.2].
        if (!FireEvents(s, from, len, inclusive)) return;
        // The state is looked up again because a called method may have changed `states` and left
        // `s` dangling.
        FireEvents(states[static_cast<size_t>(stateIndex_)], 0, time_, true);
        return;
    }

    // Once through: hold the end, then hand over to the next state.
    time_ = std::min(to, len);
    ApplyPose(s, time_);
    // Copied before the events fire, since a called method may edit `states` and invalidate `s`.
    const std::string next = s.next;
    if (!FireEvents(s, from, time_, inclusive)) return;
    if (time_ < len) return;
    // Time left over is dropped: the next state starts at 0 and first moves on the next step, so
    // even a chain of zero-length states takes one step each. If `next` is unknown, Play only logs
    // and the animator stays stopped.
    playing_ = false;
    if (!next.empty()) Play(next);
}

void Animator::ApplyPose(const AnimatorState& s, float t) {
    // Tracks may have been added or removed since Play resolved the targets.
    const size_t n = std::min(s.tracks.size(), targets_.size());
    for (size_t i = 0; i < n; ++i) {
        const AnimationTrack& track = s.tracks[i];
        Object* target = targets_[i].get();
        if (!target || track.keys.empty()) continue;
        const Vec3 v = Sample(track, t);
        Transform& tr = target->transform();
        switch (track.property) {
            case AnimatedProperty::Position:
                tr.SetLocalPosition(v);
                break;
            case AnimatedProperty::Rotation:
                // Keys are mixed as Euler degrees and converted afterwards, so keys of 0 and 360
                // make a full turn, 180 at the middle.
                tr.SetLocalRotation(EulerDegrees(v));
                break;
            case AnimatedProperty::Scale:
                tr.SetLocalScale(v);
                break;
        }
    }
}

bool Animator::FireEvents(const AnimatorState& s, float from, float to, bool inclusive) {
    // Copied first: a called method may play another state or even edit the states.
    std::vector<AnimationEvent> due;
    for (const AnimationEvent& e : s.events) {
        // The start is normally left out because the previous step already fired it: an event at 2
        // fires in the step ending at 2, not in the one starting there.
        const bool after = inclusive ? e.time >= from : e.time > from;
        if (after && e.time <= to) due.push_back(e);
    }
    const uint64_t play = playCount_;
    for (const AnimationEvent& e : due) {
        Call(e);
        // Once the state was replayed, the animator is being destroyed or the index is out of
        // range, the remaining due events are dropped.
        if (playCount_ != play || destroyQueued() || stateIndex_ >= static_cast<int>(states.size()))
            return false;
    }
    return true;
}

void Animator::Call(const AnimationEvent& e) {
    // Handles, not pointers: a called method may add or remove behaviours.
    std::vector<Ref<Behaviour>> receivers;
    for (const auto& b : gameObject().behaviours()) receivers.emplace_back(b.get());
    bool called = false;
    for (const Ref<Behaviour>& r : receivers) {
        Behaviour* b = r.get();
        // An earlier receiver of this same event may have removed this one.
        if (!b || b->destroyQueued()) continue;
        const MethodFn* fn = b->type().FindMethod(e.function);
        if (!fn) continue;
        (*fn)(b, e.arg.get());
        called = true;
    }
    if (!called)
        Log::Error("Animator on \"" + gameObject().Path() + "\": event \"" + e.function +
                   "\" in state \"" + current_ + "\" has no receiver");
}

}  // namespace engine
