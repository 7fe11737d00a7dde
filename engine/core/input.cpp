#include "engine/core/input.h"

#include <algorithm>

#include "engine/core/world.h"

namespace engine {

namespace {
bool Contains(const std::vector<std::string>& v, std::string_view k) {
    return std::find(v.begin(), v.end(), k) != v.end();
}
Pointer* FindPointer(std::vector<Pointer>& ps, int id) {
    for (Pointer& p : ps)
        if (p.id == id) return &p;
    return nullptr;
}
}  // namespace

void InputState::KeyDown(std::string_view key) {
    if (Contains(held, key)) return;
    held.emplace_back(key);
    downThisFrame.emplace_back(key);
}

void InputState::KeyUp(std::string_view key) {
    std::erase(held, std::string(key));
    upThisFrame.emplace_back(key);
}

void InputState::PointerDown(int id, Vec2 position) {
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
    if (Pointer* p = FindPointer(pointers, id)) p->position = position;
}

void InputState::PointerUp(int id, Vec2 position) {
    Pointer* p = FindPointer(pointers, id);
    if (!p) return;
    p->position = position;
    p->down = false;
    p->released = true;
}

void InputState::EndFrame() {
    downThisFrame.clear();
    upThisFrame.clear();
    std::erase_if(pointers, [](const Pointer& p) { return !p.down; });
    for (Pointer& p : pointers) p.pressed = false;
}

namespace Input {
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
    return ps.empty() ? Vec2(0) : ps.front().position;
}
Vec2 screenSize() { return State().screenSize; }
}  // namespace Input

}  // namespace engine
