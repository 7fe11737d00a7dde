/*
 * Screen size is read from and written to the current world's input state, while the safe area is
 * a global that outlives worlds. safeArea clips that global on each read, so it follows later size
 * changes and the stored rectangle stays as given. ParseSafeArea only reads text; its result has
 * no effect until passed to SetSafeArea.
 */
#include "engine/ui/screen.h"

#include "engine/core/world.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace engine::Screen {

namespace {
std::optional<Rect> gSafeArea;

// The finite test and the cap keep the cast to int defined. Fractions are cut: 1079.9 gives 1079.
int ToPixels(float v) {
    if (!std::isfinite(v) || v <= 0) return 0;
    return static_cast<int>(std::min(v, 65535.0f));
}
}  // namespace

int width() {
    World* w = World::Current();
    return w ? ToPixels(w->input().screenSize.x) : 0;
}

int height() {
    World* w = World::Current();
    return w ? ToPixels(w->input().screenSize.y) : 0;
}

void SetResolution(int w, int h) {
    World* world = World::Current();
    if (!world) return;
    world->input().screenSize = {static_cast<float>(std::clamp(w, 1, 65535)),
                                 static_cast<float>(std::clamp(h, 1, 65535))};
}

Rect safeArea() {
    const Rect screen{0, 0, static_cast<float>(width()), static_cast<float>(height())};
    if (!gSafeArea) return screen;
    const Vec2 lo = glm::clamp(gSafeArea->min(), screen.min(), screen.max());
    // Clamping from lo keeps the size from going negative: on a screen 100 wide, an area from 150
    // to 200 becomes 100 to 100, width 0.
    const Vec2 hi = glm::clamp(gSafeArea->max(), lo, screen.max());
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void SetSafeArea(const Rect& area) { gSafeArea = area; }

void ResetSafeArea() { gSafeArea.reset(); }

bool ParseSafeArea(std::string_view text, Rect& out, std::string& error) {
    float v[4] = {};
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 4; ++i) {
        // from_chars skips no blanks, so a space after a comma fails here.
        auto [next, ec] = std::from_chars(p, end, v[i]);
        if (ec != std::errc() || !std::isfinite(v[i]) || v[i] < 0 || v[i] > 65535) {
            error = "safe area: expected X,Y,W,H as four numbers 0..65535, got \"" +
                    std::string(text) + "\"";
            return false;
        }
        p = next;
        if (i < 3) {
            if (p == end || *p != ',') {
                error = "safe area: expected X,Y,W,H separated by commas, got \"" +
                        std::string(text) + "\"";
                return false;
            }
            ++p;
        }
    }
    if (p != end) {
        error = "safe area: unexpected text after X,Y,W,H in \"" + std::string(text) + "\"";
        return false;
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

}  // namespace engine::Screen
