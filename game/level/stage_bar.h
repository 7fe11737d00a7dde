#pragma once
// Shows where the current level lies within its stage: one bar per level of the stage (done,
// current, still to come) and the icons of the current and the next stage. Drawn once, at
// the start step.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

#include <string>
#include <vector>

namespace engine {
class Image;
}

namespace game {

class StageBar : public engine::Behaviour {
public:
    /// One per level of a stage; their number is the stage length.
    std::vector<engine::Ref<engine::Image>> barsCurrent;
    /// One per level of a stage, at the same positions; at least as many as barsCurrent.
    std::vector<engine::Ref<engine::Image>> barsFinished;
    engine::Ref<engine::Image> leftStage;   ///< Icon of the current stage.
    engine::Ref<engine::Image> rightStage;  ///< Icon of the next stage.
    /// Sprite resource names of the stage icons in stage order; they repeat when they run out.
    std::vector<std::string> stages;
    engine::Color finishedColor{1, 1, 1, 1};  ///< Bars of finished levels.
    engine::Color currentColor{1, 1, 1, 1};   ///< Bar of the current level.

    void Start();
    /// Colours the bars and picks the icons for zero-based level `level`.
    void Draw(int level);

    int currentLevelInStage() const { return currentlevel; }
    int currentStageIndex() const { return currentStage; }

private:
    int currentlevel = 0;
    int currentStage = 0;
};

}  // namespace game
