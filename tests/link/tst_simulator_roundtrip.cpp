// Frames through the real serial port, a pseudo-terminal and the scanner simulator.
#include "BoundedClock.h"
#include "Clock.h"
#include "Exchange.h"
#include "Frames.h"
#include "PortMap.h"
#include "SerialPort.h"
#include "Simulator.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace hvx;
using namespace hvx::test;

namespace {

// Spaces are removed before QByteArray::fromHex, so byte lists can be written as readable pairs:
// "02 03" becomes two bytes.
QByteArray hex(const char* text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

// The frame as the Transmit page writes it: the first ten bytes, then one byte at a time.
void sendSettings(Exchange& ex, const QByteArray& frame) {
    ex.send(frame.left(10));
    // Each byte after the tenth goes out alone, so a 269-byte frame takes 1 + 259 = 260 sends, and
    // the simulator must still record it as one frame.
    for (qsizetype i = 10; i < frame.size(); ++i) ex.send(frame.mid(i, 1));
}

// Cell i holds (i * 37 + 11) % 256: cell 0 is 11, cell 2 is 85 and cell 7 is 270 % 256 = 14. Cell
// 5 is then overwritten with 171. PrepareSettingsFrame gets the same password that the rows below
// later pass to SettingsFrame.
SettingsImage sampleImage(const QByteArray& password) {
    SettingsImage image;
    for (int i = 0; i < SettingsImage::SettingCount; ++i) image.set(i, (i * 37 + 11) % 256);
    image.set(5, 171);
    PrepareSettingsFrame(image, password);
    return image;
}

// Two records of the generated upload, machine ID TESTID01.
QByteArray twoRecordStream() {
    // The stream is STX, the eight-character machine ID and a five-digit record count, then six
    // bytes and a text ending in ",\r" for each record. Each record is 6 + 15 = 21 bytes, so the
    // stream is 14 + 42 = 56 bytes.
    return hex("02") + "TESTID01" + "00002" + hex("28 11 12 18 10 10") + "A000000000001,\r" + hex("28 11 12 18 10 11") +
           "A000000000002,\r";
}

// Each Line owns a fresh port built from the default PortMap and a real-time clock, and the port
// is destroyed with the Line, so every round trip uses its own connection.
struct Line {
    SystemClock clock;
    std::unique_ptr<SerialPort> port = makeQtSerialPort(PortMap());
};

// Writes `frame` on COM1 and collects `expectedSize` bytes (real time; a working simulator
// answers at once, the limit only bites when it does not).
QByteArray roundTrip(const QByteArray& frame, int expectedSize) {
    Line line;
    Exchange ex(*line.port, line.clock);
    ex.open(1);
    // Frames over 200 bytes, such as the settings frames, go out the way the Transmit page writes
    // them; everything else goes out in a single send.
    if (frame.size() > 200) sendSettings(ex, frame);
    else ex.send(frame);
    // The result of waitForBytes is not checked. readAll returns whatever arrived within the
    // five-second limit, so a short or missing reply shows up in the caller's comparison.
    ex.waitForBytes(expectedSize, 5, Exchange::Blocking);
    return ex.readAll();
}

} // namespace

// Each test starts its own Simulator with command-line arguments and talks to it through a real
// serial port opened on COM1, or on a mapped port number.
class TestSimulatorRoundTrip : public QObject {
    Q_OBJECT
private slots:
    void everyFrame_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QByteArray>("reply");
        const QByteArray ack = MakeAckFrame();
        const QByteArray nak = MakeNakFrame();
        // A fixed time, so the set-clock row sends the same bytes on every run.
        const QByteArray clock = ClockBytes(QDateTime(QDate(2007, 11, 28), QTime(14, 5, 9)));
        const QStringList none;
        const QStringList secret{"--password", "SECRET1"};
        // Each row pairs the simulator's arguments with the frame sent and the exact bytes
        // expected back. Without --password, an empty password is acknowledged and "WRONG" is
        // refused.
        QTest::newRow("login, empty password") << none << LoginFrame({}) << ack;
        QTest::newRow("login, wrong password") << none << LoginFrame("WRONG") << nak;
        QTest::newRow("login, its password") << secret << LoginFrame("SECRET1") << ack;
        // A nine-character password must be accepted whole, not cut to eight.
        QTest::newRow("login, nine characters") << QStringList{"--password", "ABCDEFGHI"} << LoginFrame("ABCDEFGHI")
                                                << ack;
        QTest::newRow("login, empty to a password") << secret << LoginFrame({}) << nak;
        QTest::newRow("link check") << none << LinkCheckFrame({}) << ack;
        QTest::newRow("link check, wrong password") << secret << LinkCheckFrame("OTHER") << nak;
        QTest::newRow("erase") << secret << EraseFrame("SECRET1") << ack;
        QTest::newRow("change password") << none << ChangePasswordFrame({}, "NEW1") << ack;
        QTest::newRow("change password, wrong current") << secret << ChangePasswordFrame("SECRET2", "NEW1") << nak;
        QTest::newRow("set clock") << none << SetClockFrame({}, clock) << ack;
        QTest::newRow("settings") << secret << SettingsFrame(sampleImage("SECRET1"), "SECRET1") << ack;
        QTest::newRow("settings, empty password") << none << SettingsFrame(sampleImage({}), {}) << ack;
        // The expected reply also tells roundTrip how many bytes to wait for, so the download rows
        // wait for the whole 56-byte stream or for the 14-byte empty header.
        QTest::newRow("download") << QStringList{"--records", "2", "--machine-id", "TESTID01"} << DownloadFrame({})
                                  << twoRecordStream();
        QTest::newRow("download, no records") << QStringList{"--records", "0", "--machine-id", "TESTID01"}
                                              << DownloadFrame({}) << hex("02") + "TESTID01" + "00000";

        // A settings frame whose checksum cell does not match its values is refused.
        SettingsImage bad = sampleImage({});
        // Flipping the lowest bit changes the checksum cell by one, so it no longer matches the
        // values it was computed from.
        bad.set(SettingsImage::ChecksumCell, bad[SettingsImage::ChecksumCell] ^ 0x01);
        QTest::newRow("settings, wrong checksum") << none << SettingsFrame(bad, {}) << nak;
        QByteArray nibble = SettingsFrame(sampleImage({}), {});
        // The length and the end byte stay intact, so the refusal can only come from the bad
        // character inside the nibble area.
        nibble[20] = 'x'; // not a nibble character
        QTest::newRow("settings, bad nibble") << none << nibble << nak;
        QByteArray wrongSum = LinkCheckFrame({});
        // Byte 11 of the link-check frame has its lowest bit flipped and nothing else changes, so
        // the refusal must come from that byte alone.
        wrongSum[11] = static_cast<char>(wrongSum[11] ^ 0x01);
        QTest::newRow("command, wrong checksum") << none << wrongSum << nak;
        // With --refuse, even a valid login and a download are answered with NAK.
        QTest::newRow("refuse") << QStringList{"--refuse"} << LoginFrame({}) << nak;
        QTest::newRow("refuse a download") << QStringList{"--refuse"} << DownloadFrame({}) << nak;
        // With --cut-after 20, only the first 20 bytes of the stream come back, and roundTrip
        // waits for exactly those.
        QTest::newRow("cut upload") << QStringList{"--records", "2", "--machine-id", "TESTID01", "--cut-after", "20"}
                                    << DownloadFrame({}) << twoRecordStream().left(20);
    }
    void everyFrame() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, frame);
        QFETCH(QByteArray, reply);
        Simulator sim(args);
        QVERIFY2(sim.started(), qPrintable(sim.error()));
        // Comparing hex text with spaces makes a failure print both replies byte by byte.
        QCOMPARE(roundTrip(frame, int(reply.size())).toHex(' '), reply.toHex(' '));
        // The bytes that reached the scanner are the frame, whole and alone.
        QVERIFY(sim.waitForFrames(1));
        QCOMPARE(sim.frames(), QList<QByteArray>{frame});
        // For every row, stop() returning true is the clean-exit check.
        QVERIFY(sim.stop());
    }

    void readClockAnswersItsClock() {
        Simulator sim;
        QVERIFY2(sim.started(), qPrintable(sim.error()));
        const QDateTime before = QDateTime::currentDateTime();
        // The reply is ten bytes: STX, six clock bytes decoded below, two bytes left unchecked,
        // and ETX.
        const QByteArray reply = roundTrip(ReadClockFrame({}, ClockBytes(before)), 10);
        QCOMPARE(reply.size(), 10);
        QCOMPARE(reply.left(1), hex("02"));
        QCOMPARE(reply.right(1), hex("03"));
        const ClockFields f = DecodeClockBytes(reply.mid(1, 6));
        const QDateTime scanner(QDate(f.year, f.month, f.day), QTime(f.hour, f.minute, f.second));
        // Two minutes of tolerance allow for a slow run.
        QVERIFY2(qAbs(scanner.secsTo(QDateTime::currentDateTime())) < 120, qPrintable(scanner.toString()));
    }

    void setClockMovesItsClock() {
        Simulator sim;
        QVERIFY2(sim.started(), qPrintable(sim.error()));
        const QDateTime set(QDate(2007, 11, 28), QTime(14, 5, 9));
        // Each roundTrip opens a new connection, so the simulator must keep the clock it was given
        // from one connection to the next.
        QCOMPARE(roundTrip(SetClockFrame({}, ClockBytes(set)), 5), MakeAckFrame());
        const QByteArray reply = roundTrip(ReadClockFrame({}, ClockBytes(set)), 10);
        const ClockFields f = DecodeClockBytes(reply.mid(1, 6));
        const QDateTime scanner(QDate(f.year, f.month, f.day), QTime(f.hour, f.minute, f.second));
        // The read-back time must be at or after the set time and less than a minute later,
        // because the clock keeps running from the value set.
        QVERIFY2(set.secsTo(scanner) >= 0 && set.secsTo(scanner) < 60, qPrintable(scanner.toString()));
    }

    void newPasswordTakesEffect() {
        Simulator sim({"--password", "OLD1"});
        QVERIFY2(sim.started(), qPrintable(sim.error()));
        // After the change, the old password is refused and the new one works for both login and
        // link check.
        QCOMPARE(roundTrip(ChangePasswordFrame("OLD1", "NEW22"), 5), MakeAckFrame());
        QCOMPARE(roundTrip(LoginFrame("OLD1"), 5), MakeNakFrame());
        QCOMPARE(roundTrip(LoginFrame("NEW22"), 5), MakeAckFrame());
        QCOMPARE(roundTrip(LinkCheckFrame("NEW22"), 5), MakeAckFrame());
    }

    void eraseClearsTheRecords() {
        Simulator sim({"--records", "2", "--machine-id", "TESTID01"});
        QVERIFY2(sim.started(), qPrintable(sim.error()));
        // The first download sends the full 56-byte stream. After the erase, the same request gets
        // only the 14-byte header with a count of zero.
        QCOMPARE(roundTrip(DownloadFrame({}), int(twoRecordStream().size())), twoRecordStream());
        QCOMPARE(roundTrip(EraseFrame({}), 5), MakeAckFrame());
        QCOMPARE(roundTrip(DownloadFrame({}), 14), hex("02") + "TESTID01" + "00000");
    }

    void uploadFromAFile() {
        // Machine ID A1B2C3D4, two records, the second of them void.
        const QByteArray stream = hex("02") + "A1B2C3D4" + "00002" + hex("17 1B 2C 1C 32 48") + "xABC,\r" +
                                  hex("17 1B 2C 1C 33 10") + QByteArray("%\0Q,\r", 5) + "\r\n";
        // The upload file lives in a temporary directory that is removed when the test ends.
        QTemporaryDir dir;
        const QString file = dir.filePath("upload.raw");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(stream);
        f.close();
        Simulator sim({"--upload-file", file});
        QVERIFY2(sim.started(), qPrintable(sim.error()));
        // The file must be served byte for byte. That includes the NUL inside the second record,
        // which the explicit length 5 keeps, and the trailing CR LF.
        QCOMPARE(roundTrip(DownloadFrame({}), int(stream.size())).toHex(' '), stream.toHex(' '));
        QCOMPARE(roundTrip(EraseFrame({}), 5), MakeAckFrame());
        // Erasing also empties an upload read from a file, so the next download is the bare
        // header.
        QCOMPARE(roundTrip(DownloadFrame({}), 14), hex("02") + "A1B2C3D4" + "00000");
    }

    void silentNeverAnswers() {
        Simulator sim({"--silent"});
        QVERIFY2(sim.started(), qPrintable(sim.error()));
        Line line;
        BoundedClock clock;
        clock.realSleepMs = 1; // 300 polls of the 3-second limit: time for an answer to arrive
        Exchange ex(*line.port, clock);
        ex.open(1);
        ex.send(LoginFrame({}));
        // waitForFrames confirms that the login reached the simulator before the wait for an
        // answer starts.
        QVERIFY(sim.waitForFrames(1));
        QVERIFY(!ex.waitForBytes(1, 3, Exchange::Blocking));
        QCOMPARE(ex.readAll(), QByteArray());
        QCOMPARE(sim.frames(), QList<QByteArray>{LoginFrame({})});
    }

    void garbageIsNeitherReply() {
        Simulator sim({"--garbage"});
        QVERIFY2(sim.started(), qPrintable(sim.error()));
        // With --garbage, the simulator still answers with five bytes, but they must match neither
        // the acknowledge frame nor the refusal frame.
        const QByteArray reply = roundTrip(LoginFrame({}), 5);
        QCOMPARE(reply.size(), 5);
        QVERIFY(reply != MakeAckFrame());
        QVERIFY(reply != MakeNakFrame());
    }

    // Lower bounds only: a loaded machine can make the reply later, never earlier.
    void slowReplies_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("minimumMs");
        // --delay-ms 400 holds a five-byte answer back for at least 400 ms.
        QTest::newRow("delay") << QStringList{"--delay-ms", "400"} << LoginFrame({}) << 5 << 400;
        // 20 records: 14 + 20 * 21 = 434 bytes; at 1.92 bytes/ms after a burst of 32.
        QTest::newRow("throttle") << QStringList{"--records", "20", "--throttle"} << DownloadFrame({}) << 434
                                  << int((434 - 32) / 1.92);
        // For throttle, (434 - 32) / 1.92 = 209.375 is truncated to 209 ms. Delay and throttle add
        // up, so this row needs at least 300 + 209 = 509 ms.
        QTest::newRow("delay and throttle") << QStringList{"--records", "20", "--throttle", "--delay-ms", "300"}
                                            << DownloadFrame({}) << 434 << 300 + int((434 - 32) / 1.92);
    }
    void slowReplies() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, frame);
        QFETCH(int, size);
        QFETCH(int, minimumMs);
        Simulator sim(args);
        QVERIFY2(sim.started(), qPrintable(sim.error()));
        Line line;
        Exchange ex(*line.port, line.clock);
        ex.open(1);
        QElapsedTimer t;
        t.start();
        ex.send(frame);
        QVERIFY(ex.waitForBytes(size, 10, Exchange::Blocking));
        // The elapsed time may fall short of the bound by at most 10 ms.
        QVERIFY2(t.elapsed() >= minimumMs - 10, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(ex.readAll().size(), size);
    }

    void survivesJunk_data() {
        QTest::addColumn<QByteArray>("junk");
        // The explicit length 10 keeps the embedded NUL and the 0xFF byte.
        QTest::newRow("no frame at all") << QByteArray("hello\r\n\x03\x03\x00\xff", 10);
        QTest::newRow("starts without end") << hex("02 50 20 20 02 02 02 41");
        // An STX followed by 3000 bytes and no end byte.
        QTest::newRow("frame that never ends") << hex("02") + QByteArray(3000, 'Z');
        QTest::newRow("empty frame") << hex("02 03 02 0D 03");
        QByteArray noise;
        // A fixed seed and a linear congruential step give the same 5000 bytes on every run. Each
        // byte is bits 16 to 23 of the state.
        quint32 seed = 7;
        for (int i = 0; i < 5000; ++i) {
            seed = seed * 1103515245u + 12345u;
            noise += static_cast<char>(seed >> 16);
        }
        QTest::newRow("noise") << noise;
    }
    void survivesJunk() {
        QFETCH(QByteArray, junk);
        Simulator sim;
        QVERIFY2(sim.started(), qPrintable(sim.error()));
        Line line;
        Exchange ex(*line.port, line.clock);
        ex.open(1);
        ex.send(junk);
        // Whatever the junk gets, a login right after it still gets its acknowledge.
        ex.pause(0.2, Exchange::Blocking);
        // clearInput drops any answer the junk provoked, so the five bytes read next belong to the
        // login.
        ex.clearInput();
        ex.send(LoginFrame({}));
        QVERIFY(ex.waitForBytes(5, 5, Exchange::Blocking));
        QCOMPARE(ex.readAll(), MakeAckFrame());
        // The login is the last frame recorded, so leftover junk neither swallowed it nor merged
        // with it.
        QCOMPARE(sim.frames().last(), LoginFrame({}));
        // isRunning shows that the junk did not end the simulator.
        QVERIFY(sim.isRunning());
        QVERIFY(sim.stop());
    }

    void portOfARunningSimulator() {
        // The second argument maps the simulator to COM3. PortMap must then resolve port 3 to the
        // mapped path, which is a link to the simulator's device.
        Simulator sim({}, 3);
        QVERIFY2(sim.started(), qPrintable(sim.error()));
        QCOMPARE(PortMap().deviceFor(3), std::optional<QString>(sim.mappedPath()));
        QCOMPARE(QFileInfo(sim.mappedPath()).symLinkTarget(), sim.devicePath());
        auto first = makeQtSerialPort(PortMap());
        first->setPortNumber(3);
        first->open();
        auto second = makeQtSerialPort(PortMap());
        second->setPortNumber(3);
        // While the first port holds COM3, opening the same number a second time must throw
        // SerialError.
        QVERIFY_THROWS_EXCEPTION(SerialError, second->open());
        // COM4 has no entry: /dev/ttyUSB3, which this machine lacks.
        if (!QFile::exists("/dev/ttyUSB3")) {
            second->setPortNumber(4);
            try {
                second->open();
                QFAIL("COM4 opened");
            } catch (const SerialError& e) {
                // The error must be of kind NotFound, not some other failure.
                QCOMPARE(e.kind(), SerialError::Kind::NotFound);
            }
        }
    }

    void linkAndCleanExit_data() {
        QTest::addColumn<int>("signalNumber");
        // Both signals must end the simulator cleanly.
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void linkAndCleanExit() {
        QFETCH(int, signalNumber);
        QTemporaryDir dir;
        const QString link = dir.filePath("hvx-com1");
        Simulator sim({"--link", link});
        QVERIFY2(sim.started(), qPrintable(sim.error()));
        // While the simulator runs, the --link path points at its device. After stop() with the
        // signal, the link must be gone.
        QCOMPARE(QFileInfo(link).symLinkTarget(), sim.devicePath());
        QVERIFY(sim.stop(signalNumber));
        QVERIFY(!QFileInfo(link).isSymLink());
    }
};

// No GUI application is needed, since these tests use only the serial line and the simulator.
QTEST_GUILESS_MAIN(TestSimulatorRoundTrip)
#include "tst_simulator_roundtrip.moc"
