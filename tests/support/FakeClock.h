#pragma once
#include "Clock.h"

#include <QCoreApplication>
#include <QThread>

namespace hvx::test {

// A clock the test moves. Every sleep of a wait is one step of `stepMs`, whatever it asked for
// (responsive: processEvents, blocking: pauseBriefly; either may be overridden to script the
// line), so a 10-second limit passes in a few hundred steps; `realSleepMs` lets real I/O (a
// simulator on a pseudo-terminal) keep pace.
class FakeClock : public Clock {
public:
    QDateTime start = QDateTime(QDate(2026, 12, 17), QTime(10, 0, 0));
    qint64 elapsedMs = 0;
    std::uint32_t tickBase = 0;
    int stepMs = 10;
    int realSleepMs = 1;
    int processEventsCalls = 0;
    int pauseCalls = 0;
    QString dateText; // short date text; empty: yyyy/MM/dd of now()

    QDateTime now() const override { return start.addMSecs(elapsedMs); }
    float secondsSinceMidnight() const override {
        return static_cast<float>(now().time().msecsSinceStartOfDay()) / 1000.0f;
    }
    std::uint32_t tickCount() const override { return tickBase + static_cast<std::uint32_t>(elapsedMs); }
    void processEvents() override {
        ++processEventsCalls;
        QCoreApplication::processEvents();
        step();
    }
    // A blocking wait's sleep: no window events.
    virtual void pauseBriefly() {
        ++pauseCalls;
        step();
    }
    void sleep(Waiting how, int, SerialPort*) override {
        if (how == Waiting::Responsive)
            processEvents();
        else
            pauseBriefly();
    }
    QString shortDateText() const override {
        return dateText.isEmpty() ? now().date().toString(QStringLiteral("yyyy/MM/dd")) : dateText;
    }
    void advance(qint64 ms) { elapsedMs += ms; }
    double elapsedSeconds() const { return elapsedMs / 1000.0; }

private:
    void step() {
        if (realSleepMs > 0) QThread::msleep(static_cast<unsigned long>(realSleepMs));
        elapsedMs += stepMs;
    }
};

} // namespace hvx::test
