#pragma once
// The screen as the interface sees it: its size in pixels and the safe area (the part not
// covered by notches and rounded corners). The size comes from the current world's input
// state, which the window or test fixture sets; the safe area is whole-screen unless set.

#include "engine/ui/rect.h"

#include <string>
#include <string_view>

namespace engine::Screen {

/// Screen width in pixels; 0 when no world exists.
int width();
/// Screen height in pixels; 0 when no world exists.
int height();
/// Sets the current world's screen size (clamped to 1..65535 pixels).
void SetResolution(int width, int height);

/// The safe area in pixels, origin bottom-left, clipped to the screen. The whole screen
/// unless SetSafeArea was called.
Rect safeArea();
/// Fixes the safe area (the `--safe-area` option, tests, the platform layer). It stays
/// until ResetSafeArea, across worlds.
void SetSafeArea(const Rect& area);
/// Back to the whole screen.
void ResetSafeArea();
/// Reads "X,Y,W,H" (pixels, numbers >= 0). False with a message in `error` otherwise.
bool ParseSafeArea(std::string_view text, Rect& out, std::string& error);

}  // namespace engine::Screen
