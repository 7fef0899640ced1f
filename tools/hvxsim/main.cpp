// hvxsim: the scanner on a pseudo-terminal, for tests and for trying the programs without one.
#include "Frames.h"
#include "Pty.h"
#include "Scanner.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

using namespace hvxsim;

namespace {

// These are the two ends of a pipe that wakes the main loop: a signal handler writes a byte to one
// end, and poll watches the other end.
int g_wake[2] = {-1, -1};

void onSignal(int) {
    const char c = 1;
    // One byte is enough to wake poll, so a failed write on a full pipe changes nothing.
    [[maybe_unused]] const auto n = ::write(g_wake[1], &c, 1);
}

bool installSignals() {
    // The pipe is non-blocking so the handler can never block on it.
    if (::pipe2(g_wake, O_NONBLOCK | O_CLOEXEC) != 0) return false;
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    // A signal that interrupts poll makes it return EINTR; the loop retries and then finds the
    // pipe readable.
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &sa, nullptr);
    // A write to a side that has gone then returns an error instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}

// Fault switches taken from the command line; a cutAfter of -1 means downloads are not cut.
struct Faults {
    bool silent = false;
    bool refuse = false;
    bool garbage = false;
    bool throttle = false;
    int delayMs = 0;
    qint64 cutAfter = -1;
};

// 19200 baud, 10 bits a byte.
constexpr double kLineBytesPerMs = 1.92;
// The most a throttled line sends at once after a quiet spell.
constexpr double kThrottleBurst = 32.0;

// Junk of the same length, never the reply itself nor either short reply.
QByteArray garbageFor(const QByteArray& reply) {
    // The seed is fixed and static, so the junk is the same on every run and each call continues
    // the sequence.
    static quint32 seed = 0x2545F491u;
    QByteArray junk(reply.size(), '\0');
    for (char& c : junk) {
        // Each byte comes from one linear congruential step, taking the top 8 bits.
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    // If the junk happens to equal the reply or either short reply, the first byte's bits are
    // flipped so it differs.
    if (!junk.isEmpty() && (junk == reply || junk == hvx::MakeAckFrame() || junk == hvx::MakeNakFrame()))
        junk[0] = static_cast<char>(junk[0] ^ 0xFF);
    return junk;
}

// Writes one log line of upper-case hex bytes separated by spaces, such as "02 41 03";
// Simulator::frames turns these lines back into bytes with fromHex.
QByteArray hexLine(const QByteArray& bytes) { return bytes.toHex(' ').toUpper() + '\n'; }

// One reply waiting to be sent: notBefore is in timer milliseconds, and sent counts the bytes
// already written, since writes may be partial.
struct Outgoing {
    qint64 notBefore = 0;
    QByteArray bytes;
    qsizetype sent = 0;
};

// Every setup error exits with status 2.
int fail(const QString& text) {
    std::fprintf(stderr, "hvxsim: %s\n", qPrintable(text));
    return 2;
}

} // namespace

// Parses the switches, builds the stream and the scanner, opens the pseudo-terminal, makes the
// link and prints the device path. It then answers frames in a poll loop until a signal arrives,
// and finally removes its link.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("hvxsim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Simulates the HVX scanner on a pseudo-terminal. Prints the device path on the first line "
        "of standard output and answers every frame until SIGTERM or SIGINT.\n"
        "Generated records: record n is \"A\" and n in 12 digits, stamped 2024-01-02 08:00:00 plus n-1 s."));
    parser.addHelpOption();
    const QCommandLineOption password(QStringLiteral("password"),
                                      QStringLiteral("The scanner's password (default: empty, eight blanks)."),
                                      QStringLiteral("text"));
    const QCommandLineOption records(QStringLiteral("records"), QStringLiteral("Records to generate (default 5)."),
                                     QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption machineId(QStringLiteral("machine-id"),
                                       QStringLiteral("Machine ID, 8 characters (default HVX00001)."),
                                       QStringLiteral("id"), QStringLiteral("HVX00001"));
    const QCommandLineOption uploadFile(QStringLiteral("upload-file"),
                                        QStringLiteral("Send this file's bytes as the upload stream."),
                                        QStringLiteral("file"));
    const QCommandLineOption link(QStringLiteral("link"), QStringLiteral("Make a symbolic link to the device."),
                                  QStringLiteral("path"));
    const QCommandLineOption log(QStringLiteral("log"),
                                 QStringLiteral("Write every received frame to this file, one line of hex bytes each."),
                                 QStringLiteral("file"));
    const QCommandLineOption silent(QStringLiteral("silent"), QStringLiteral("Never answer."));
    const QCommandLineOption refuse(QStringLiteral("refuse"), QStringLiteral("Answer every frame with the refusal."));
    const QCommandLineOption garbage(QStringLiteral("garbage"), QStringLiteral("Answer with junk bytes."));
    const QCommandLineOption delay(QStringLiteral("delay-ms"), QStringLiteral("Wait this long before each answer."),
                                   QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption cutAfter(QStringLiteral("cut-after"),
                                      QStringLiteral("Stop an upload after this many bytes."), QStringLiteral("n"));
    const QCommandLineOption throttle(QStringLiteral("throttle"),
                                      QStringLiteral("Send at the 19200-baud line rate (about 1920 bytes/s)."));
    parser.addOptions({password, records, machineId, uploadFile, link, log, silent, refuse, garbage, delay, cutAfter,
                       throttle});
    parser.process(app);

    Faults faults;
    faults.silent = parser.isSet(silent);
    faults.refuse = parser.isSet(refuse);
    faults.garbage = parser.isSet(garbage);
    faults.throttle = parser.isSet(throttle);
    bool ok = true;
    faults.delayMs = parser.value(delay).toInt(&ok);
    if (!ok || faults.delayMs < 0) return fail(QStringLiteral("--delay-ms needs a number of milliseconds"));
    if (parser.isSet(cutAfter)) {
        faults.cutAfter = parser.value(cutAfter).toLongLong(&ok);
        if (!ok || faults.cutAfter < 0) return fail(QStringLiteral("--cut-after needs a number of bytes"));
    }
    const int recordCount = parser.value(records).toInt(&ok);
    // The upper bound keeps the generated count within the stream's five digits.
    if (!ok || recordCount < 0 || recordCount > 99999) return fail(QStringLiteral("--records needs 0 to 99999"));

    const QByteArray id = parser.value(machineId).toLatin1();
    QByteArray stream;
    if (parser.isSet(uploadFile)) {
        QFile f(parser.value(uploadFile));
        if (!f.open(QIODevice::ReadOnly)) return fail(QStringLiteral("cannot read %1: %2").arg(f.fileName(), f.errorString()));
        stream = f.readAll();
    } else {
        stream = UploadStream(id, GeneratedRecords(recordCount));
    }
    Scanner scanner(parser.value(password).toLatin1(), id, stream);

    QFile logFile;
    if (parser.isSet(log)) {
        logFile.setFileName(parser.value(log));
        // Unbuffered, so each frame reaches the file at once and a test reading the log sees it
        // without a flush.
        if (!logFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            return fail(QStringLiteral("cannot write %1: %2").arg(logFile.fileName(), logFile.errorString()));
    }

    Pty pty;
    QString error;
    if (!pty.create(&error)) return fail(error);
    if (!installSignals()) return fail(QStringLiteral("cannot watch for signals"));

    const QString linkPath = parser.value(link);
    if (!linkPath.isEmpty()) {
        const QFileInfo existing(linkPath);
        // A stale link is replaced, but a file that is not a link is never overwritten.
        if (existing.isSymLink()) QFile::remove(linkPath);
        else if (existing.exists()) return fail(QStringLiteral("%1 exists and is not a link").arg(linkPath));
        if (!QFile::link(pty.devicePath(), linkPath)) return fail(QStringLiteral("cannot make the link %1").arg(linkPath));
    }

    // The path is printed only after the link exists, so a reader that has the first line can use
    // the link at once.
    std::printf("%s\n", qPrintable(pty.devicePath()));
    std::fflush(stdout);

    FrameSplitter splitter;
    std::deque<Outgoing> queue;
    QElapsedTimer timer;
    timer.start();
    // The throttle's byte allowance starts full at 32 and refills at 1.92 bytes a millisecond up
    // to that cap; for example, 10 ms after it reaches 0 it holds 19.2.
    double credit = kThrottleBurst;
    qint64 creditAt = 0;
    // On a throttled line what the PC sends also takes its line time: a frame counts as
    // received only when its last byte would have arrived at 19200 baud.
    double receivedUntil = 0;
    char buf[4096];

    for (;;) {
        qint64 now = timer.elapsed();
        if (faults.throttle) {
            credit = std::min(kThrottleBurst, credit + (now - creditAt) * kLineBytesPerMs);
            creditAt = now;
        }
        short events = POLLIN;
        // With nothing queued, poll waits only for input or a signal. It sleeps until the head
        // reply is due, wakes after 1 ms to refill a throttled allowance below one byte, or
        // otherwise also waits for room to write.
        int timeout = -1;
        if (!queue.empty()) {
            const Outgoing& head = queue.front();
            if (now < head.notBefore) timeout = static_cast<int>(head.notBefore - now);
            else if (faults.throttle && credit < 1.0) timeout = 1;
            else events |= POLLOUT;
        }
        pollfd fds[2] = {{pty.fd(), events, 0}, {g_wake[0], POLLIN, 0}};
        if (::poll(fds, 2, timeout) < 0) {
            // A signal that interrupts poll is seen on the next turn through the pipe.
            if (errno == EINTR) continue;
            return fail(QStringLiteral("poll failed"));
        }
        // A signal ends the loop and moves on to the link cleanup.
        if (fds[1].revents & POLLIN) break;

        if (fds[0].revents & POLLIN) {
            const auto n = ::read(pty.fd(), buf, sizeof buf);
            if (n > 0) {
                // For example, with the line idle, 96 bytes read at 100 ms end at 100 + 96 / 1.92
                // = 150 ms, so the answer is not due before 150 ms plus the delay.
                qint64 answerFrom = timer.elapsed();
                if (faults.throttle) {
                    receivedUntil = std::max(receivedUntil, static_cast<double>(answerFrom)) +
                                    static_cast<double>(n) / kLineBytesPerMs;
                    answerFrom = static_cast<qint64>(receivedUntil + 0.5);
                }
                // One read can finish several frames; each gets its own answer, queued in order.
                for (const QByteArray& frame : splitter.feed(QByteArray(buf, static_cast<qsizetype>(n)))) {
                    // Frames are logged before the silent check, so a silent simulator still
                    // records what it received.
                    if (logFile.isOpen()) logFile.write(hexLine(frame));
                    if (faults.silent) continue;
                    // A refusing simulator never passes the frame to the scanner, so the scanner's
                    // state does not change.
                    Scanner::Answer a = faults.refuse ? Scanner::Answer{Scanner::Kind::Unknown, hvx::MakeNakFrame()}
                                                      : scanner.answer(frame, QDateTime::currentDateTime());
                    if (faults.garbage) a.bytes = garbageFor(a.bytes);
                    // The cut is applied after any junk and only to a download; --cut-after 100
                    // sends the first 100 bytes.
                    if (a.kind == Scanner::Kind::Download && faults.cutAfter >= 0) a.bytes.truncate(faults.cutAfter);
                    // An empty reply, such as one cut to 0 or an empty upload file, queues
                    // nothing.
                    if (a.bytes.isEmpty()) continue;
                    queue.push_back({answerFrom + faults.delayMs, a.bytes, 0});
                }
            }
        } else if (fds[0].revents & (POLLHUP | POLLERR)) {
            ::usleep(10000); // nobody on the line; do not spin
        }

        now = timer.elapsed();
        // Only the head reply is written, one write per turn, so replies go out in the order they
        // were queued.
        if (!queue.empty() && now >= queue.front().notBefore && (fds[0].revents & POLLOUT)) {
            Outgoing& head = queue.front();
            qsizetype allowed = head.bytes.size() - head.sent;
            // A throttled write is limited to the whole bytes of allowance left.
            if (faults.throttle) allowed = std::min<qsizetype>(allowed, static_cast<qsizetype>(credit));
            if (allowed > 0) {
                // The write is non-blocking and may take fewer bytes; sent records the progress
                // and the rest goes out on a later turn.
                const auto n = ::write(pty.fd(), head.bytes.constData() + head.sent, static_cast<size_t>(allowed));
                if (n > 0) {
                    head.sent += n;
                    credit -= static_cast<double>(n);
                }
            }
            // A reply leaves the queue only when all of its bytes are written.
            if (head.sent >= head.bytes.size()) queue.pop_front();
        }
    }

    // The link is removed only while it still points at this pseudo-terminal, so a link that now
    // names another device is left in place.
    if (!linkPath.isEmpty() && QFileInfo(linkPath).symLinkTarget() == pty.devicePath()) QFile::remove(linkPath);
    return 0;
}
