/*
 * Turns the bar's fill into a whole percentage and rewrites the label only when that number
 * differs from the last one written.
 */
#include "game/ui/progress_share.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

int ProgressShare::Percent(float fill) {
    if (!std::isfinite(fill)) return 0;
    // Rounds to the nearest whole, so 0.374 gives 37 and 0.996 already gives 100.
    return static_cast<int>(std::lround(std::clamp(fill, 0.0f, 1.0f) * 100));
}

void ProgressShare::LateUpdate() {
    const engine::Image* image = bar.get();
    auto* text = GetComponent<engine::Text>();
    if (!image || !text) return;
    const int percent = Percent(image->fillAmount);
    // shown_ starts at -1, which Percent cannot return, so the first pass writes even "0%".
    if (percent == shown_) return;
    shown_ = percent;
    text->text = std::to_string(percent) + "%";
}

CS_TYPE(ProgressShare) { CS_FIELD(bar); }

}  // namespace game
