#include "Simulator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QThread>

#include <signal.h>

#ifndef HVX_BIN_DIR
#error "HVX_BIN_DIR must name the folder holding hvxsim"
#endif

namespace hvx::test {

namespace {
QString logPath(const QTemporaryDir& dir) { return dir.filePath(QStringLiteral("frames.log")); }

// The kernel hands out the number of a pseudo-terminal again as soon as it is free, and a test
// process closing its port frees the device a moment before its serial-port lock file goes. A
// test in another process that gets the same number in that moment would find its port "in
// use"; so wait, briefly, until no lock names the device.
void waitUntilNoLockNames(const QString& device) {
    QString name = device;
    if (name.startsWith(QLatin1String("/dev/"))) name.remove(0, 5);
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QStringList dirs = {QStringLiteral("/var/lock"), QStringLiteral("/run/lock"), QStringLiteral("/tmp"),
                              QStringLiteral("/var/tmp")};
    QElapsedTimer t;
    t.start();
    for (const QString& dir : dirs) {
        const QString lock = dir + QStringLiteral("/LCK..") + name;
        while (QFileInfo::exists(lock) && t.elapsed() < 3000) QThread::msleep(5);
    }
}
} // namespace

Simulator::Simulator(const QStringList& arguments, int comNumber) : m_com(comNumber) {
    m_hadConfigHome = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    m_oldConfigHome = qgetenv("XDG_CONFIG_HOME");
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    // The COM number maps to a link that goes with the simulator, never to the device itself:
    // the kernel gives a freed pseudo-terminal's number to the next one, so a test that opened
    // the device of a simulator that has ended would reach another test's simulator.
    const qsizetype asked = arguments.lastIndexOf(QStringLiteral("--link"));
    m_link = asked >= 0 && asked + 1 < arguments.size() ? arguments.at(asked + 1)
                                                        : m_dir.filePath(QStringLiteral("com%1").arg(m_com));
    QStringList args = arguments;
    if (asked < 0) args << QStringLiteral("--link") << m_link;
    m_process.setProgram(QStringLiteral(HVX_BIN_DIR "/hvxsim"));
    m_process.setArguments(args + QStringList{QStringLiteral("--log"), logPath(m_dir)});
    m_process.start();
    if (!m_process.waitForStarted(5000)) {
        m_error = QStringLiteral("hvxsim did not start: %1").arg(m_process.errorString());
        return;
    }
    QElapsedTimer t;
    t.start();
    while (!m_process.canReadLine() && m_process.state() == QProcess::Running && t.elapsed() < 10000)
        m_process.waitForReadyRead(100);
    if (!m_process.canReadLine()) {
        m_error = QStringLiteral("hvxsim printed no device: %1").arg(errorOutput());
        stop();
        return;
    }
    m_device = QString::fromLocal8Bit(m_process.readLine()).trimmed();
    waitUntilNoLockNames(m_device);

    const QString conf = m_dir.filePath(QStringLiteral("hvx/ports.conf"));
    QDir().mkpath(QFileInfo(conf).path());
    {
        QSettings s(conf, QSettings::IniFormat);
        s.setValue(QStringLiteral("Ports/COM%1").arg(m_com), m_link);
    }
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path()));
    m_started = true;
}

Simulator::~Simulator() {
    stop();
    if (m_hadConfigHome) qputenv("XDG_CONFIG_HOME", m_oldConfigHome);
    else qunsetenv("XDG_CONFIG_HOME");
}

QList<QByteArray> Simulator::frames() const {
    QFile f(logPath(m_dir));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QList<QByteArray> lines = f.readAll().split('\n');
    lines.removeLast(); // what follows the last line feed: empty, or a line still being written
    QList<QByteArray> out;
    for (const QByteArray& line : lines) out << QByteArray::fromHex(line);
    return out;
}

bool Simulator::waitForFrames(int count, int timeoutMs) const {
    QElapsedTimer t;
    t.start();
    while (frames().size() < count) {
        if (t.elapsed() > timeoutMs) return false;
        QThread::msleep(5);
    }
    return true;
}

bool Simulator::stop(int signalNumber) {
    if (m_process.state() == QProcess::NotRunning)
        return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    ::kill(static_cast<pid_t>(m_process.processId()), signalNumber);
    bool clean = m_process.waitForFinished(5000);
    if (!clean) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    // A simulator that did not end cleanly leaves its link, pointing at a number that will be
    // given out again.
    if (QFileInfo(m_link).symLinkTarget() == m_device) QFile::remove(m_link);
    return clean && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

QString Simulator::errorOutput() { return QString::fromLocal8Bit(m_process.readAllStandardError()); }

} // namespace hvx::test
