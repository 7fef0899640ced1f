/*
 * Holds the SaveTargets.h helpers that need more than a header. One checks whether the process has
 * root's right to ignore file modes. Another runs the current test row again in a child process
 * started through setpriv without that right. FifoRescue's thread opens a FIFO for writing after a
 * delay, so a reader stuck on it comes free. The child process is marked by an environment
 * variable, so it fails instead of starting a child of its own.
 */
#include "SaveTargets.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

namespace hvx::test {

namespace {

const char* const ChildMark = "HVX_TEST_WITHOUT_MODE_OVERRIDE";

// setpriv's arguments that start a program without the capabilities that let root pass over
// file modes.
const QStringList DropOverride{QStringLiteral("--bounding-set"),
                               QStringLiteral("-dac_override,-dac_read_search"), QStringLiteral("--")};

} // namespace

// Tries to create a file in a folder of mode 0555; success shows the process ignores the folder's
// mode. A temporary folder that could not be made counts as no override.
bool overridesFileModes() {
    QTemporaryDir dir;
    if (!dir.isValid()) return false;
    const ReadOnlyFolder readOnly(dir.path());
    QFile probe(dir.filePath(QStringLiteral("probe")));
    return probe.open(QIODevice::WriteOnly);
}

void rerunWithoutFileModeOverride() {
    if (qEnvironmentVariableIsSet(ChildMark))
        QFAIL("the child process started without the right to override file modes still has it");
    // Why no child without the right can be started here; empty where one can.
    static const QString cannotDrop = [] {
        QProcess probe;
        probe.setProcessChannelMode(QProcess::MergedChannels);
        probe.start(QStringLiteral("setpriv"), DropOverride + QStringList{QStringLiteral("true")});
        if (probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit &&
            probe.exitCode() == 0)
            return QString();
        // If setpriv did not start, QProcess's error text says why. Otherwise its merged output
        // does, and a fixed text stands in when it printed nothing.
        const QString why = probe.error() == QProcess::FailedToStart
                                ? probe.errorString()
                                : QString::fromLocal8Bit(probe.readAll()).trimmed();
        return why.isEmpty() ? QStringLiteral("it failed") : why;
    }();
    if (!cannotDrop.isEmpty()) {
        QSKIP(qPrintable(
            QStringLiteral("runs with the right to override file modes (root), and no child process "
                           "without it can be started here (setpriv: %1)")
                .arg(cannotDrop)));
    }

    const QString function = QString::fromLatin1(QTest::currentTestFunction());
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(ChildMark), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The child gets the function name, with ":tag" for a data row, as QTest's argument, so it
    // runs that row alone.
    child.start(QStringLiteral("setpriv"),
                DropOverride + QStringList{QCoreApplication::applicationFilePath(),
                                           tag.isEmpty() ? function : function + ':' + tag});
    // A child that hangs is ended, so the row ends on its own.
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
    }
    const QString output = QString::fromLocal8Bit(child.readAll());
    // QTest prints a row as Class::function(tag). The name is escaped because a tag is free text
    // that may hold characters special to regular expressions.
    const QString row = QRegularExpression::escape(function + '(' + tag + ')');
    const QRegularExpression skipped(QStringLiteral("^SKIP   : \\S+::%1 (.*)$").arg(row),
                                     QRegularExpression::MultilineOption);
    // A SKIP line for the row passes the child's reason on as this row's skip.
    if (const QRegularExpressionMatch m = skipped.match(output); m.hasMatch())
        QSKIP(qPrintable(QStringLiteral("without the right to override file modes: %1").arg(m.captured(1))));
    const QRegularExpression passed(QStringLiteral("^PASS   : \\S+::%1$").arg(row),
                                    QRegularExpression::MultilineOption);
    // The row passes only if the child exited with 0 and printed a PASS line for exactly this row.
    // Otherwise the child's whole output is shown.
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
                 passed.match(output).hasMatch(),
             qPrintable(QStringLiteral("the row, run without the right to override file modes:\n") + output));
}

FifoRescue::FifoRescue(const QString& path, std::chrono::milliseconds patience) {
    m_thread = std::thread([this, name = QFile::encodeName(path), patience] {
        std::unique_lock lock(m_mutex);
        // Waits out the patience unless the destructor sets m_stop first; in that case the thread
        // ends having done nothing.
        if (m_wake.wait_for(lock, patience, [this] { return m_stop; })) return;
        // Opening without waiting succeeds only while a reader holds the FIFO open, also one that
        // is still waiting in its open().
        do {
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                // Closing right after the byte gives the reader the byte and then the end of the
                // stream. If the write failed, the loop tries again after 10 ms.
                const bool wrote = ::write(fd, "x", 1) == 1;
                ::close(fd);
                // Set even when the write failed, since the open succeeding means a reader held
                // the FIFO.
                m_rescued = true;
                if (wrote) return;
            }
        } while (!m_wake.wait_for(lock, std::chrono::milliseconds(10), [this] { return m_stop; }));
    });
}

FifoRescue::~FifoRescue() {
    {
        const std::lock_guard lock(m_mutex);
        // m_stop is set under the mutex so the thread's wait cannot miss it. The notify wakes a
        // wait in progress, and the join ensures the thread no longer touches this object.
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

bool FifoRescue::rescued() const {
    const std::lock_guard lock(m_mutex);
    return m_rescued;
}

} // namespace hvx::test
