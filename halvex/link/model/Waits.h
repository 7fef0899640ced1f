#pragma once
#include <cstdint>

namespace hvx {

class Clock;

// Waits `ms` milliseconds on the tick counter, letting the window process its events (at least
// once, also for 0). Correct across the counter's wrap-around.
void DelayMs(Clock& clock, std::int32_t ms);

// Waits `seconds` on the seconds-since-midnight clock without processing window events.
// Correct across midnight.
void WaitSeconds(Clock& clock, float seconds);

// Seconds from `start` to `now` on the seconds-since-midnight clock, a day added when midnight
// passed in between.
double SecondsBetween(float start, float now);
inline double SecondsSince(const Clock& clock, float start);

} // namespace hvx

#include "Clock.h"

inline double hvx::SecondsSince(const Clock& clock, float start) {
    return SecondsBetween(start, clock.secondsSinceMidnight());
}
