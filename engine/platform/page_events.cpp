#include "engine/platform/page_events.h"

#include "engine/ui/screen.h"

#include <utility>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

namespace engine {
namespace {

PageHooks& Hooks() {
    static PageHooks hooks;
    return hooks;
}

#if defined(__EMSCRIPTEN__)
void Call(const std::function<void()>& hook) {
    if (hook) hook();
}

EM_BOOL OnContextLost(int, const void*, void*) {
    Call(Hooks().contextLost);
    return EM_TRUE;  // preventDefault: without it the browser never restores the context
}

EM_BOOL OnContextRestored(int, const void*, void*) {
    // Emscripten enables the context's extensions once; a restored context has none on.
    EM_ASM({
        var context = GL.currentContext;
        if (context) {
            context.initExtensionsDone = false;
            GL.initExtensions(context);
        }
    });
    Call(Hooks().contextRestored);
    return EM_TRUE;
}
#endif

}  // namespace

void SetPageHooks(PageHooks hooks) {
    Hooks() = std::move(hooks);
#if defined(__EMSCRIPTEN__)
    emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_TRUE, &OnContextLost);
    emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_TRUE, &OnContextRestored);
#endif
}

}  // namespace engine

#if defined(__EMSCRIPTEN__)
// Called by the page's script.
extern "C" {
EMSCRIPTEN_KEEPALIVE void engine_page_hidden() { engine::Call(engine::Hooks().hidden); }
EMSCRIPTEN_KEEPALIVE void engine_page_shown() { engine::Call(engine::Hooks().shown); }
// The safe area in drawable pixels, origin bottom-left; the page sends it on every change.
EMSCRIPTEN_KEEPALIVE void engine_set_safe_area(int x, int y, int width, int height) {
    if (x < 0 || y < 0 || width < 1 || height < 1) return;
    engine::Screen::SetSafeArea({static_cast<float>(x), static_cast<float>(y),
                                 static_cast<float>(width), static_cast<float>(height)});
}
}
#endif
