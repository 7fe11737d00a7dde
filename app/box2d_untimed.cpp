// Box2D times the phases of every step with b2Timer for b2World::GetProfile, which the game
// never reads; on Linux each reading is a gettimeofday, some 6 % of a headless frame. These
// definitions take the place of the library's: they are linked into the program itself, and
// the shared library reaches b2Timer through the program's symbols first. The profile reads
// zero, as it does in Box2D's own build for platforms without a clock (the browser's).
#include <box2d/b2_timer.h>

b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const { return 0.0f; }
