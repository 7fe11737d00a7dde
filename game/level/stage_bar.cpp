/*
 * Splits the saved level into a position within a stage and a stage index, then tints bars and
 * sets two icons accordingly. The number of current bars is the stage length, so changing the bar
 * list also changes where stages begin.
 */
#include "game/level/stage_bar.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/ui/image.h"
#include "game/framework/sa.h"

namespace game {
namespace {

// A corrupted save may hold a negative level; the bar then shows the first stage's start.
int FloorMod(int a, int n) {
    // The remainder takes the sign of a: -1 % 5 is -1, which becomes 4.
    const int r = a % n;
    return r < 0 ? r + n : r;
}

void Tint(const engine::Ref<engine::Image>& image, engine::Color color) {
    if (engine::Image* i = image.get()) i->color = color;
}

void Show(const engine::Ref<engine::Image>& image, const std::string& sprite) {
    if (engine::Image* i = image.get()) i->sprite = sprite;
}

}  // namespace

void StageBar::Start() { Draw(SA::GetLevel()); }

void StageBar::Draw(int level) {
    const int n = static_cast<int>(barsCurrent.size());
    const int s = static_cast<int>(stages.size());
    // Guards the divisions by n and s and the indexing of barsFinished below.
    if (n == 0 || s == 0 || barsFinished.size() < barsCurrent.size()) {
        engine::Log::Warning("StageBar on \"" + gameObject().Path() +
                             "\": needs at least one bar, as many finished bars as current ones "
                             "and one stage icon");
        return;
    }
    if (level < 0) level = 0;
    currentlevel = FloorMod(level, n);
    // With 5 bars and 3 icons, level 17 gives bar 2 and stage 3, which wraps to icon 0.
    currentStage = FloorMod(level / n, s);
    Show(leftStage, stages[static_cast<size_t>(currentStage)]);
    // After the last icon comes the first; with a single icon both sides show the same one.
    Show(rightStage, stages[static_cast<size_t>(currentStage + 1 < s ? currentStage + 1 : 0)]);
    // Bars past the current one are not touched and keep the colour they have.
    for (int i = 0; i <= currentlevel; ++i) {
        const auto at = static_cast<size_t>(i);
        if (i == currentlevel)
            Tint(barsCurrent[at], currentColor);
        else
            Tint(barsFinished[at], finishedColor);
    }
}

CS_TYPE(StageBar) {
    CS_FIELD(barsCurrent);
    CS_FIELD(barsFinished);
    CS_FIELD(leftStage);
    CS_FIELD(rightStage);
    CS_FIELD(stages);
    CS_FIELD(finishedColor);
    CS_FIELD(currentColor);
}

}  // namespace game
