#pragma once
// Runs the game loop: headless at a fixed frame time, or in a window.

#include "app/options.h"

namespace app {

/// Runs until the frame count is reached or the game quits; returns the exit code.
int RunHeadless(const Options& options);
/// Opens the portrait window and plays; returns the exit code.
int RunWindowed(const Options& options);

}  // namespace app
