#pragma once
// Keyboard and pointer state of the current frame. The runner (window or test fixture) feeds
// events in before the frame; game code reads state.

#include "engine/core/math.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Keys by their lower-case name: "a".."z", "0".."9", "space", "escape", "return", "left",
/// "right", "up", "down", "f1".."f12", "tab", "backspace".
using KeyName = std::string;

/// One pointer (mouse or finger) in screen pixels, origin bottom-left.
struct Pointer {
    int id = 0;
    Vec2 position{0, 0};
    Vec2 pressPosition{0, 0};
    bool down = false;       ///< Held this frame.
    bool pressed = false;    ///< Went down this frame.
    bool released = false;   ///< Went up this frame.
};

/// One call the runner made on the input state between two frames. Recorded runs store these
/// and replays feed them back through the same calls.
struct InputCall {
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Stick, Focus };
    Kind kind = Kind::KeyDown;
    int id = 0;             ///< Pointer id; Focus: 1 gained, 0 lost.
    Vec2 position{0, 0};    ///< Pointer position in pixels, or the stick's axes.
    std::string key;        ///< Key name for KeyDown and KeyUp.
};

struct InputState {
    std::vector<std::string> held;
    std::vector<std::string> downThisFrame;
    std::vector<std::string> upThisFrame;
    std::vector<Pointer> pointers;
    Vec2 screenSize{450, 800};
    /// A game controller's left stick, -1..1 on each axis (y up); zero when none is attached.
    Vec2 stick{0, 0};
    /// False while the window has lost focus or is minimised.
    bool focused = true;
    /// True for the frame in which `focused` changed.
    bool focusChangedThisFrame = false;
    /// Every runner call since the last frame, in order; cleared by EndFrame.
    std::vector<InputCall> calls;

    // Runner side.
    void KeyDown(std::string_view key);
    void KeyUp(std::string_view key);
    void PointerDown(int id, Vec2 position);
    void PointerMove(int id, Vec2 position);
    void PointerUp(int id, Vec2 position);
    /// Sets the controller stick; axes are clamped to -1..1 and a non-finite one reads 0.
    void SetStick(Vec2 axes);
    void SetFocus(bool hasFocus);
    /// Makes the call again, as a replay does.
    void Apply(const InputCall& call);
    /// Clears the per-frame edges; called once after each frame.
    void EndFrame();
};

namespace Input {
bool GetKey(std::string_view key);
bool GetKeyDown(std::string_view key);
bool GetKeyUp(std::string_view key);
/// Pointers currently known (held, or released this frame).
const std::vector<Pointer>& pointers();
bool GetMouseButton();
bool GetMouseButtonDown();
bool GetMouseButtonUp();
Vec2 mousePosition();
Vec2 screenSize();
/// The controller's left stick, -1..1 per axis.
Vec2 stick();
InputState& State();
}  // namespace Input

}  // namespace engine
