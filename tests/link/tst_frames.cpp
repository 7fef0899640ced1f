/*
 * Checks the bytes of the scanner frames: STX, an eight-character password padded with blanks, a
 * command letter (placed before the password only for login), any payload, CR, a checksum and ETX.
 * The checksum is the sum of all bytes between STX and the checksum itself, keeping its low seven
 * bits with 0x20 set, as the worked sums beside the rows show. Further slots check password
 * padding, the two-character form of a byte, the settings image frame, the six-byte clock form
 * with its decoding, and exact matching of ACK and NAK replies.
 */
#include "Frames.h"

#include <QTest>

using namespace hvx;

namespace {

// "02 50 20" -> bytes
QByteArray hex(const char* text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

QByteArray blanks8() { return QByteArray(8, ' '); }

// Each byte is its field plus 0x10, with the year counted from 2000: 0x17 is 7.
QByteArray clock2007() { return hex("17 1B 2C 1E 15 19"); } // 2007-11-28 14:05:09

// Sets cell 0, then lets PrepareSettingsFrame fill the checksum and end cells; the password
// matters because its sum enters the checksum.
SettingsImage preparedImage(const QByteArray& password, int cell0 = 0) {
    SettingsImage image;
    image.set(0, cell0);
    PrepareSettingsFrame(image, password);
    return image;
}

} // namespace

class TestFrames : public QObject {
    Q_OBJECT
private slots:
    void frames_data() {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray empty;
        QTest::newRow("login") << LoginFrame(empty) << hex("02 50 20 20 20 20 20 20 20 20 0D 7D 03");
        // Eight blanks 0x100 + 'P' 0x50 + CR 0x0D = 0x15D; the low seven bits are 0x5D, and with
        // 0x20 set this gives 0x7D.
        QTest::newRow("link check") << LinkCheckFrame(empty) << hex("02 20 20 20 20 20 20 20 20 50 0D 7D 03");
        QTest::newRow("download") << DownloadFrame(empty) << hex("02 20 20 20 20 20 20 20 20 44 0D 71 03");
        QTest::newRow("erase") << EraseFrame(empty) << hex("02 20 20 20 20 20 20 20 20 45 0D 72 03");
        QTest::newRow("change password") << ChangePasswordFrame(empty, empty)
                                         << hex("02 2020202020202020 43 2020202020202020 0D 70 03");
        // The clock bytes follow the command letter and are summed with the rest: 0x100 + 0x54 +
        // 170 + 0x0D = 0x20B, giving 0x2B.
        QTest::newRow("set clock") << SetClockFrame(empty, clock2007())
                                   << hex("02 2020202020202020 54 17 1B 2C 1E 15 19 0D 2B 03");
        QTest::newRow("read clock") << ReadClockFrame(empty, clock2007())
                                    << hex("02 2020202020202020 52 17 1B 2C 1E 15 19 0D 29 03");
        // Each of the 128 zero cells travels as two '0' characters, followed by the checksum cell,
        // 0x7A, written as "7:".
        QTest::newRow("settings, all zero") << SettingsFrame(preparedImage(empty), empty)
                                            << hex("02 2020202020202020 5A") + QByteArray(256, '0') + hex("37 3A 03");
        // Eight blanks given explicitly are the same password as the empty one.
        QTest::newRow("login, eight blanks") << LoginFrame(blanks8()) << hex("02 50 20 20 20 20 20 20 20 20 0D 7D 03");
        // A..I sum 0x26D, + "P" + CR = 0x2CA: low seven bits 0x4A, Or 0x20 = 0x6A.
        QTest::newRow("nine-character login is 14 bytes") << LoginFrame("ABCDEFGHI")
                                                          << hex("02 50 414243444546474849 0D 6A 03");
        // OLD + 5 blanks + C + NEW12 + 3 blanks + CR = 0x37C: 0x7C.
        QTest::newRow("change password, short passwords padded")
            << ChangePasswordFrame("OLD", "NEW12") << hex("02 4F4C442020202020 43 4E45573132202020 0D 7C 03");
        // A one-character password gets seven blanks:
        // "7", seven blanks, "E", CR = 0x169: 0x69.
        QTest::newRow("erase with one character") << EraseFrame("7") << hex("02 37 20202020202020 45 0D 69 03");
    }
    void frames() {
        QFETCH(QByteArray, frame);
        QFETCH(QByteArray, expected);
        QCOMPARE(frame.toHex(' '), expected.toHex(' '));
    }

    void padPassword_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("padded");
        QTest::addColumn<int>("sum");
        // An empty password pads to eight blanks and returns 256 unreduced, while eight blanks
        // given explicitly return 0; the frames still agree because the checksum keeps only seven
        // bits.
        QTest::newRow("empty") << QByteArray() << blanks8() << 256;
        QTest::newRow("one character") << QByteArray("A") << QByteArray("A       ") << (0x41 + 7 * 0x20) % 128;
        QTest::newRow("eight") << QByteArray("12345678") << QByteArray("12345678") << 420 % 128;
        // A password longer than eight characters is kept whole and summed whole: 621 mod 128 is
        // 109.
        QTest::newRow("nine, not cut") << QByteArray("ABCDEFGHI") << QByteArray("ABCDEFGHI") << 621 % 128;
        QTest::newRow("eight blanks") << blanks8() << blanks8() << 0;
    }
    void padPassword() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, padded);
        QFETCH(int, sum);
        QCOMPARE(PadPassword(text), sum);
        // PadPassword pads its argument in place.
        QCOMPARE(text, padded);
    }

    void nibbleChar_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<QByteArray>("chars");
        QTest::newRow("0") << 0 << QByteArray("00");
        QTest::newRow("9") << 9 << QByteArray("09");
        // Each nibble is added to '0': 12 (0x0C) gives '0' and '<', and 171 (0xAB) gives ':' and
        // ';'.
        QTest::newRow("12") << 12 << QByteArray("0<");
        QTest::newRow("171") << 171 << QByteArray(":;");
        QTest::newRow("255") << 255 << QByteArray("??");
    }
    void nibbleChar() {
        QFETCH(int, value);
        QFETCH(QByteArray, chars);
        QCOMPARE(NibbleChar(value), chars);
    }

    void masksGiveTheSameByte() {
        for (std::int64_t sum = 0; sum < 70000; ++sum) {
            const auto a = FrameChecksum(sum, 0x7F);
            // 0x5F clears only bit 5, which the OR with 0x20 sets again, so both masks must match
            // the seven-bit rule.
            if (a != FrameChecksum(sum, 0x5F) || a != ((sum % 128) | 0x20))
                QFAIL(qPrintable(QStringLiteral("sum %1").arg(sum)));
        }
    }

    void settingsFrame_data() {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<int>("cell0");
        QTest::addColumn<int>("checksum");
        QTest::addColumn<QByteArray>("sentPassword");
        // 256 + 'Z' 0x5A = 0x15A; the low bits are 0x5A, and with 0x20 set this gives 0x7A.
        QTest::newRow("empty, zeros") << QByteArray() << 0 << 0x7A << blanks8();
        // 256 + 0x5A + 171 = 517: low bits 0x05, Or 0x20.
        QTest::newRow("171 in cell 0") << QByteArray() << 171 << 0x25 << blanks8();
        // 420 + 0x5A = 510 -> 0x7E, And 0x5F = 0x5E, Or 0x20 = 0x7E.
        QTest::newRow("eight digits") << QByteArray("12345678") << 0 << 0x7E << QByteArray("12345678");
        // A + B + six blanks + Z = 413 -> 0x1D -> 0x3D.
        // Leading blanks are removed before padding: " AB" travels as "AB" and six blanks.
        QTest::newRow("leading blank") << QByteArray(" AB     ") << 0 << 0x3D
                                       << QByteArray("AB      ");
    }
    void settingsFrame() {
        QFETCH(QByteArray, password);
        QFETCH(int, cell0);
        QFETCH(int, checksum);
        QFETCH(QByteArray, sentPassword);
        const SettingsImage image = preparedImage(password, cell0);
        // Cell 128 holds the checksum and the end cell holds 3.
        QCOMPARE(image[SettingsImage::ChecksumCell], checksum);
        QCOMPARE(image[SettingsImage::EndCell], 3);
        const QByteArray frame = SettingsFrame(image, password);
        // STX, the password, 'Z', 128 cells × 2 characters plus the checksum cell's 2, then ETX.
        QCOMPARE(frame.size(), 1 + sentPassword.size() + 1 + 258 + 1);
        QCOMPARE(frame.left(1 + sentPassword.size() + 1), QByteArray("\x02") + sentPassword + 'Z');
        // Cell data starts at byte 10, after STX, eight password bytes and 'Z'.
        QCOMPARE(frame.mid(10, 2), NibbleChar(cell0));
        QCOMPARE(frame.mid(10 + 2 * 128, 2), NibbleChar(checksum));
        QCOMPARE(frame.back(), '\x03');
    }

    void clockBytes_data() {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("2007-11-28 14:05:09") << QDateTime(QDate(2007, 11, 28), QTime(14, 5, 9)) << clock2007();
        QTest::newRow("2026-01-01 00:00:00") << QDateTime(QDate(2026, 1, 1), QTime(0, 0, 0)) << hex("2A 11 11 10 10 10");
        // 99 + 0x10 = 0x73, 23 gives 0x27 and 59 gives 0x4B.
        QTest::newRow("2099-12-31 23:59:59") << QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59))
                                             << hex("73 1C 2F 27 4B 4B");
    }
    void clockBytes() {
        QFETCH(QDateTime, when);
        QFETCH(QByteArray, bytes);
        QCOMPARE(ClockBytes(when).toHex(' '), bytes.toHex(' '));
        const ClockFields f = DecodeClockBytes(bytes);
        // Decoding the bytes must give back the same time.
        QCOMPARE(QDateTime(QDate(f.year, f.month, f.day), QTime(f.hour, f.minute, f.second)), when);
    }

    void decodeRecordStamp() {
        // A stamp as it comes in an upload: 2007-11-28 12:34:56.
        const ClockFields f = DecodeClockBytes(hex("17 1B 2C 1C 32 48"));
        QCOMPARE(QList<int>({f.year, f.month, f.day, f.hour, f.minute, f.second}),
                 QList<int>({2007, 11, 28, 12, 34, 56}));
    }

    void clockReply() {
        const QByteArray reply = ClockReplyFrame(clock2007());
        QCOMPARE(reply.size(), 10);
        // There is no password or command letter: the six clock bytes sum to 170, plus CR that is
        // 183 = 0xB7, giving 0x37.
        QCOMPARE(reply.toHex(' '), hex("02 17 1B 2C 1E 15 19 0D 37 03").toHex(' '));
    }

    void replies_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("isAck");
        QTest::addColumn<bool>("isNak");
        // ACK: 0x06 + CR = 0x13, with 0x20 set 0x33; NAK: 0x15 + 0x0D = 0x22, where 0x20 is
        // already set.
        QTest::newRow("ack") << hex("02 06 0D 33 03") << true << false;
        QTest::newRow("nak") << hex("02 15 0D 22 03") << false << true;
        // The comparison is exact, so any extra, missing or leading byte makes a reply neither ACK
        // nor NAK.
        QTest::newRow("ack and one byte") << hex("02 06 0D 33 03 00") << false << false;
        QTest::newRow("ack twice") << hex("02 06 0D 33 03 02 06 0D 33 03") << false << false;
        QTest::newRow("one byte before the ack") << hex("00 02 06 0D 33 03") << false << false;
        QTest::newRow("short ack") << hex("02 06 0D 33") << false << false;
        QTest::newRow("empty") << QByteArray() << false << false;
    }
    void replies() {
        QFETCH(QByteArray, reply);
        QFETCH(bool, isAck);
        QFETCH(bool, isNak);
        QCOMPARE(reply == MakeAckFrame(), isAck);
        QCOMPARE(reply == MakeNakFrame(), isNak);
    }

    void repliesFollowTheFrameRule() {
        // Replies follow the command checksum rule, built through CommandFrame with mask 0x7F.
        QCOMPARE(MakeAckFrame(), CommandFrame(QByteArray(1, '\x06'), 0x7F));
        QCOMPARE(MakeNakFrame(), CommandFrame(QByteArray(1, '\x15'), 0x7F));
    }
};

QTEST_GUILESS_MAIN(TestFrames)
#include "tst_frames.moc"
