#include "Waits.h"

#include "SerialPort.h"

#include <algorithm>
#include <cmath>

namespace hvx {

namespace {

// Every port runs at 19200 baud, ten bits a byte: missing bytes cannot all be there sooner
// than this allows, so a wait for many of them need not wake for each one. It still looks at
// least this often, in case the line is quicker than its rate (a pseudo-terminal).
constexpr double LineBytesPerMs = 1.92;
constexpr int LongestLineSleepMs = 50;

} // namespace

double SecondsBetween(float start, float now) {
    double d = static_cast<double>(now) - static_cast<double>(start);
    if (d < 0) d += 86400.0;
    return d;
}

WaitLimit WaitLimit::moreThan(double seconds, float start) { return {Kind::MoreThanSeconds, seconds, start}; }

WaitLimit WaitLimit::atLeast(double seconds, float start) { return {Kind::AtLeastSeconds, seconds, start}; }

WaitLimit WaitLimit::ticks(std::uint32_t ms, std::uint32_t start) { return {Kind::Ticks, double(ms), double(start)}; }

double WaitLimit::passed(const Clock& clock) const {
    if (m_kind == Kind::Ticks)
        return static_cast<std::uint32_t>(clock.tickCount() - static_cast<std::uint32_t>(m_start));
    return SecondsBetween(static_cast<float>(m_start), clock.secondsSinceMidnight());
}

bool WaitLimit::reached(double passed) const {
    return m_kind == Kind::MoreThanSeconds ? passed > m_amount : passed >= m_amount;
}

int WaitLimit::msLeft(double passed) const {
    if (reached(passed)) return 0;
    const double left = m_amount - passed;
    const double ms = m_kind == Kind::Ticks ? left : left * 1000.0;
    // "More than" is reached only a moment after the amount.
    const int extra = m_kind == Kind::MoreThanSeconds ? 1 : 0;
    return std::max(1, static_cast<int>(std::clamp(std::ceil(ms), 0.0, 86400000.0)) + extra);
}

bool WaitUntil(Clock& clock, Waiting how, const WaitLimit& limit, SerialPort* port, int count,
               const std::function<void()>& afterSleep) {
    int seen = -1;
    for (;;) {
        int have = 0;
        if (port) {
            have = port->bytesWaiting();
            if (have >= count) return true;
        }
        const double passed = limit.passed(clock);
        if (limit.reached(passed)) return false;
        const int ms = limit.msLeft(passed);
        // While bytes keep coming, the missing ones cannot all be there sooner than the line
        // allows: no need to wake for each. A quiet line is watched for its next byte.
        const bool coming = have > 0 && have != seen;
        seen = have;
        const int lineMs = static_cast<int>((count - have) / LineBytesPerMs);
        if (coming && lineMs > 1)
            clock.sleep(how, std::min({ms, lineMs, LongestLineSleepMs}), nullptr);
        else
            clock.sleep(how, ms, port);
        if (afterSleep) afterSleep();
    }
}

void DelayMs(Clock& clock, std::int32_t ms) {
    const WaitLimit limit = WaitLimit::ticks(ms < 0 ? 0u : static_cast<std::uint32_t>(ms), clock.tickCount());
    do {
        clock.sleep(Waiting::Responsive, limit.msLeft(clock), nullptr);
    } while (!limit.reached(clock));
}

void WaitSeconds(Clock& clock, float seconds) {
    WaitUntil(clock, Waiting::Blocking, WaitLimit::atLeast(seconds, clock.secondsSinceMidnight()));
}

} // namespace hvx
