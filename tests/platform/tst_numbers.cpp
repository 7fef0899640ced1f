/*
 * Checks the number conversions through data-driven rows: each _data slot lists inputs with
 * expected results, and its paired slot fetches one row and compares. readNumber reads a double
 * from the front of a string, readHexField an int from a byte field, convertWholeNumber and
 * roundedWithin an optional int, and hex2 formats a byte as text. Optional results pass through
 * value_or(-99999), so "no value" fits the same int column as a real result.
 */
#include "Numbers.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace hvx;

class TestNumbers : public QObject {
    Q_OBJECT
private slots:
    // Reading stops at the first character that cannot continue the number, and gives 0 when
    // nothing was read. Blanks, tabs and line feeds are skipped even between digits, but a
    // carriage return ends the number, so "1\r2" gives 1. A leading "&H" or "&h" switches to hex
    // digits.
    void readNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("digits") << "12" << 12.0;
        QTest::newRow("fraction") << "2.5" << 2.5;
        QTest::newRow("stops at letter") << "3a" << 3.0;
        QTest::newRow("letters first") << "COM3" << 0.0;
        QTest::newRow("blanks anywhere") << " 1 2 " << 12.0;
        QTest::newRow("tab and line feed") << "\t1\n5" << 15.0;
        QTest::newRow("negative") << "-4" << -4.0;
        QTest::newRow("hex upper") << "&H1A" << 26.0;
        QTest::newRow("hex lower") << "&hff" << 255.0;
        QTest::newRow("hex stops") << "&H1G" << 1.0;
        QTest::newRow("hex nothing") << "&HG1" << 0.0;
        QTest::newRow("hex blank inside") << "&H F" << 15.0;
        // Blanks may also sit around the ampersand and the H: " & h\t1 a" reads the hex digits 1
        // and A, which make 26.
        QTest::newRow("hex blanks around the H") << " & h\t1 a" << 26.0;
        // An ampersand without an H is no prefix, and the read stops there before the 5.
        QTest::newRow("ampersand alone") << "& 5" << 0.0;
        QTest::newRow("dashes") << "--" << 0.0;
        QTest::newRow("CR is not skipped") << "1\r2" << 1.0;
        // Past every integer type: still a plain value, nothing wraps.
        const QString nines(20, '9');
        // Twenty nines make 10^20 minus 1. Doubles near 10^20 lie 16384 apart, so the nearest
        // double is exactly 1e20, and the ".5" row gives the same value.
        QTest::newRow("twenty digits") << nines << 1e20;
        QTest::newRow("twenty digits, plus") << "+" + nines << 1e20;
        QTest::newRow("twenty digits, minus") << "-" + nines << -1e20;
        QTest::newRow("twenty digits and a fraction") << nines + ".5" << 1e20;
        // Twenty F digits make 2^80 minus 1, which as a double rounds to 2^80, built here with
        // ldexp. A sign on either side of "&H" gives 0 in the next two rows.
        QTest::newRow("twenty hex digits") << "&H" + QString(20, 'F') << std::ldexp(1.0, 80);
        QTest::newRow("twenty hex digits, minus") << "-&H" + QString(20, 'f') << 0.0;
        QTest::newRow("twenty hex digits after the sign") << "&H-" + QString(20, 'F') << 0.0;
        // Past the double range the result is an infinity carrying the text's sign.
        QTest::newRow("400 digits") << QString(400, '9') << qInf();
        QTest::newRow("400 digits, minus") << "-" + QString(400, '9') << -qInf();
        QTest::newRow("400 hex digits") << "&H" + QString(400, 'F') << qInf();
    }
    void readNumber() {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(hvx::readNumber(text), value);
    }

    void hexField_data() {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<int>("value");
        QTest::newRow("1A") << QByteArray("1A") << 26;
        QTest::newRow("ff") << QByteArray("ff") << 255;
        QTest::newRow("1G") << QByteArray("1G") << 1;
        QTest::newRow("G1") << QByteArray("G1") << 0;
        QTest::newRow("dashes") << QByteArray("--") << 0;
        QTest::newRow("blank F") << QByteArray(" F") << 15;
        QTest::newRow("binary") << QByteArray("\xff\x00", 2) << 0;
        QTest::newRow("one digit") << QByteArray("7") << 7;
        QTest::newRow("empty") << QByteArray() << 0;
        // Only the first two bytes form the field. Twenty F digits therefore read as FF, which is
        // 255. " 1FF" reads as " 1": the blank is skipped and the result is 1.
        QTest::newRow("twenty digits: the field is two") << QByteArray(20, 'F') << 255;
        QTest::newRow("digits past a blank") << QByteArray(" 1FF") << 1;
    }
    void hexField() {
        QFETCH(QByteArray, field);
        QFETCH(int, value);
        QCOMPARE(readHexField(field), value);
    }

    // Unlike readNumber, the whole text must be the number, so trailing letters, inner blanks and
    // empty text all fail. Halves round to even, and the result must lie within -32768 to 32767.
    void wholeNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value"); // -99999: not a number
        QTest::newRow("plain") << "3" << 3;
        QTest::newRow("blanks around") << "  7 " << 7;
        QTest::newRow("half to even down") << "2.5" << 2;
        QTest::newRow("half to even up") << "3.5" << 4;
        QTest::newRow("letters after") << "3a" << -99999;
        QTest::newRow("letters before") << "COM3" << -99999;
        QTest::newRow("blank inside") << "1 2" << -99999;
        QTest::newRow("empty") << "" << -99999;
        QTest::newRow("hex") << "&H10" << 16;
        QTest::newRow("overflow") << "40000" << -99999;
        QTest::newRow("highest") << "32767" << 32767;
        QTest::newRow("lowest") << "-32768" << -32768;
        QTest::newRow("one above") << "32768" << -99999;
        QTest::newRow("one below") << "-32769" << -99999;
        // 32767.5 rounds to the even 32768, one past the top, so it fails. -32768.5 rounds to the
        // even -32768 and stays in range.
        QTest::newRow("half above rounds out") << "32767.5" << -99999;
        QTest::newRow("half below rounds in") << "-32768.5" << -32768;
        QTest::newRow("hex highest") << "&H7FFF" << 32767;
        // &H8000 is 32768 and fails; it does not wrap to a negative value.
        QTest::newRow("hex one above") << "&H8000" << -99999;
        const QString nines(20, '9');
        QTest::newRow("twenty digits") << nines << -99999;
        QTest::newRow("twenty digits, plus") << "+" + nines << -99999;
        QTest::newRow("twenty digits, minus") << "-" + nines << -99999;
        QTest::newRow("twenty hex digits") << "&H" + QString(20, 'F') << -99999;
        QTest::newRow("twenty hex digits, minus") << "-&H" + QString(20, 'F') << -99999;
        QTest::newRow("400 digits") << QString(400, '9') << -99999;
        QTest::newRow("twenty zeros then 5") << QString(20, '0') + "5" << 5;
    }
    void wholeNumber() {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(convertWholeNumber(text).value_or(-99999), value);
    }

    // Each row rounds half to even, then tests the inclusive range from low to high. -0.5 rounds
    // to 0 and stays, and 254.5 rounds to 254. 255.5 rounds to 256 and -0.6 to -1, so both fall
    // outside.
    void roundedWithin_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("rounded"); // -99999: outside
        QTest::newRow("half to even down") << 2.5 << 0 << 255 << 2;
        QTest::newRow("half to even up") << 3.5 << 0 << 255 << 4;
        QTest::newRow("minus half to zero") << -0.5 << 0 << 255 << 0;
        QTest::newRow("top half stays") << 254.5 << 0 << 255 << 254;
        QTest::newRow("top half leaves") << 255.5 << 0 << 255 << -99999;
        QTest::newRow("below") << -0.6 << 0 << 255 << -99999;
        // Values beyond every integer type, both infinities and NaN must all come back empty.
        QTest::newRow("past 64 bits") << 1e20 << -32768 << 32767 << -99999;
        QTest::newRow("past 64 bits, minus") << -1e20 << -32768 << 32767 << -99999;
        QTest::newRow("largest double") << std::numeric_limits<double>::max() << -32768 << 32767 << -99999;
        QTest::newRow("infinity") << qInf() << -32768 << 32767 << -99999;
        QTest::newRow("minus infinity") << -qInf() << -32768 << 32767 << -99999;
        QTest::newRow("not a number") << qQNaN() << -32768 << 32767 << -99999;
        QTest::newRow("whole int range") << 2147483647.0 << std::numeric_limits<int>::min()
                                         << std::numeric_limits<int>::max() << 2147483647;
        // 2147483647.5 rounds to the even 2147483648, one past the int maximum, so it is rejected.
        QTest::newRow("just past the int range") << 2147483647.5 << std::numeric_limits<int>::min()
                                                 << std::numeric_limits<int>::max() << -99999;
    }
    void roundedWithin() {
        QFETCH(double, value);
        QFETCH(int, low);
        QFETCH(int, high);
        QFETCH(int, rounded);
        QCOMPARE(hvx::roundedWithin(value, low, high).value_or(-99999), rounded);
    }

    // Output is two uppercase hex digits, padded with a zero: 10 gives "0A".
    void hex2() {
        QCOMPARE(hvx::hex2(0), QString("00"));
        QCOMPARE(hvx::hex2(10), QString("0A"));
        QCOMPARE(hvx::hex2(255), QString("FF"));
    }
};

QTEST_APPLESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
