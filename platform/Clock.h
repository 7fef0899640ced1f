#pragma once
#include <QDateTime>
#include <QString>
#include <cstdint>

namespace hvx {

// Every wait of the programs reads time through this, so tests can run a 10-second limit,
// midnight or the tick counter's wrap-around without waiting for them.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Seconds since midnight with fraction, single precision like the old Timer function.
    virtual float secondsSinceMidnight() const = 0;
    // Millisecond tick counter, 32 bits, wraps around.
    virtual std::uint32_t tickCount() const = 0;
    // Let the window process its pending events (and sleep a moment so a polling loop idles).
    virtual void processEvents() = 0;
    // A blocking wait's pause between two readings: no window events.
    virtual void pauseBriefly() = 0;
    // The date in the system's short form.
    virtual QString shortDateText() const;
};

class SystemClock : public Clock {
public:
    QDateTime now() const override;
    float secondsSinceMidnight() const override;
    std::uint32_t tickCount() const override;
    void processEvents() override;
    void pauseBriefly() override;
};

// Text of the seconds-since-midnight value as the old toolkit printed a single: up to seven
// significant digits, no trailing zeros.
QString secondsText(float seconds);

} // namespace hvx
