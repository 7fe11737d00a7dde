#include "engine/platform/quit_signals.h"

#include <SDL.h>

#include <csignal>
#include <initializer_list>

namespace engine {

#if defined(__EMSCRIPTEN__)
void InstallQuitSignals() {}
int QuitSignal() { return 0; }
void ClearQuitSignal() {}
#else
namespace {
volatile std::sig_atomic_t noted = 0;

extern "C" void NoteQuitSignal(int sig) { noted = sig; }
}  // namespace

void InstallQuitSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = &NoteQuitSignal;
    sigemptyset(&action.sa_mask);
    // Restarted system calls keep a blocking write from failing; the reset makes a second
    // signal end a run that no longer reaches its next frame.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &action, nullptr);
}

int QuitSignal() { return noted; }

void ClearQuitSignal() { noted = 0; }
#endif

}  // namespace engine
