#pragma once
// One hint line on screen at a time. Of the listed hints that are showing, the one that came
// up last is drawn (on a tie, the one later in the list), in the line's place under the top
// bar, moved off what is marked KeepClear (the boat) when it would cover it. The others stay
// active, as the tutorial's steps read them, and are only not drawn (a group alpha of 0)
// until they win again. Runs just before the interface lays out, after every step of the
// frame, so a hint shown this frame never draws beside another.
//
//   {"type": "HintLine", "hints": ["Tutorial/Canal", "Hud/FullText"], "lineY": 286.7}

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {
class CanvasGroup;
class Object;
}  // namespace engine

namespace game {

class HintLine : public engine::Behaviour {
public:
    /// The hint objects sharing the line, lowest precedence first.
    std::vector<engine::Ref<engine::Object>> hints;
    /// Canvas units from this object's rectangle's centre up to the line's centre.
    float lineY = 286.7f;

    void OnEnable();
    void OnDisable();

    /// The hint drawn by the last refresh; null when none shows.
    engine::Object* current() const { return current_.get(); }

    /// Which of the hints wins: `since[i]` is the refresh count at which hint i came up, 0
    /// while it is not showing. The largest wins, the later on a tie; none (size) when all
    /// are 0.
    static size_t Pick(std::span<const uint64_t> since);

    /// Places and shows the winning hint, hides the others (normally automatic).
    void Refresh();

private:
    void Place(engine::Object& hint) const;

    /// Each hint as last looked at, with its group (null: none yet).
    struct Seen {
        engine::Object* hint = nullptr;
        engine::CanvasGroup* group = nullptr;
        uint64_t hierarchy = UINT64_MAX;  // the version the group was looked up at
    };
    std::vector<Seen> seen_;
    std::vector<uint64_t> since_;
    uint64_t refreshes_ = 0;
    uint64_t listener_ = 0;
    engine::Ref<engine::Object> current_;
};

}  // namespace game
