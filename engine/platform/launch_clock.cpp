#include "engine/platform/launch_clock.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#if defined(__linux__)
#include <unistd.h>
#endif

namespace engine {
namespace {

// The start in seconds after boot, from field 22 of /proc/self/stat; negative when unknown.
// The name in field 2 may hold spaces and parentheses, so fields are counted after its last ')'.
double ProcessStartAfterBoot() {
#if defined(__linux__)
    std::FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f) return -1;
    char buf[1024];
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = '\0';
    const char* p = std::strrchr(buf, ')');
    if (!p) return -1;
    // Field 3 follows the name; the start time is field 22.
    for (int field = 2; field < 22 && p; ++field) p = std::strchr(p + 1, ' ');
    if (!p) return -1;
    unsigned long long ticks = 0;
    if (std::sscanf(p + 1, "%llu", &ticks) != 1) return -1;
    const long hz = sysconf(_SC_CLK_TCK);
    return hz > 0 ? static_cast<double>(ticks) / static_cast<double>(hz) : -1;
#else
    return -1;
#endif
}

double SecondsAfterBoot() {
#if defined(__linux__)
    timespec t{};
    if (clock_gettime(CLOCK_BOOTTIME, &t) != 0) return -1;
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
#else
    return -1;
#endif
}

}  // namespace

double SecondsSinceLaunch() {
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point firstCall = Clock::now();
    static const double startAfterBoot = ProcessStartAfterBoot();
    const double now = SecondsAfterBoot();
    if (startAfterBoot >= 0 && now >= startAfterBoot) return now - startAfterBoot;
    return std::chrono::duration<double>(Clock::now() - firstCall).count();
}

}  // namespace engine
