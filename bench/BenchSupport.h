#pragma once
#include <sys/resource.h>

namespace hvx::bench {

// 19200 baud at ten bits a byte.
constexpr double LineBytesPerSecond = 1920.0;

// CPU time (user and system) this process has used so far, in seconds.
inline double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

} // namespace hvx::bench
