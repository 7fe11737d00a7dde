#pragma once
// How long ago the program was launched, for start-up figures: on Linux from the kernel's
// record of when the process started (so loading the program and its libraries counts), on
// other systems from the first call.

namespace engine {

/// Seconds since the process started; NOTE: the kernel keeps the start in 10 ms ticks.
double SecondsSinceLaunch();

}  // namespace engine
