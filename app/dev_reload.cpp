/*
 * Lets a content author press F5 to check the content folder and restart the level from it.
 * BeforeFrame watches for the key and calls Reload, which either shows the problems and leaves the
 * running level alone, or refreshes the templates and reloads the scene. The message box is made
 * on first use and then reused.
 */
#include "app/dev_reload.h"

#include "app/content_check.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/framework/sa.h"

#include <algorithm>

namespace app {

namespace {
constexpr size_t kShownLines = 12;  // the box holds about this many at the smallest size
}

void DevReload::BeforeFrame(engine::World& world) {
    const auto& down = world.input().downThisFrame;
    if (std::find(down.begin(), down.end(), "f5") != down.end()) Reload(world);
}

bool DevReload::Reload(engine::World& world) {
    engine::Log::Info("dev: F5, checking " + world.assetsDir());
    problems_ = CheckContent(world.assetsDir());
    // Returns before any template is touched, so the level in play keeps what it was built from.
    if (!problems_.empty()) {
        for (const std::string& p : problems_) engine::Log::Error("dev: " + p);
        engine::Log::Error("dev: content has " + std::to_string(problems_.size()) +
                           " problem(s); the level was not reloaded");
        ShowProblems(world, problems_, "Content problems (F5 after fixing):");
        return false;
    }
    if (engine::Object* m = message_.get()) m->SetActive(false);
    // Must precede the scene reload, or the new level would be built from the old templates.
    world.resources().ReloadTemplates();
    engine::Log::Info("dev: content clean, reloading the level");
    game::SA::ReloadScene(1);
    return true;
}

// Does not log by itself, yet the text points to the log for the rest, so callers should log the
// problems first, as Reload does.
void DevReload::ShowProblems(engine::World& world, const std::vector<std::string>& problems,
                             const std::string& title) {
    if (!message_) {
        const engine::Template* t = world.resources().LoadTemplate("UI/DevMessage");
        if (!t) return;  // the log has it
        engine::Object* o = engine::Instantiate(*t);
        if (!o) return;
        // The box has to survive the scene reload to be reused by later calls.
        engine::DontDestroyOnLoad(o);
        message_ = o;
    }
    std::string text = title + "\n";
    // Paths inside the content folder are shown from it, which keeps the lines short.
    const std::string prefix = world.assetsDir() + "/";
    for (size_t i = 0; i < problems.size() && i < kShownLines; ++i) {
        const std::string& p = problems[i];
        text += (p.rfind(prefix, 0) == 0 ? p.substr(prefix.size()) : p) + "\n";
    }
    // With 15 problems, 12 are listed and this line says 3 more.
    if (problems.size() > kShownLines)
        text += "... and " + std::to_string(problems.size() - kShownLines) + " more in the log";
    if (engine::Transform* box = message_->transform().Find("Box/Text"))
        if (auto* label = box->gameObject().GetComponent<engine::Text>()) label->text = text;
    message_->SetActive(true);
}

}  // namespace app
