#include "Clock.h"
#include "SerialPort.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QThread>
#include <QTimer>

namespace hvx {

QString Clock::shortDateText() const {
    return QLocale::system().toString(now().date(), QLocale::ShortFormat);
}

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }

float SystemClock::secondsSinceMidnight() const {
    const QTime t = QTime::currentTime();
    return static_cast<float>(t.msecsSinceStartOfDay()) / 1000.0f;
}

std::uint32_t SystemClock::tickCount() const {
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return static_cast<std::uint32_t>(timer.elapsed());
}

void SystemClock::processEvents() { QCoreApplication::processEvents(); }

void SystemClock::sleep(Waiting how, int ms, SerialPort* port) {
    if (how == Waiting::Blocking) {
        // No event loop at all: the window's input stays queued, only the line can wake us.
        if (port)
            port->waitForInput(ms);
        else if (ms > 0)
            QThread::msleep(static_cast<unsigned long>(ms));
        return;
    }
    // The dispatcher sleeps until an event comes: the window's, the open port's own read
    // notifier (so arriving bytes wake it too) or this timer.
    QTimer limit;
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer);
    limit.start(ms > 0 ? ms : 0);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

QString secondsText(float seconds) {
    QString s = QString::number(static_cast<double>(seconds), 'g', 7);
    // 'g' may choose an exponent for tiny values; the clock never goes below 1e-3 except 0.
    if (s.contains('e')) s = QString::number(static_cast<double>(seconds), 'f', 3);
    return s;
}

} // namespace hvx
