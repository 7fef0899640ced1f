#pragma once
#include "FakeClock.h"

#include <stdexcept>

namespace hvx::test {

// A FakeClock that throws once more than `limitMs` of its time has passed, so a wait that would
// never end fails the test at once instead of hanging it. Real sleeping is off.
class BoundedClock : public FakeClock {
public:
    qint64 limitMs = 3600 * 1000;
    BoundedClock() { realSleepMs = 0; }
    void processEvents() override {
        FakeClock::processEvents();
        check();
    }
    void pauseBriefly() override {
        FakeClock::pauseBriefly();
        check();
    }

private:
    void check() const {
        if (elapsedMs > limitMs) throw std::runtime_error("the wait did not end");
    }
};

} // namespace hvx::test
