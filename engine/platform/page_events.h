#pragma once
// The browser page's own life, which a desktop window does not have: the page was hidden
// (another tab, the home screen, or the page being left) or shown again, the canvas's WebGL
// context was lost or restored, and the safe area (the part of the canvas clear of notches
// and bars) changed. Only the browser build receives these; elsewhere they never fire.

#include <functional>

namespace engine {

/// Each hook may be empty. Called on the main thread, outside any frame.
struct PageHooks {
    /// The page was hidden or is being left; runs before the page's handler returns, which
    /// then writes the data folder to the browser's storage.
    std::function<void()> hidden;
    std::function<void()> shown;
    std::function<void()> contextLost;
    /// The context is back, empty: every GL object must be made again.
    std::function<void()> contextRestored;
};

/// Routes the page's events to `hooks` until the next call; empty hooks drop them. A new
/// safe area goes straight to Screen::SetSafeArea.
void SetPageHooks(PageHooks hooks);

}  // namespace engine
