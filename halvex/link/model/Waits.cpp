#include "Waits.h"

#include "Clock.h"

namespace hvx {

double SecondsBetween(float start, float now) {
    double d = static_cast<double>(now) - static_cast<double>(start);
    if (d < 0) d += 86400.0;
    return d;
}

void DelayMs(Clock& clock, std::int32_t ms) {
    const std::uint32_t start = clock.tickCount();
    const std::uint32_t wanted = ms < 0 ? 0u : static_cast<std::uint32_t>(ms);
    do {
        clock.processEvents();
    } while (static_cast<std::uint32_t>(clock.tickCount() - start) < wanted);
}

void WaitSeconds(Clock& clock, float seconds) {
    const float start = clock.secondsSinceMidnight();
    while (SecondsBetween(start, clock.secondsSinceMidnight()) < seconds) clock.pauseBriefly();
}

} // namespace hvx
