/*
 * Collects the runner's input events into state that game code polls during a frame. Each runner
 * call is logged in `calls` and then applied to the keys, pointers, stick or focus, and the
 * functions in Input read the result from the current world. EndFrame must run after the frame's
 * readers and after a recorder has copied the log, because it drops the log and the key edges.
 */
#include "engine/core/input.h"

#include "engine/core/world.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
bool Contains(const std::vector<std::string>& v, std::string_view k) {
    return std::find(v.begin(), v.end(), k) != v.end();
}
// The result points into the vector, so it holds only until a pointer is added or erased.
Pointer* FindPointer(std::vector<Pointer>& ps, int id) {
    for (Pointer& p : ps)
        if (p.id == id) return &p;
    return nullptr;
}
}  // namespace

void InputState::KeyDown(std::string_view key) {
    calls.push_back({InputCall::Kind::KeyDown, 0, {0, 0}, std::string(key)});
    // A repeated key-down for a held key is logged but makes no new edge, and `held` keeps one
    // entry per key.
    if (Contains(held, key)) return;
    held.emplace_back(key);
    downThisFrame.emplace_back(key);
}

void InputState::KeyUp(std::string_view key) {
    calls.push_back({InputCall::Kind::KeyUp, 0, {0, 0}, std::string(key)});
    std::erase(held, std::string(key));
    upThisFrame.emplace_back(key);
}

void InputState::PointerDown(int id, Vec2 position) {
    calls.push_back({InputCall::Kind::PointerDown, id, position, {}});
    Pointer* p = FindPointer(pointers, id);
    if (!p) {
        pointers.push_back({});
        p = &pointers.back();
        p->id = id;
    }
    p->position = position;
    p->pressPosition = position;
    p->down = true;
    p->pressed = true;
}

void InputState::PointerMove(int id, Vec2 position) {
    calls.push_back({InputCall::Kind::PointerMove, id, position, {}});
    // Moves of an unknown id, such as a mouse with no button down, change no state but are still
    // logged.
    if (Pointer* p = FindPointer(pointers, id)) p->position = position;
}

void InputState::PointerUp(int id, Vec2 position) {
    calls.push_back({InputCall::Kind::PointerUp, id, position, {}});
    Pointer* p = FindPointer(pointers, id);
    if (!p) return;
    p->position = position;
    p->down = false;
    // The entry stays until EndFrame so that the frame can see the release. A tap that starts and
    // ends between two frames shows pressed and released both true with down false.
    p->released = true;
}

void InputState::SetStick(Vec2 axes) {
    // The finite test comes first because clamping would let a NaN through; 1.4 becomes 1 and NaN
    // becomes 0.
    auto axis = [](float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; };
    stick = {axis(axes.x), axis(axes.y)};
    // Logs the cleaned axes, so a replay sets the very same values.
    calls.push_back({InputCall::Kind::Stick, 0, stick, {}});
}

void InputState::SetFocus(bool hasFocus) {
    calls.push_back({InputCall::Kind::Focus, hasFocus ? 1 : 0, {0, 0}, {}});
    if (focused == hasFocus) return;
    focused = hasFocus;
    focusChangedThisFrame = true;
}

// Goes through the ordinary runner methods, so a replayed call is logged again and makes the same
// edges as the first time.
void InputState::Apply(const InputCall& c) {
    switch (c.kind) {
        case InputCall::Kind::PointerDown: PointerDown(c.id, c.position); break;
        case InputCall::Kind::PointerMove: PointerMove(c.id, c.position); break;
        case InputCall::Kind::PointerUp: PointerUp(c.id, c.position); break;
        case InputCall::Kind::KeyDown: KeyDown(c.key); break;
        case InputCall::Kind::KeyUp: KeyUp(c.key); break;
        case InputCall::Kind::Stick: SetStick(c.position); break;
        case InputCall::Kind::Focus: SetFocus(c.id != 0); break;
    }
}

void InputState::EndFrame() {
    calls.clear();
    focusChangedThisFrame = false;
    downThisFrame.clear();
    upThisFrame.clear();
    // Pointers that went up leave here, after one frame of being visible as released; held ones
    // stay with their position.
    std::erase_if(pointers, [](const Pointer& p) { return !p.down; });
    for (Pointer& p : pointers) p.pressed = false;
}

namespace Input {
// Needs a current world, since the pointer is used without a null check.
InputState& State() { return World::Current()->input(); }
bool GetKey(std::string_view key) { return Contains(State().held, key); }
bool GetKeyDown(std::string_view key) { return Contains(State().downThisFrame, key); }
bool GetKeyUp(std::string_view key) { return Contains(State().upThisFrame, key); }
const std::vector<Pointer>& pointers() { return State().pointers; }
bool GetMouseButton() {
    for (const Pointer& p : State().pointers)
        if (p.down) return true;
    return false;
}
bool GetMouseButtonDown() {
    for (const Pointer& p : State().pointers)
        if (p.pressed) return true;
    return false;
}
bool GetMouseButtonUp() {
    for (const Pointer& p : State().pointers)
        if (p.released) return true;
    return false;
}
Vec2 mousePosition() {
    const auto& ps = State().pointers;
    // With several pointers the one longest in the list counts; with none the position reads as
    // the origin.
    return ps.empty() ? Vec2(0) : ps.front().position;
}
Vec2 screenSize() { return State().screenSize; }
Vec2 stick() { return State().stick; }
}  // namespace Input

}  // namespace engine
