#pragma once
// The content author's reload (--dev): F5 checks the content folder from disk and, when it
// is clean, reloads the level scene with fresh templates. Problems go to the log and to a
// message box at the top of the screen; the run goes on with what it had.

#include "engine/core/handle.h"

#include <string>
#include <vector>

namespace engine {
class Object;
class World;
}  // namespace engine

namespace app {

class DevReload {
public:
    /// Before the world's frame: reloads when F5 went down this frame.
    void BeforeFrame(engine::World& world);
    /// Checks and reloads now. True when the level was reloaded.
    bool Reload(engine::World& world);
    /// The problems of the last reload; empty when it went through.
    const std::vector<std::string>& problems() const { return problems_; }
    /// Shows `problems` in the message box at the top of the screen under `title`.
    void ShowProblems(engine::World& world, const std::vector<std::string>& problems,
                      const std::string& title);

private:
    std::vector<std::string> problems_;
    engine::Ref<engine::Object> message_;
};

}  // namespace app
