/*
 * Tests ConvertRawToText, which turns a scanner's held copy into a CRLF text report. The held copy
 * is an STX header with eight ID characters and five count digits, followed by six stamp bytes
 * before each record, and each record ends in "," CR. The helpers build such streams byte by byte,
 * together with the report each option pair should give: an optional machine ID line and empty
 * line, the count line, a line of one blank, then one line per shown record, stamped when the
 * first option is on. The data-driven slots cover the stamp range checks (which differ between the
 * first stamp and later ones), voided records, short or damaged headers, chunk borders and
 * splitting the input into arbitrary pieces. Every stamp byte is its field plus 0x10, with the
 * year counted from 2000, so 0x17 0x1B 0x2C reads as 2007/11/28.
 */
#include "UploadConversion.h"

#include <QRandomGenerator>
#include <QTest>

using namespace hvx;

namespace {

// Year passed in every ConversionOptions here, so the first-stamp year check gives the same answer
// on every run: year byte 0x28 (2024) passes, while 0x29 (2025) is in the future and falls back.
constexpr int ThisYear = 2024;

QByteArray hex(const char* h) { return QByteArray::fromHex(h); }

// Fourteen bytes: STX, eight ID characters and five count digits, taken as given, so tests can put
// blanks or other characters into the count field.
QByteArray header(const QByteArray& id, const QByteArray& digits) { return '\x02' + id + digits; }

// A record as the scanner sends it: its characters, then "," CR.
QByteArray rec(const QByteArray& text) { return text + ",\r"; }

// The first example of the stream's layout: one record and one void record.
QByteArray exampleStream() {
    // The header counts two records. The first shows as ABC because its first character is
    // dropped. The second begins with "%" NUL and is void, so the report says 1 record(s)
    // received.
    return header("A1B2C3D4", "00002") + hex("171B2C1C3248") + rec("xABC") + hex("171B2C1C3310") +
           rec(QByteArray("%\0Q", 3));
}

// Both options default to off.
ConversionResult convert(const QByteArray& stream, bool rtc = false, bool mid = false) {
    return ConvertRawToText(stream, ConversionOptions{rtc, mid, ThisYear});
}

// Every line, the last included, ends in CRLF, which is the shape every report has.
QString crlf(const QStringList& lines) { return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"); }

} // namespace

// Qt Test cases; each *_data slot supplies the rows its namesake runs.
class TestConversion : public QObject {
    Q_OBJECT
private slots:
    // The ID option puts the ID line and an empty line in front, and the stamp option prefixes
    // each record with its decoded stamp and a comma; 0x1C 0x32 0x48 read as 12:34:56.
    void exampleUnderEveryOptionCombination_data() {
        QTest::addColumn<bool>("rtc");
        QTest::addColumn<bool>("mid");
        QTest::addColumn<QString>("report");
        QTest::newRow("both off") << false << false << crlf({"1 record(s) received", " ", "ABC"});
        QTest::newRow("machine ID") << false << true
                                    << crlf({"Machine ID: A1B2C3D4", "", "1 record(s) received", " ", "ABC"});
        QTest::newRow("stamps") << true << false
                                << crlf({"1 record(s) received", " ", "2007/11/28 12:34:56,ABC"});
        QTest::newRow("both on") << true << true
                                 << crlf({"Machine ID: A1B2C3D4", "", "1 record(s) received", " ",
                                          "2007/11/28 12:34:56,ABC"});
    }
    void exampleUnderEveryOptionCombination() {
        QFETCH(bool, rtc);
        QFETCH(bool, mid);
        QFETCH(QString, report);
        const ConversionResult r = convert(exampleStream(), rtc, mid);
        QVERIFY(r.ok);
        QCOMPARE(r.report, report);
        QCOMPARE(r.MachineId, QByteArray("A1B2C3D4"));
        // RecordCount keeps the header's 2 and VoidCount holds the void record, while the report's
        // count line subtracts it.
        QCOMPARE(r.RecordCount, 2);
        QCOMPARE(r.VoidCount, 1);
    }

    // The first record's stamp: a field out of range falls back, cuts the rest of the stamp and
    // leaves the following records their own stamps.
    void firstStamp_data() {
        QTest::addColumn<QByteArray>("stamp");
        QTest::addColumn<QByteArray>("firstRecord");
        QTest::addColumn<QString>("firstLine");
        const QByteArray fb = "2000/01/01 00:00:00,ABC";
        // Year byte 0x29 is 2025, later than ThisYear, so the first stamp falls back.
        QTest::newRow("future year") << hex("291B2C1C3248") << QByteArray("xABC") << QString(fb);
        QTest::newRow("this year") << hex("281B2C1C3248") << QByteArray("xABC")
                                   << QStringLiteral("2024/11/28 12:34:56,ABC");
        QTest::newRow("year byte FF") << hex("FF1B2C1C3248") << QByteArray("xABC") << QString(fb);
        QTest::newRow("month byte 1D") << hex("171D2C1C3248") << QByteArray("xABC") << QString(fb);
        QTest::newRow("day 32") << hex("171130101010") << QByteArray("xABC") << QString(fb);
        QTest::newRow("hour 25") << hex("171B2C293248") << QByteArray("xABC") << QString(fb);
        QTest::newRow("minute 61") << hex("171B2C1C4D48") << QByteArray("xABC") << QString(fb);
        QTest::newRow("second 61") << hex("171B2C1C324D") << QByteArray("xABC") << QString(fb);
        // The limits are inclusive: month 12, day 31, hour 24, minute 60 and second 60 are all
        // accepted.
        QTest::newRow("upper limits pass") << hex("281C2F284C4C") << QByteArray("xABC")
                                           << QStringLiteral("2024/12/31 24:60:60,ABC");
        // Each 0x10 byte decodes to zero, and zero passes every lower bound, even for month and
        // day.
        QTest::newRow("zeros pass") << hex("101010101010") << QByteArray("xABC")
                                    << QStringLiteral("2000/00/00 00:00:00,ABC");
        // The fallback also takes the blanks off the front of what follows.
        QTest::newRow("fallback trims blanks") << hex("291B2C1C3248") << QByteArray("  xABC") << QString(fb);
        QTest::newRow("passing stamp keeps blanks") << hex("171B2C1C3248") << QByteArray("  xABC")
                                                    << QStringLiteral("2007/11/28 12:34:56, xABC");
        // Bytes after a fallback are not read, so they may be anything.
        QTest::newRow("low bytes after fallback") << hex("29050505050F") << QByteArray("xABC") << QString(fb);
    }
    void firstStamp() {
        QFETCH(QByteArray, stamp);
        QFETCH(QByteArray, firstRecord);
        QFETCH(QString, firstLine);
        // The second record's stamp 0x35 0x10 is minute 37, second 0; its expected line shows that
        // a first-stamp fallback leaves it untouched.
        const QByteArray stream =
            header("MID00001", "00002") + stamp + rec(firstRecord) + hex("171B2C1C3510") + rec("yDEF");
        const ConversionResult r = convert(stream, true);
        QVERIFY2(r.ok, qPrintable(r.failure));
        // The header counts 2 and neither record is void, so the count line stays 2 whatever the
        // first stamp holds.
        QCOMPARE(r.report, crlf({"2 record(s) received", " ", firstLine, "2007/11/28 12:37:00,DEF"}));
    }

    // Stamps after the first: ranges are checked on the raw bytes, the year is not.
    void laterStamp_data() {
        QTest::addColumn<QByteArray>("stamp");
        QTest::addColumn<QString>("stampText");
        const QString fb = QStringLiteral("2000/01/01 00:00:00");
        QTest::newRow("day 32") << hex("171130101010") << fb;
        QTest::newRow("month 13") << hex("171D11101010") << fb;
        QTest::newRow("hour 25") << hex("171111291010") << fb;
        QTest::newRow("minute 61") << hex("171111104D10") << fb;
        QTest::newRow("second 61") << hex("17111110104D") << fb;
        QTest::newRow("upper limits pass") << hex("171C2F284C4C") << QStringLiteral("2007/12/31 24:60:60");
        QTest::newRow("zeros pass") << hex("101010101010") << QStringLiteral("2000/00/00 00:00:00");
        // 0x73 is 2099, later than ThisYear, yet a later stamp accepts it; only a year past 99,
        // such as 0x74 two rows down, falls back.
        QTest::newRow("year not checked") << hex("731B2C1C3248") << QStringLiteral("2099/11/28 12:34:56");
        // A byte under 0x10 would decode below zero; in a later stamp it falls back, whereas in
        // the first stamp it fails the conversion.
        QTest::newRow("byte below 10 hex") << hex("171B2C1C320F") << fb;
        QTest::newRow("year past 99") << hex("741B2C1C3248") << fb;
    }
    void laterStamp() {
        QFETCH(QByteArray, stamp);
        QFETCH(QString, stampText);
        // The first stamp is valid, so only the stamp under test can fall back.
        const QByteArray stream = header("MID00001", "00002") + hex("171B2C1C3248") + rec("xABC") + stamp + rec("yDEF");
        const ConversionResult r = convert(stream, true);
        QVERIFY(r.ok);
        QCOMPARE(r.report, crlf({"2 record(s) received", " ", "2007/11/28 12:34:56,ABC", stampText + ",DEF"}));
    }

    // What a record shows: all but its first character; "%" NUL in front makes it void.
    void recordLines_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("lineWithoutStamp");
        // A record of one character or none still gives a line, an empty one.
        QTest::newRow("one character") << QByteArray("x") << true << QString();
        QTest::newRow("no character") << QByteArray() << true << QString();
        // The leading pair "%" NUL decides voiding, whatever follows; the record is left out of
        // the report and of the count line.
        QTest::newRow("void") << QByteArray("%\0Q", 3) << false << QString();
        QTest::newRow("void of two characters") << QByteArray("%\0", 2) << false << QString();
        // Without the NUL, "%" is ordinary text and is dropped as the first character.
        QTest::newRow("percent alone") << QByteArray("%") << true << QString();
        QTest::newRow("percent and letter") << QByteArray("%A") << true << QStringLiteral("A");
        // The order matters: NUL first is not void, and the line shows the "%".
        QTest::newRow("NUL then percent") << QByteArray("\0%", 2) << true << QStringLiteral("%");
        // Only "," directly followed by CR ends a record, so a comma and a CR standing apart stay
        // inside it.
        QTest::newRow("comma and CR apart") << QByteArray("a,b\rc") << true << QStringLiteral(",b\rc");
    }
    void recordLines() {
        QFETCH(QByteArray, record);
        QFETCH(bool, shown);
        QFETCH(QString, lineWithoutStamp);
        // The record sits between two ordinary records.
        const QByteArray stream = header("MID00001", "00003") + hex("171B2C1C3248") + rec("xA") +
                                  hex("171B2C1C3249") + rec(record) + hex("171B2C1C324A") + rec("xC");
        // Voiding and first-character dropping must not depend on the stamp option.
        for (bool rtc : {false, true}) {
            const ConversionResult r = convert(stream, rtc);
            QVERIFY(r.ok);
            // The count line is the header's 3 less the voids.
            QStringList lines{shown ? "3 record(s) received" : "2 record(s) received", " "};
            lines << (rtc ? "2007/11/28 12:34:56,A" : "A");
            // The middle stamp ends in 0x49, second 57; when the record shows nothing the line
            // ends in the comma.
            if (shown) lines << (rtc ? "2007/11/28 12:34:57," : "") + lineWithoutStamp;
            lines << (rtc ? "2007/11/28 12:34:58,C" : "C");
            QCOMPARE(r.report, crlf(lines));
            QCOMPARE(r.VoidCount, shown ? 0 : 1);
        }
    }

    // Short held copies, damaged headers and first stamps cut off by the end of the stream.
    void headerAndShortCopies_data() {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QByteArray>("machineId");
        const QString none = crlf({"0 record(s) received", " "});
        const QByteArray id = "A1B2C3D4";
        // Empty input converts to zero records and no ID.
        QTest::newRow("empty") << QByteArray() << true << none << QByteArray();
        // Without a leading STX, no ID or count is taken from the first bytes.
        QTest::newRow("16 without STX") << QByteArray(16, 'X') << true << none << QByteArray();
        // With the header complete, its count of 7 is reported even though no record follows.
        QTest::newRow("16 with STX") << header(id, "00007") + "zz" << true << crlf({"7 record(s) received", " "}) << id;
        QTest::newRow("14 with STX") << header(id, "00012") << true << crlf({"12 record(s) received", " "}) << id;
        // With one count digit missing, 13 bytes are not a full header: conversion fails, yet the
        // ID is still returned.
        QTest::newRow("13 with STX") << header(id, "0001") << false << QString() << id;
        QTest::newRow("STX alone") << QByteArray("\x02") << false << QString() << QByteArray();
        // A blank among the count digits fails the conversion; a blank inside the ID, a few rows
        // down, does not.
        QTest::newRow("blank digit") << header(id, "00 12") + hex("171B2C1C3248") + rec("xA") << false << QString()
                                     << id;
        QTest::newRow("trailing blank digit") << header(id, "0001 ") + hex("171B2C1C3248") + rec("xA") << false
                                              << QString() << id;
        // Blanks in front of the ID shift the fields, so the count runs short.
        QTest::newRow("leading blanks") << header("  A1B2C3", "00002") + hex("171B2C1C3248") + rec("xA") << false
                                        << QString() << QByteArray("A1B2C300");
        QTest::newRow("blank inside ID") << header("A1 2C3D4", "00001") + hex("171B2C1C3248") + rec("xA") << true
                                         << crlf({"1 record(s) received", " ", "A"}) << QByteArray("A1 2C3D4");
        // Each count character stands for its code minus '0', so ':' is 10 and "0001:" gives 1×10
        // + 10 = 20.
        QTest::newRow("count from character codes") << header(id, "0001:") << true
                                                    << crlf({"20 record(s) received", " "}) << id;
        // '/' is one below '0', which makes the count -1, shown as 0.
        QTest::newRow("negative count is 0") << header(id, "0000/") << true << none << id;
        // A first stamp cut off after the day or after the minute fails, because its later fields
        // are still needed.
        QTest::newRow("17 cut in first stamp") << header(id, "00001") + hex("171B2C") << false << QString() << id;
        QTest::newRow("19 cut in first stamp") << header(id, "00001") + hex("171B2C1C32") << false << QString() << id;
        // The year byte 0x29 falls back at once, so the bytes after it need not be present.
        QTest::newRow("17 with fallen-back year") << header(id, "00001") + hex("291B2C") << true
                                                  << crlf({"1 record(s) received", " "}) << id;
        QTest::newRow("18 with fallen-back month") << header(id, "00001") + hex("171D2C1C") << true
                                                   << crlf({"1 record(s) received", " "}) << id;
        // A full first stamp with no record after it is ok and gives no record line.
        QTest::newRow("20, stamp without record") << header(id, "00001") + hex("171B2C1C3248") << true
                                                  << crlf({"1 record(s) received", " "}) << id;
        // Day byte 0x0F is below 0x10; in the first stamp this fails the whole conversion instead
        // of falling back.
        QTest::newRow("first stamp byte below 10 hex") << header(id, "00001") + hex("171B0F1C3248") + rec("xA")
                                                       << false << QString() << id;
        // Without STX the records after the first 14 bytes still convert, but the count line reads
        // 0 because no count was taken.
        QTest::newRow("without STX records convert") << QByteArray(14, 'Y') + hex("171B2C1C3248") + rec("xA")
                                                     << true << crlf({"0 record(s) received", " ", "A"})
                                                     << QByteArray();
        // After the header's one record, a further stamp and a record that lacks its CR add
        // nothing.
        QTest::newRow("rest after last record ignored")
            << header(id, "00001") + hex("171B2C1C3248") + rec("xA") + hex("171B2C1C3248") + "yB," << true
            << crlf({"1 record(s) received", " ", "A"}) << id;
    }
    void headerAndShortCopies() {
        QFETCH(QByteArray, stream);
        QFETCH(bool, ok);
        QFETCH(QString, report);
        QFETCH(QByteArray, machineId);
        const ConversionResult r = convert(stream);
        QCOMPARE(r.ok, ok);
        QCOMPARE(r.report, report);
        // The failure text is empty exactly when the conversion is ok.
        QCOMPARE(r.failure.isEmpty(), ok);
        QCOMPARE(r.MachineId, machineId);
    }

    void machineIdLineShowsWhatTheHeaderHolds() {
        // Sixteen bytes without STX: the ID option still writes its line, with nothing after the
        // label.
        const QByteArray stream = QByteArray(16, 'X');
        QCOMPARE(convert(stream, false, true).report,
                 crlf({"Machine ID: ", "", "0 record(s) received", " "}));
    }

    // Far more than one 17000-character chunk, with records of every length across the borders,
    // one of them longer than a whole chunk.
    void longStreamKeepsEveryRecordInOrder_data() {
        QTest::addColumn<int>("longRecord");
        QTest::newRow("short records only") << 0;
        QTest::newRow("record longer than a chunk") << 20000;
    }
    void longStreamKeepsEveryRecordInOrder() {
        QFETCH(int, longRecord);
        // Count digits 00000, so the report says 0 records while it still lists every record.
        QByteArray stream = header("LONG0001", "00000") + hex("171B2C1C3248");
        QStringList expected{"0 record(s) received", " "};
        int n = 0;
        bool straddled = false;
        while (stream.size() < 60000) {
            if (n > 0) stream += hex("171B2C1C3248");
            // Bodies are 1 to 37 characters long, the number padded on the left with '-': n = 40
            // gives width 1 + 40 % 37 = 4, so "--40".
            QByteArray body = QByteArray::number(n).rightJustified(1 + n % 37, '-');
            // In the long-record row, record 40 also gains 20000 'L' characters, more than one
            // 17000-character chunk.
            if (n == 40 && longRecord) body = QByteArray(longRecord, 'L') + body;
            const qsizetype start = stream.size();
            stream += rec('x' + body);
            // start is the index of the 'x' and size - 3 is the record's last character, so this
            // finds a chunk border that falls inside a record.
            straddled = straddled || start / 17000 != (stream.size() - 3) / 17000; // a border inside its characters
            expected << QString::fromLatin1(body);
            ++n;
        }
        QVERIFY(straddled);
        const ConversionResult r = convert(stream);
        QVERIFY(r.ok);
        QCOMPARE(r.report, crlf(expected));
    }

    // The held copy may arrive in pieces cut anywhere, also between "," and CR.
    void piecesGiveTheSameReport() {
        QByteArray stream = exampleStream();
        for (int i = 0; i < 50; ++i) stream += hex("171B2C1C3248") + rec("record " + QByteArray::number(i));
        // A later stamp cut after two bytes follows the last record; the whole stream must still
        // convert.
        stream += hex("291B");
        const ConversionOptions options{true, true, ThisYear};
        const ConversionResult whole = ConvertRawToText(stream, options);
        QVERIFY(whole.ok);
        // Every two-piece split, with an empty first or last piece included, must give the report
        // of the whole.
        for (qsizetype cut = 0; cut <= stream.size(); ++cut) {
            const QByteArrayList pieces{stream.left(cut), stream.mid(cut)};
            QCOMPARE(ConvertRawToText(pieces, options).report, whole.report);
        }
        // The same cuts on every run, so a failing one can be repeated.
        QRandomGenerator cuts(1217);
        auto* rng = &cuts;
        for (int round = 0; round < 20; ++round) {
            QByteArrayList pieces;
            for (qsizetype at = 0; at < stream.size();) {
                // Pieces are 1 to 39 bytes long, since bounded excludes its upper limit.
                const qsizetype len = rng->bounded(1, 40);
                pieces << stream.mid(at, len);
                at += len;
            }
            const ConversionResult r = ConvertRawToText(pieces, options);
            QCOMPARE(r.report, whole.report);
            QCOMPARE(r.MachineId, whole.MachineId);
        }
        // With no pieces at all and the ID option on, the report has an empty ID line and zero
        // records.
        QCOMPARE(ConvertRawToText(QByteArrayList{}, options).report, crlf({"Machine ID: ", "", "0 record(s) received", " "}));
    }

    // The caller's progress moves once after the first stamp and once per record, void ones too.
    void stepRunsAfterTheFirstStampAndEveryRecord() {
        int steps = 0;
        const ConversionResult r = ConvertRawToText(exampleStream(), ConversionOptions{false, false, ThisYear},
                                                    [&steps] { ++steps; });
        QVERIFY(r.ok);
        // The first stamp plus two records, one of them void, gives three steps.
        QCOMPARE(steps, 3);
        steps = 0;
        // A header with nothing after it never reaches a first stamp, so no step is taken.
        ConvertRawToText(header("A1B2C3D4", "00000"), ConversionOptions{}, [&steps] { ++steps; });
        QCOMPARE(steps, 0);
    }
};

QTEST_GUILESS_MAIN(TestConversion)
#include "tst_conversion.moc"
