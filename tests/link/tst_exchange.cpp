/*
 * Runs Exchange against a fake serial port and a BoundedClock whose elapsed time and call counts
 * the tests read back. It checks how Exchange opens and closes the port, sends frames, waits for
 * or reads replies and drops waiting input. Rig holds the fake factory, the port it created and
 * the clock; line() reaches the fake line, which records opens, closes and writes and can be told
 * to fail or to answer each write. DripClock lets bytes arrive on each event pass, so reads can be
 * counted against delays.
 */
#include "Exchange.h"
#include "BoundedClock.h"
#include "FakeSerialPort.h"
#include "Frames.h"

#include <QTest>

using namespace hvx;
using namespace hvx::test;

namespace {

// A clock whose every window-event pass lets the scanner send one more byte.
struct DripClock : BoundedClock {
    // This is the factory's own line, so bytes received here reach the port that Exchange reads.
    std::shared_ptr<FakeLine> line;
    void processEvents() override {
        BoundedClock::processEvents();
        // Only an open line takes bytes, so nothing arrives before open().
        if (line->isOpen) line->receive("x");
    }
};

struct Rig {
    FakeSerialPortFactory ports;
    // Created from ports during construction, so ports must be declared first.
    std::unique_ptr<SerialPort> port = ports.create();
    BoundedClock clock;
    FakeLine& line() { return *ports.line; }
};

} // namespace

class TestExchange : public QObject {
    Q_OBJECT
private slots:
    void opensAfterClosingAndSendsOneWrite() {
        Rig rig;
        rig.port->setPortNumber(2);
        rig.port->open();
        {
            Exchange ex(*rig.port, rig.clock);
            ex.open(4, QStringLiteral("19200,n,8,1"));
            // The port left open beforehand is closed first, then opened again as port 4.
            QCOMPARE(rig.line().closes, 1); // the open port was closed first
            QCOMPARE(rig.line().openPort, 4);
            QCOMPARE(rig.port->settings(), QStringLiteral("19200,n,8,1"));
            ex.send(EraseFrame({}));
            QCOMPARE(rig.line().writes, QList<QByteArray>({EraseFrame({})}));
            QVERIFY(rig.port->isOpen());
        }
        // Destroying the Exchange closes the port, which is the second close.
        QVERIFY(!rig.port->isOpen());
        QCOMPARE(rig.line().closes, 2);
    }

    void portClosedWhenAnErrorLeaves_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("kind");
        QTest::newRow("write fails") << "write" << int(SerialError::Kind::Io);
        QTest::newRow("port number rejected") << "number" << int(SerialError::Kind::InvalidPort);
        QTest::newRow("port in use") << "open" << int(SerialError::Kind::InUse);
    }
    void portClosedWhenAnErrorLeaves() {
        QFETCH(QString, failure);
        QFETCH(int, kind);
        Rig rig;
        // Every write fails from the first one, so send throws unless open already has.
        rig.line().failWritesAfter = 0;
        rig.port->open(); // left open by an earlier exchange
        int caught = -1;
        try {
            Exchange ex(*rig.port, rig.clock);
            if (failure == "open") {
                ex.open(1);
                rig.line().openFails = SerialError::Kind::InUse;
                ex.open(1);
            } else {
                // Port number 0 is rejected by open; port 1 opens, and the send that follows then
                // fails.
                ex.open(failure == "number" ? 0 : 1);
            }
            ex.send(LinkCheckFrame({}));
        } catch (const SerialError& e) {
            caught = int(e.kind());
        }
        QCOMPARE(caught, kind);
        // Both the port and the fake line must report closed after the exception leaves the
        // Exchange.
        QVERIFY(!rig.port->isOpen());
        QVERIFY(!rig.line().isOpen);
    }

    void waitForBytes_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("limit");
        QTest::addColumn<QTime>("start");
        QTest::addColumn<bool>("responsive");
        QTest::addColumn<bool>("came");
        QTest::newRow("ack, responsive") << MakeAckFrame() << 5 << 10.0 << QTime(9, 0) << true << true;
        QTest::newRow("ack, blocking") << MakeAckFrame() << 5 << 3.0 << QTime(9, 0) << false << true;
        QTest::newRow("silence, responsive") << QByteArray() << 5 << 10.0 << QTime(9, 0) << true << false;
        QTest::newRow("silence, blocking") << QByteArray() << 10 << 3.0 << QTime(9, 0) << false << false;
        QTest::newRow("too few bytes") << QByteArray("\x02\x06\x0D", 3) << 5 << 3.0 << QTime(9, 0) << true << false;
        QTest::newRow("silence over midnight") << QByteArray() << 5 << 10.0 << QTime(23, 59, 55) << true << false;
        // Starts 200 ms before midnight with a half-second limit.
        QTest::newRow("fraction over midnight") << QByteArray() << 5 << 0.5 << QTime(23, 59, 59, 800) << false << false;
    }
    void waitForBytes() {
        QFETCH(QByteArray, answer);
        QFETCH(int, count);
        QFETCH(double, limit);
        QFETCH(QTime, start);
        QFETCH(bool, responsive);
        QFETCH(bool, came);
        Rig rig;
        rig.clock.start = QDateTime(QDate(2026, 3, 1), start);
        // Each write is answered with the row's bytes.
        rig.line().responder = [&](const QByteArray&) { return answer; };
        Exchange ex(*rig.port, rig.clock);
        ex.open(1);
        ex.send(EraseFrame({}));
        bool result = false;
        try {
            result = ex.waitForBytes(count, limit, responsive ? Exchange::Responsive : Exchange::Blocking);
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
        QCOMPARE(result, came);
        if (came) {
            // Bytes already waiting are seen without the clock moving.
            QCOMPARE(rig.clock.elapsedMs, 0);
        } else {
            // More than the limit, and not much more (float seconds move in 8 ms steps near midnight).
            QVERIFY2(rig.clock.elapsedMs > limit * 1000 - 8, qPrintable(QString::number(rig.clock.elapsedMs)));
            QVERIFY2(rig.clock.elapsedMs <= limit * 1000 + rig.clock.stepMs + 8,
                     qPrintable(QString::number(rig.clock.elapsedMs)));
            // A responsive wait must not pause, and a blocking wait must not pump events.
            QCOMPARE(responsive ? rig.clock.pauseCalls : rig.clock.processEventsCalls, 0);
        }
        // waitForBytes leaves the bytes in place; readAll then returns them once.
        QCOMPARE(ex.readAll(), answer);
        QCOMPARE(ex.readAll(), QByteArray());
    }

    void pauseIsMoreThanTheTime() {
        Rig rig;
        rig.clock.stepMs = 100;
        Exchange ex(*rig.port, rig.clock);
        ex.pause(1.0, Exchange::Blocking);
        // Exactly 1 s has not passed "more than 1 s"; the next reading has.
        QCOMPARE(rig.clock.elapsedMs, 1100);
        QCOMPARE(rig.clock.processEventsCalls, 0);
    }

    void readRepeatedlyReadsThenDelays() {
        FakeSerialPortFactory ports;
        DripClock clock;
        clock.line = ports.line;
        auto port = ports.create();
        Exchange ex(*port, clock);
        ex.open(1);
        // Each DelayMs(20) is two event passes, each brings one byte; the first read comes
        // before any delay and the bytes of the last delay stay unread.
        QCOMPARE(ex.readRepeatedly(3, 20), QByteArray("xxxx"));
        // Three delays of 20 ms each.
        QCOMPARE(clock.elapsedMs, 60);
        QCOMPARE(ex.readAll(), QByteArray("xx"));
    }

    void clearInputDropsWaitingBytes() {
        Rig rig;
        Exchange ex(*rig.port, rig.clock);
        ex.open(1);
        rig.line().receive(MakeNakFrame());
        ex.clearInput();
        // The NAK frame that had arrived is gone.
        QCOMPARE(ex.port().bytesWaiting(), 0);
    }
};

QTEST_GUILESS_MAIN(TestExchange)
#include "tst_exchange.moc"
