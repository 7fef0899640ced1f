#pragma once
#include "Clock.h"

#include <cstdint>
#include <functional>

namespace hvx {

class SerialPort;

// When a wait ends, read on the clock it is measured on.
class WaitLimit {
public:
    // More than `seconds` after `start` on the seconds-since-midnight clock (the exchanges'
    // limits and pauses).
    static WaitLimit moreThan(double seconds, float start);
    // At least `seconds` after `start` on the seconds clock.
    static WaitLimit atLeast(double seconds, float start);
    // At least `ms` after `start` on the tick counter.
    static WaitLimit ticks(std::uint32_t ms, std::uint32_t start);

    // Time passed since the start, in the limit's own unit (one reading of the clock).
    double passed(const Clock& clock) const;
    bool reached(double passed) const;
    bool reached(const Clock& clock) const { return reached(passed(clock)); }
    // How long a sleep may last before the limit can be reached: at least 1 while it is not.
    int msLeft(double passed) const;
    int msLeft(const Clock& clock) const { return msLeft(passed(clock)); }

private:
    enum class Kind { MoreThanSeconds, AtLeastSeconds, Ticks };
    WaitLimit(Kind kind, double amount, double start) : m_kind(kind), m_amount(amount), m_start(start) {}

    Kind m_kind;
    double m_amount;
    double m_start;
};

// The one way the programs wait for the scanner or for time. Sleeps on the clock, never
// spinning, until `port` (when given) holds at least `count` bytes - true - or `limit` is
// reached - false; the bytes are looked at before the limit. Responsive waits let the window
// handle its events while they sleep; blocking ones do not. `afterSleep` runs after every
// sleep (a window checks there that it still exists, and may throw).
bool WaitUntil(Clock& clock, Waiting how, const WaitLimit& limit, SerialPort* port = nullptr, int count = 0,
               const std::function<void()>& afterSleep = {});

// Waits `ms` milliseconds on the tick counter, letting the window process its events (at least
// once, also for 0). Correct across the counter's wrap-around.
void DelayMs(Clock& clock, std::int32_t ms);

// Waits `seconds` on the seconds-since-midnight clock without processing window events.
// Correct across midnight.
void WaitSeconds(Clock& clock, float seconds);

// Seconds from `start` to `now` on the seconds-since-midnight clock, a day added when midnight
// passed in between.
double SecondsBetween(float start, float now);
inline double SecondsSince(const Clock& clock, float start) {
    return SecondsBetween(start, clock.secondsSinceMidnight());
}

} // namespace hvx
