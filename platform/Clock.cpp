#include "Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QThread>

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

void SystemClock::processEvents() {
    QCoreApplication::processEvents();
    QThread::msleep(1);
}

void SystemClock::pauseBriefly() { QThread::msleep(1); }

QString secondsText(float seconds) {
    QString s = QString::number(static_cast<double>(seconds), 'g', 7);
    // 'g' may choose an exponent for tiny values; the clock never goes below 1e-3 except 0.
    if (s.contains('e')) s = QString::number(static_cast<double>(seconds), 'f', 3);
    return s;
}

} // namespace hvx
