#pragma once
#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <csignal>

namespace hvx::test {

// Runs the scanner simulator (hvxsim) for one test and maps a COM number to it.
//
//     Simulator sim({"--password", "SECRET"});         // COM1 -> its pseudo-terminal
//     QVERIFY2(sim.started(), qPrintable(sim.error()));
//     ... real ports (QtSerialPortFactory, PortMap()) now reach it as COM1 ...
//     QCOMPARE(sim.frames().last(), LoginFrame("SECRET"));
//
// While it lives, XDG_CONFIG_HOME points at a private folder whose hvx/ports.conf maps the COM
// number to a link to the simulator's device; the destructor stops the simulator and restores the
// variable. Run one at a time. `arguments` are hvxsim's switches (see hvxsim --help).
class Simulator {
public:
    explicit Simulator(const QStringList& arguments = {}, int comNumber = 1);
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    bool started() const { return m_started; }
    QString error() const { return m_error; }
    QString devicePath() const { return m_device; }
    // What the COM number maps to: a link to the device that goes when the simulator ends.
    QString mappedPath() const { return m_link; }
    int comNumber() const { return m_com; }
    QString configHome() const { return m_dir.path(); }
    bool isRunning() const { return m_process.state() == QProcess::Running; }

    // Every frame the simulator has received so far, in order, as bytes.
    QList<QByteArray> frames() const;
    // Waits, in real time and at most `timeoutMs`, until it has received `count` frames.
    bool waitForFrames(int count, int timeoutMs = 5000) const;

    // Ends it with the signal (SIGTERM unless told); true when it exited cleanly (status 0).
    bool stop(int signalNumber = SIGTERM);
    // What it wrote on standard error.
    QString errorOutput();

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_device;
    QString m_link;
    QString m_error;
    int m_com;
    bool m_started = false;
    bool m_hadConfigHome = false;
    QByteArray m_oldConfigHome;
};

} // namespace hvx::test
