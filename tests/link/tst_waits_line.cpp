// Waits on the real clock and a real serial port: a pseudo-terminal whose far end the test
// plays. Bounds are generous; what matters is what ends a wait, not how fast.
#include "Clock.h"
#include "PortMap.h"
#include "SerialPort.h"
#include "Waits.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using namespace hvx;

namespace {

// Far below every limit below, far above any scheduling delay.
constexpr int kSoonMs = 100;
// The waits count seconds since midnight in single precision:
// late in the day a reading is only good to about 8 ms, so a wait may end that much
// before its limit by the test's finer clock.
constexpr double kClockGrainMs = 20;
constexpr double kLongLimitSeconds = 20.0;

// Counts the events it is sent, and notes when the first came.
class Receiver : public QObject {
public:
    QElapsedTimer since;
    qint64 firstAt = -1;
    int handled = 0;
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User) return QObject::event(e);
        if (handled++ == 0) firstAt = since.elapsed();
        return true;
    }
};

// A pseudo-terminal mapped to COM1 and a real port on it, opened.
struct Line {
    QTemporaryDir dir;
    int far = -1;
    std::unique_ptr<SerialPort> port;
    std::thread actor;

    bool open() {
        int device = -1;
        char name[256] = {};
        if (::openpty(&far, &device, name, nullptr, nullptr) != 0) return false;
        termios raw{};
        ::tcgetattr(far, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(far, TCSANOW, &raw);
        {
            QSettings conf(dir.filePath(QStringLiteral("ports.conf")), QSettings::IniFormat);
            conf.setValue(QStringLiteral("Ports/COM1"), QString::fromLocal8Bit(name));
        }
        port = makeQtSerialPort(PortMap(dir.filePath(QStringLiteral("ports.conf"))));
        port->setPortNumber(1);
        port->open();
        // The port holds the device now; the test's own copy would keep it up after a hang-up.
        ::close(device);
        return true;
    }
    // Runs `what` on another thread after `ms`, while the test's thread waits.
    template <class F> void after(int ms, F what) {
        actor = std::thread([ms, what] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            what();
        });
    }
    void send(const char* bytes) {
        const int fd = far;
        after(kSoonMs, [fd, bytes] { [[maybe_unused]] const auto n = ::write(fd, bytes, ::strlen(bytes)); });
    }
    void hangUp() {
        const int fd = far;
        far = -1;
        after(kSoonMs, [fd] { ::close(fd); });
    }
    // Waits on the real clock the way `responsive` says, for `count` bytes on the port (none: a
    // pause that does not watch the port) or more than `seconds`.
    bool wait(bool responsive, double seconds, int count) {
        SystemClock clock;
        return WaitUntil(clock, responsive ? Waiting::Responsive : Waiting::Blocking,
                         WaitLimit::moreThan(seconds, clock.secondsSinceMidnight()), count > 0 ? port.get() : nullptr,
                         count);
    }
    ~Line() {
        if (actor.joinable()) actor.join();
        port.reset();
        if (far >= 0) ::close(far);
    }
};

} // namespace

class TestWaitsLine : public QObject {
    Q_OBJECT
private slots:
    void how_data() {
        QTest::addColumn<bool>("responsive");
        QTest::newRow("responsive") << true;
        QTest::newRow("blocking") << false;
    }

    void wakesForArrivingBytes_data() { how_data(); }
    void wakesForArrivingBytes() {
        QFETCH(bool, responsive);
        Line line;
        QVERIFY(line.open());
        line.send("\x02\x06\r3\x03");
        QElapsedTimer waited;
        waited.start();
        const bool came = line.wait(responsive, kLongLimitSeconds, 5);
        const qint64 ms = waited.elapsed();
        QVERIFY(came);
        QVERIFY2(ms < kLongLimitSeconds * 1000 / 4, qPrintable(QString::number(ms)));
        QCOMPARE(line.port->readAll(), QByteArray("\x02\x06\r3\x03"));
    }

    // Fewer bytes than the wait needs: it ends at its limit, not before, with what came kept.
    void endsAtItsLimitOtherwise_data() {
        QTest::addColumn<bool>("responsive");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("responsive, silent") << true << QByteArray();
        QTest::newRow("blocking, silent") << false << QByteArray();
        QTest::newRow("responsive, too few") << true << QByteArray("\x02\x06");
        QTest::newRow("blocking, too few") << false << QByteArray("\x02\x06");
    }
    void endsAtItsLimitOtherwise() {
        QFETCH(bool, responsive);
        QFETCH(QByteArray, sent);
        Line line;
        QVERIFY(line.open());
        if (!sent.isEmpty()) line.send(sent.constData());
        const double limit = 0.6;
        QElapsedTimer waited;
        waited.start();
        const bool came = line.wait(responsive, limit, 5);
        const qint64 ms = waited.elapsed();
        QVERIFY(!came);
        QVERIFY2(ms >= limit * 1000 - kClockGrainMs, qPrintable(QString::number(ms)));
        QVERIFY2(ms < limit * 1000 + 3000, qPrintable(QString::number(ms)));
        QCOMPARE(line.port->readAll(), sent);
    }

    // The far end goes away in the middle of a wait: the port's failure ends it long before its
    // limit, and the port stays the window's to close.
    void hangUpEndsTheWaitWithTheFailure_data() { how_data(); }
    void hangUpEndsTheWaitWithTheFailure() {
        QFETCH(bool, responsive);
        Line line;
        QVERIFY(line.open());
        line.hangUp();
        QElapsedTimer waited;
        waited.start();
        QString failure;
        try {
            line.wait(responsive, kLongLimitSeconds, 5);
        } catch (const SerialError& e) {
            failure = e.message();
        }
        QVERIFY2(waited.elapsed() < kLongLimitSeconds * 1000 / 4, qPrintable(QString::number(waited.elapsed())));
        QVERIFY2(failure.contains(QStringLiteral("COM1")), qPrintable(failure));
        QVERIFY(line.port->isOpen());
        QVERIFY_THROWS_EXCEPTION(SerialError, line.port->readAll());
        line.port->close();
        QVERIFY(!line.port->isOpen());
    }

    // A pause that does not watch the line, on a line that has hung up, still lasts its time:
    // the dead device does not cut it short, and its failure waits for the next read.
    void pauseOnAHungUpLineLastsItsTime_data() { how_data(); }
    void pauseOnAHungUpLineLastsItsTime() {
        QFETCH(bool, responsive);
        Line line;
        QVERIFY(line.open());
        ::close(line.far);
        line.far = -1;
        QElapsedTimer waited;
        waited.start();
        const double pause = 0.4;
        line.wait(responsive, pause, 0);
        QVERIFY2(waited.elapsed() >= pause * 1000 - kClockGrainMs, qPrintable(QString::number(waited.elapsed())));
        QVERIFY_THROWS_EXCEPTION(SerialError, line.port->readAll());
    }

    // An event that comes in the middle of a responsive wait is handled then; a blocking wait
    // leaves it queued until the window runs again.
    void windowEventsDuringTheWait_data() { how_data(); }
    void windowEventsDuringTheWait() {
        QFETCH(bool, responsive);
        Line line;
        QVERIFY(line.open());
        Receiver receiver;
        Receiver* target = &receiver;
        line.after(kSoonMs, [target] { QCoreApplication::postEvent(target, new QEvent(QEvent::User)); });
        receiver.since.start();
        const double limit = 0.8;
        line.wait(responsive, limit, 1);
        const qint64 ended = receiver.since.elapsed();
        line.actor.join();
        if (responsive) {
            QCOMPARE(receiver.handled, 1);
            QVERIFY2(receiver.firstAt < ended, qPrintable(QStringLiteral("%1 %2").arg(receiver.firstAt).arg(ended)));
        } else {
            QCOMPARE(receiver.handled, 0);
            QCoreApplication::processEvents();
            QCOMPARE(receiver.handled, 1);
        }
        QVERIFY2(ended >= limit * 1000 - kClockGrainMs, qPrintable(QString::number(ended)));
    }
};

QTEST_GUILESS_MAIN(TestWaitsLine)
#include "tst_waits_line.moc"
