/*
 * Tests the three wait helpers against BoundedClock, a fake clock whose counters record how each
 * wait behaved. DelayMs has to end within one clock step after its time without pausing, even when
 * the 32-bit tick count wraps, and it processes events at least once even for zero. WaitSeconds
 * measures against seconds since midnight in single precision. It has to block, meaning pauses and
 * no event processing, and end near its time across midnight. SecondsBetween has to add a day when
 * `now` is earlier than `start`.
 */
#include "BoundedClock.h"
#include "Waits.h"

#include <QTest>

using namespace hvx;
using hvx::test::BoundedClock;

class TestWaits : public QObject {
    Q_OBJECT
private slots:
    void delayMs_data() {
        QTest::addColumn<quint32>("tickBase");
        QTest::addColumn<int>("ms");
        QTest::newRow("plain") << quint32(5000) << 300;
        // This starts 120 ticks before the wrap, so the 300 ms run past it.
        QTest::newRow("across the wrap-around") << quint32(0xFFFFFFFFu - 120) << 300;
        // 0xFFFFFFFF − 299 + 300 reaches 2^32 exactly, so the wait ends on tick 0.
        QTest::newRow("ends on the wrap") << quint32(0xFFFFFFFFu - 299) << 300;
        // 0xFFFF0000 is 65536 ticks before the wrap, and the 100000 ms cross it.
        QTest::newRow("long") << quint32(0xFFFF0000u) << 100000;
    }
    void delayMs() {
        QFETCH(quint32, tickBase);
        QFETCH(int, ms);
        BoundedClock clock;
        clock.tickBase = tickBase;
        // An exception thrown during the wait fails the row with its message instead of stopping
        // the whole run.
        try {
            DelayMs(clock, ms);
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
        QVERIFY2(clock.elapsedMs >= ms, qPrintable(QString::number(clock.elapsedMs)));
        // The clock moves in steps of `stepMs`, so the wait may overshoot by less than one step.
        QVERIFY2(clock.elapsedMs < ms + clock.stepMs, qPrintable(QString::number(clock.elapsedMs)));
        QCOMPARE(clock.pauseCalls, 0); // it keeps the window responsive
    }

    void delayZeroProcessesEventsOnce() {
        BoundedClock clock;
        DelayMs(clock, 0);
        QCOMPARE(clock.processEventsCalls, 1);
    }

    void waitSeconds_data() {
        QTest::addColumn<QTime>("start");
        QTest::addColumn<float>("seconds");
        QTest::newRow("morning") << QTime(10, 0, 0) << 2.5f;
        QTest::newRow("tenth") << QTime(10, 0, 0) << 0.1f;
        QTest::newRow("across midnight") << QTime(23, 59, 59, 200) << 2.0f;
        // This starts 10 ms before midnight, so the 0.1 s wait ends 90 ms after it.
        QTest::newRow("starts a tick before midnight") << QTime(23, 59, 59, 990) << 0.1f;
        QTest::newRow("ten seconds over midnight") << QTime(23, 59, 55) << 10.0f;
    }
    void waitSeconds() {
        QFETCH(QTime, start);
        QFETCH(float, seconds);
        BoundedClock clock;
        clock.start = QDateTime(QDate(2026, 12, 17), start);
        try {
            WaitSeconds(clock, seconds);
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
        // The seconds clock has single precision: near midnight it moves in steps of 8 ms.
        const double wanted = seconds * 1000.0;
        QVERIFY2(clock.elapsedMs >= wanted - 8, qPrintable(QString::number(clock.elapsedMs)));
        QVERIFY2(clock.elapsedMs < wanted + clock.stepMs + 8, qPrintable(QString::number(clock.elapsedMs)));
        // Blocking: no window events, a pause between readings.
        QCOMPARE(clock.processEventsCalls, 0);
        QVERIFY(clock.pauseCalls > 0);
    }

    void secondsBetween_data() {
        QTest::addColumn<float>("start");
        QTest::addColumn<float>("now");
        QTest::addColumn<double>("seconds");
        QTest::newRow("same day") << 100.0f << 103.5f << 3.5;
        // 86400 − 86399 + 1.5 gives 2.5 seconds across midnight.
        QTest::newRow("over midnight") << 86399.0f << 1.5f << 2.5;
        QTest::newRow("no time") << 500.0f << 500.0f << 0.0;
    }
    void secondsBetween() {
        QFETCH(float, start);
        QFETCH(float, now);
        QFETCH(double, seconds);
        QCOMPARE(SecondsBetween(start, now), seconds);
    }
};

QTEST_GUILESS_MAIN(TestWaits)
#include "tst_waits.moc"
