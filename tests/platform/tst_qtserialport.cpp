/*
 * Exercises the port made by makeQtSerialPort against real pseudo-terminals. PtyDevice plays the
 * device end, mapPort writes a COM entry into a temporary ports.conf, and port() builds a port
 * through a PortMap read from that file. No event loop runs, so every wait is a real-time poll
 * with a bounded deadline. The tests cover input that must be discarded, exclusive opens across
 * symlinks and processes, the kind and message of each SerialError, and failures after the device
 * vanishes or before the port is opened.
 */
#include "PortMap.h"
#include "SerialPort.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <signal.h>
#include <sys/wait.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

using namespace hvx;

namespace {

// The far end of a pseudo-terminal, as a device would hold it. It keeps the device side open
// as well so the line stays up between the port's opens.
class PtyDevice {
public:
    PtyDevice() {
        // The master is non-blocking, so a read in received() returns at once instead of stalling
        // when poll reports nothing.
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        // On any failure m_slave stays -1, so ok() reports false and the tests stop at their first
        // check.
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) return;
        m_path = QString::fromLocal8Bit(::ptsname(m_master));
        // Raw mode on the device side stops the line discipline from echoing or translating bytes,
        // so what the port writes arrives at the master unchanged.
        m_slave = ::open(::ptsname(m_master), O_RDWR | O_NOCTTY);
        termios tio{};
        ::tcgetattr(m_slave, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(m_slave, TCSANOW, &tio);
    }
    ~PtyDevice() {
        if (m_slave >= 0) ::close(m_slave);
        if (m_master >= 0) ::close(m_master);
    }
    bool ok() const { return m_slave >= 0; }
    QString path() const { return m_path; }
    void send(const QByteArray& bytes) { QCOMPARE_EQ(::write(m_master, bytes.constData(), bytes.size()), bytes.size()); }
    // What arrived from the port within `ms` real milliseconds (returns once `want` bytes came).
    QByteArray received(int want, int ms = 2000) {
        QByteArray got;
        QElapsedTimer t;
        t.start();
        // Each poll waits at most 20 ms, so the deadline is checked again even when nothing
        // arrives.
        while (got.size() < want && t.elapsed() < ms) {
            pollfd p{m_master, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0) {
                char buf[512];
                const auto n = ::read(m_master, buf, sizeof buf);
                if (n > 0) got.append(buf, n);
            }
        }
        return got;
    }
    // Waits (real time, bounded) until the device side's input queue holds at least `bytes`;
    // false when they never arrive. A fixed pause would let a slow line pass the checks that
    // follow without the bytes they are about.
    bool settle(int bytes) {
        QElapsedTimer t;
        t.start();
        int queued = 0;
        // FIONREAD on the device side counts the bytes the master sent that wait in the queue the
        // port reads. A failing ioctl keeps the loop going until the deadline.
        while ((::ioctl(m_slave, FIONREAD, &queued) != 0 || queued < bytes) && t.elapsed() < 2000)
            QThread::msleep(2);
        return queued >= bytes;
    }

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_path;
};

// Another process that holds a port open until it is killed.
class OtherProcess {
public:
    // The child opens the port and reports through the pipe: '1' once it holds the port, '0' if
    // the open threw. The parent blocks on the read until one of these arrives.
    OtherProcess(const QString& conf, int com) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            char ok = '0';
            try {
                auto p = makeQtSerialPort(PortMap(conf));
                p->setPortNumber(com);
                p->open();
                ok = '1';
                [[maybe_unused]] auto n = ::write(ready[1], &ok, 1);
                // Pausing forever keeps the child's port open until the destructor sends SIGKILL.
                for (;;) ::pause();
            } catch (...) {
            }
            // _exit ends the child without running the test process's exit handlers or
            // destructors.
            [[maybe_unused]] auto n = ::write(ready[1], &ok, 1);
            ::_exit(1);
        }
        ::close(ready[1]);
        char c = 0;
        m_holding = ::read(ready[0], &c, 1) == 1 && c == '1';
        ::close(ready[0]);
    }
    ~OtherProcess() {
        // waitpid reaps the killed child, so its hold on the device is gone before the next open.
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    bool holding() const { return m_holding; }

private:
    pid_t m_pid = -1;
    bool m_holding = false;
};

} // namespace

class TestQtSerialPort : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_conf;

    // The QSettings object is destroyed at the end of each call, which writes the entry. A later
    // call for the same COM number overwrites the earlier path.
    void mapPort(int com, const QString& device) {
        QSettings s(m_conf, QSettings::IniFormat);
        s.setValue(QStringLiteral("Ports/COM%1").arg(com), device);
    }
    // A fresh PortMap is read on each call, so the port sees the latest entries.
    std::unique_ptr<SerialPort> port(int com) {
        auto p = makeQtSerialPort(PortMap(m_conf));
        p->setPortNumber(com);
        return p;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_conf = m_dir.filePath(QStringLiteral("ports.conf"));
    }

    // No event loop runs here: counting and reading must still see what the device sent.
    void pollsWithoutEvents() {
        PtyDevice dev;
        QVERIFY(dev.ok());
        mapPort(1, dev.path());
        auto p = port(1);
        p->open();
        QVERIFY(p->isOpen());
        QCOMPARE(p->bytesWaiting(), 0);
        QCOMPARE(p->readAll(), QByteArray());

        p->write(QByteArray("\x02PING\x0D\x03", 7));
        QCOMPARE(dev.received(7), QByteArray("\x02PING\x0D\x03", 7));

        const QByteArray reply("\x02\x06\x0D\x33\x03\x00\xFF", 7); // every byte value goes through
        dev.send(reply);
        // With no event loop to deliver data, bytesWaiting must itself pick up what the device
        // sent while this loop polls in real time.
        QElapsedTimer t;
        t.start();
        while (p->bytesWaiting() < reply.size() && t.elapsed() < 2000) QThread::msleep(2);
        QCOMPARE(p->bytesWaiting(), int(reply.size()));
        QCOMPARE(p->readAll(), reply);
        QCOMPARE(p->bytesWaiting(), 0);
        p->close();
        QVERIFY(!p->isOpen());
    }

    // Input sent before the open, input left unread at close, and input cleared by clearInput must
    // never reach readAll. settle() confirms that the bytes really were queued, so an empty read
    // shows they were discarded rather than delayed.
    void freshOpenAndCloseDiscardInput() {
        PtyDevice dev;
        QVERIFY(dev.ok());
        mapPort(1, dev.path());
        auto p = port(1);
        dev.send("before the open");
        QVERIFY(dev.settle(15));
        p->open();
        QCOMPARE(p->readAll(), QByteArray());

        dev.send("left unread");
        QVERIFY(dev.settle(11));
        QVERIFY(p->bytesWaiting() > 0);
        p->close();
        p->open();
        QCOMPARE(p->bytesWaiting(), 0);

        dev.send("dropped");
        QVERIFY(dev.settle(7));
        p->clearInput();
        QCOMPARE(p->readAll(), QByteArray());
    }

    // Port 1 opens the device through a symlink and port 2 by its real path. The second open must
    // fail with InUse, so both names must resolve to the same held device.
    void linkAndTargetAreOnePort() {
        PtyDevice dev;
        QVERIFY(dev.ok());
        const QString link = m_dir.filePath(QStringLiteral("scanner-link"));
        QFile::remove(link);
        QVERIFY(QFile::link(dev.path(), link));
        mapPort(1, link);
        mapPort(2, dev.path());
        auto first = port(1);
        first->open();
        dev.send("via link");
        QElapsedTimer t;
        t.start();
        while (first->bytesWaiting() < 8 && t.elapsed() < 2000) QThread::msleep(2);
        QCOMPARE(first->readAll(), QByteArray("via link"));
        // The same device under its own name is held by the first port.
        auto second = port(2);
        try {
            second->open();
            QFAIL("the second open succeeded");
        } catch (const SerialError& e) {
            QCOMPARE(e.kind(), SerialError::Kind::InUse);
        }
    }

    void openFailures_data() {
        QTest::addColumn<QString>("device"); // "pty": a live device, opened once already
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("says");
        QTest::newRow("missing device") << "/dev/hvx-no-such-port" << int(SerialError::Kind::NotFound) << "does not exist";
        QTest::newRow("link to nothing") << "dangling" << int(SerialError::Kind::NotFound) << "does not exist";
        QTest::newRow("held by another port") << "pty" << int(SerialError::Kind::InUse) << "is in use";
        QTest::newRow("held by another process") << "process" << int(SerialError::Kind::InUse) << "is in use";
        QTest::newRow("not a serial device") << "plain" << int(SerialError::Kind::Io) << "cannot be opened";
    }
    // For the pty and process rows the live device is held first, either by another port in this
    // process or by a forked child. The dangling and plain rows build a symlink to nothing or an
    // empty regular file.
    void openFailures() {
        QFETCH(QString, device);
        QFETCH(int, kind);
        QFETCH(QString, says);
        PtyDevice dev;
        QVERIFY(dev.ok());
        // These live at function scope so the holder outlasts the failing open and can be checked
        // and released afterwards.
        std::unique_ptr<SerialPort> holder;
        std::unique_ptr<OtherProcess> other;
        if (device == "process") {
            device = dev.path();
            mapPort(3, device);
            other = std::make_unique<OtherProcess>(m_conf, 3);
            QVERIFY(other->holding());
        } else if (device == "pty") {
            device = dev.path();
            mapPort(3, device);
            holder = port(3);
            holder->open();
        } else if (device == "dangling") {
            device = m_dir.filePath(QStringLiteral("dangling"));
            QFile::remove(device);
            QVERIFY(QFile::link(m_dir.filePath(QStringLiteral("nothing-here")), device));
        } else if (device == "plain") {
            device = m_dir.filePath(QStringLiteral("plain-file"));
            QFile f(device);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // Every row maps COM3 here; for the pty and process rows this rewrites the same path.
        mapPort(3, device);
        auto p = port(3);
        try {
            p->open();
            QFAIL("the open succeeded");
        } catch (const SerialError& e) {
            QCOMPARE(int(e.kind()), kind);
            QVERIFY2(e.message().contains(says), qPrintable(e.message()));
            // The message must name COM3 as well as the reason.
            QVERIFY2(e.message().contains(QStringLiteral("COM3")), qPrintable(e.message()));
        }
        QVERIFY(!p->isOpen());
        if (holder) {
            // The holder keeps working, and once it lets go the port opens.
            QVERIFY(holder->isOpen());
            holder->close();
            p->open();
            QVERIFY(p->isOpen());
        }
        if (other) {
            other.reset();
            p->open(); // the lock of a process that is gone does not hold the port
            QVERIFY(p->isOpen());
        }
    }

    void rejectedNumbers_data() {
        QTest::addColumn<int>("number");
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -1;
    }
    // setPortNumber itself must throw InvalidPort for numbers below 1, before any open.
    void rejectedNumbers() {
        QFETCH(int, number);
        auto p = makeQtSerialPort(PortMap(m_conf));
        try {
            p->setPortNumber(number);
            QFAIL("the number was taken");
        } catch (const SerialError& e) {
            QCOMPARE(e.kind(), SerialError::Kind::InvalidPort);
        }
    }

    void deviceGoneWhileOpen() {
        auto dev = std::make_unique<PtyDevice>();
        QVERIFY(dev->ok());
        mapPort(1, dev->path());
        auto p = port(1);
        p->open();
        dev.reset(); // the device disappears (a pulled adapter)
        bool failed = false;
        try {
            // The failure may surface in write, bytesWaiting or readAll on any of three rounds,
            // and the first throw leaves the loop.
            for (int i = 0; i < 3 && !failed; ++i) {
                p->write("frame");
                p->bytesWaiting();
                p->readAll();
            }
        } catch (const SerialError& e) {
            failed = true;
            QCOMPARE(e.kind(), SerialError::Kind::Io);
        }
        QVERIFY(failed);
        p->close();
    }

    // Before any open, each of readAll, write and bytesWaiting must throw SerialError.
    void notOpen() {
        auto p = makeQtSerialPort(PortMap(m_conf));
        QVERIFY_THROWS_EXCEPTION(SerialError, p->readAll());
        QVERIFY_THROWS_EXCEPTION(SerialError, p->write("x"));
        QVERIFY_THROWS_EXCEPTION(SerialError, p->bytesWaiting());
    }
};

QTEST_GUILESS_MAIN(TestQtSerialPort)
#include "tst_qtserialport.moc"
