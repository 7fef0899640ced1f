// What WaitUntil asks of the clock: how long each sleep may last and whether the port may
// wake it, on a clock that records the sleeps and a line that the test feeds.
#include "FakeClock.h"
#include "FakeSerialPort.h"
#include "Waits.h"

#include <QTest>

using namespace hvx;
using namespace hvx::test;

namespace {

struct Sleep {
    Waiting how;
    int ms;
    bool watchesPort;
};

// Each sleep lasts what it asked for, or until the line's next scripted arrival when it watches
// the port; arrivals are (ms since the start, bytes).
struct RecordingClock : FakeClock {
    QList<Sleep> sleeps;
    QList<QPair<qint64, QByteArray>> arrivals;
    std::shared_ptr<FakeLine> line;

    RecordingClock() { realSleepMs = 0; }
    void sleep(Waiting how, int ms, SerialPort* port) override {
        sleeps << Sleep{how, ms, port != nullptr};
        qint64 until = elapsedMs + ms;
        if (port && !arrivals.isEmpty()) until = std::min(until, std::max(elapsedMs, arrivals.first().first));
        elapsedMs = until;
        while (!arrivals.isEmpty() && arrivals.first().first <= elapsedMs) line->receive(arrivals.takeFirst().second);
        if (sleeps.size() > 10000) throw std::runtime_error("the wait did not end");
    }
};

struct Rig {
    FakeSerialPortFactory ports;
    std::unique_ptr<SerialPort> port = ports.create();
    RecordingClock clock;
    Rig() {
        clock.line = ports.line;
        port->open();
    }
};

} // namespace

class TestWaitUntil : public QObject {
    Q_OBJECT
private slots:
    // A silent line: one sleep to the limit, watching the port, the way the row says (and a few
    // short ones more while the single-precision seconds clock catches up).
    void silentLineSleepsToItsLimit_data() {
        QTest::addColumn<bool>("responsive");
        QTest::newRow("responsive") << true;
        QTest::newRow("blocking") << false;
    }
    void silentLineSleepsToItsLimit() {
        QFETCH(bool, responsive);
        Rig r;
        const Waiting how = responsive ? Waiting::Responsive : Waiting::Blocking;
        QVERIFY(!WaitUntil(r.clock, how, WaitLimit::moreThan(3.0, r.clock.secondsSinceMidnight()), r.port.get(), 5));
        QVERIFY2(r.clock.sleeps.size() <= 6, qPrintable(QString::number(r.clock.sleeps.size())));
        for (const Sleep& s : r.clock.sleeps) {
            QVERIFY(s.how == how);
            QVERIFY(s.watchesPort);
        }
        QVERIFY(r.clock.sleeps.first().ms > 3000);
        QVERIFY(r.clock.elapsedMs > 3000);
        QVERIFY2(r.clock.elapsedMs <= 3008, qPrintable(QString::number(r.clock.elapsedMs)));
    }

    // A block streaming in at line rate: while bytes keep coming the wait does not wake for each
    // one, yet it never sleeps past the moment the block is complete by more than its longest
    // sleep; once the line falls quiet it watches the port again.
    void bytesComingAtLineRateAreNotWokenForOneByOne() {
        Rig r;
        // Two bytes a millisecond, 600 of them, then silence.
        for (int t = 1; t <= 300; ++t) r.clock.arrivals << qMakePair(qint64(t), QByteArray(2, 'x'));
        const bool came =
            WaitUntil(r.clock, Waiting::Blocking, WaitLimit::moreThan(3.5, r.clock.secondsSinceMidnight()), r.port.get(), 1025);
        QVERIFY(!came);
        int withoutPort = 0;
        for (const Sleep& s : r.clock.sleeps) {
            QVERIFY(s.ms <= 3501);
            if (!s.watchesPort) {
                ++withoutPort;
                QVERIFY2(s.ms <= 50, qPrintable(QString::number(s.ms)));
            }
        }
        QVERIFY2(withoutPort >= 5, qPrintable(QString::number(withoutPort)));
        // Far fewer sleeps than arrivals, and the last ones watch the port again.
        QVERIFY2(r.clock.sleeps.size() < 30, qPrintable(QString::number(r.clock.sleeps.size())));
        QVERIFY(r.clock.sleeps.last().watchesPort);
        QCOMPARE(r.port->bytesWaiting(), 600);
    }

    // The count is reached at once: no sleep at all. Reached later: the wait ends then.
    void endsWhenTheCountIsReached() {
        Rig r;
        r.ports.line->receive(QByteArray(5, 'a'));
        QVERIFY(WaitUntil(r.clock, Waiting::Responsive, WaitLimit::moreThan(10, r.clock.secondsSinceMidnight()),
                          r.port.get(), 5));
        QVERIFY(r.clock.sleeps.isEmpty());
        r.port->readAll();
        r.clock.arrivals << qMakePair(qint64(700), QByteArray(5, 'b'));
        QVERIFY(WaitUntil(r.clock, Waiting::Responsive, WaitLimit::moreThan(10, r.clock.secondsSinceMidnight()),
                          r.port.get(), 5));
        QCOMPARE(r.clock.elapsedMs, 700);
    }

    // What runs after each sleep may end the wait by throwing (a window that is gone).
    void afterSleepRunsAfterEverySleepAndMayEndIt() {
        Rig r;
        int calls = 0;
        bool thrown = false;
        try {
            WaitUntil(r.clock, Waiting::Responsive, WaitLimit::moreThan(10, r.clock.secondsSinceMidnight()), nullptr, 0,
                      [&] {
                          QCOMPARE(calls, r.clock.sleeps.size() - 1);
                          if (++calls == 1) throw 1;
                      });
        } catch (int) {
            thrown = true;
        }
        QVERIFY(thrown);
        QCOMPARE(r.clock.sleeps.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestWaitUntil)
#include "tst_waituntil.moc"
