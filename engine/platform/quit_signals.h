#pragma once
// Ending a run when told: SIGTERM, SIGINT and SIGHUP (a closed terminal) are noted and the
// run loop ends at its next frame, saving and closing like any other quit. A second signal
// of the same kind ends the program at once. The browser has no signals; there this does
// nothing.

namespace engine {

/// Installs the handlers. Call before SDL starts any subsystem: SDL leaves handlers it finds
/// in place, and otherwise turns these signals into quit events only a window run reads.
void InstallQuitSignals();
/// The signal that asked the run to end, or 0.
int QuitSignal();
/// For tests: forgets a noted signal.
void ClearQuitSignal();

}  // namespace engine
