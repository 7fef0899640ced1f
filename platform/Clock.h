#pragma once
#include <QDateTime>
#include <QString>
#include <cstdint>

namespace hvx {

class SerialPort;

// Whether the window handles its events while a wait sleeps.
enum class Waiting { Responsive, Blocking };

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
    // Let the window handle the events pending now; returns without sleeping.
    virtual void processEvents() = 0;
    // One sleep of a wait, never a spin: it returns once `ms` milliseconds have passed, or
    // sooner when input arrives on `port` (when given) or, responsive only, once the window
    // has handled events that came. Responsive also handles the pending events, even for 0 ms;
    // blocking handles none. A wait calls it again until its own condition or limit holds.
    virtual void sleep(Waiting how, int ms, SerialPort* port) = 0;
    // The date in the system's short form.
    virtual QString shortDateText() const;
};

class SystemClock : public Clock {
public:
    QDateTime now() const override;
    float secondsSinceMidnight() const override;
    std::uint32_t tickCount() const override;
    void processEvents() override;
    void sleep(Waiting how, int ms, SerialPort* port) override;
};

// Text of the seconds-since-midnight value as the old toolkit printed a single: up to seven
// significant digits, no trailing zeros.
QString secondsText(float seconds);

} // namespace hvx
