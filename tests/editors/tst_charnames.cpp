/*
 * Checks that CharCodeName and KeyCodeName turn a number written as text into a name, once over
 * every value 0 to 255 and once over malformed, out-of-range and fractional arguments. The helpers
 * in the anonymous namespace build each argument and its two expected names from the tables, and
 * each data function feeds rows that its test slot checks against both functions. Values 33 to 126
 * expect the same single character from both functions. Below 33 each function has its own table,
 * and from 128 up both expect an empty string.
 */
#include "CharNames.h"

#include <QTest>

using namespace hvx;

namespace {

// The names of 0 to 32 in each presentation.
const char* const AsciiNames[33] = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
    "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US",  "SP",
};
// An empty entry means KeyCodeName is expected to give an empty string for that value, for example
// 26 or 29.
const char* const KeyNames[33] = {
    " ",    "F 1",   "F 2",  "F 3", "F 4",  "F 5",  "F 6",  "F 7", "F 8", "F 9", "F 10",
    "F 11", "F 12",  "Enter", "Tab", "BS",  "Up",   "Down", "Left", "Right", "Home", "End",
    "PgUp", "PgDn",  "Ins",  "Del", "",     "Esc",  "S-Tab", "",    "",      "",     "Space",
};
// The characters of 33 to 126.
const char* const Printable = "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";

// The value in one of the ways a box or a caller may write it.
QString argumentFor(int v) {
    // The form cycles with the value, so all four forms appear across the range: 64 gives "64", 65
    // gives "&H41", 66 gives "&h042" and 67 gives " 6\t7x9".
    switch (v % 4) {
    case 0: return QString::number(v);
    case 1: return QStringLiteral("&H") + QString::number(v, 16).toUpper();
    case 2: return QStringLiteral("&h0") + QString::number(v, 16);
    default: {
        // Blanks and tabs inside, and something after the number that does not belong.
        QString s = QStringLiteral(" ") + QString::number(v);
        // Index 2 is just after the first digit, so a one-digit value gets the tab after the
        // number and a longer value gets it between its digits.
        s.insert(2, QLatin1Char('\t'));
        return s + QStringLiteral("x9");
    }
    }
}

QString expectedAscii(int v) {
    if (v <= 32) return QString::fromLatin1(AsciiNames[v]);
    // Printable starts at 33, so 65 maps to Printable[32], which is 'A'.
    if (v <= 126) return QString(QLatin1Char(Printable[v - 33]));
    // Only the character names include 127; from 128 on neither function is expected to give a
    // name.
    return v == 127 ? QStringLiteral("DEL") : QString();
}

QString expectedKey(int v) {
    if (v <= 32) return QString::fromLatin1(KeyNames[v]);
    if (v <= 126) return QString(QLatin1Char(Printable[v - 33]));
    return QString();
}

} // namespace

class TestCharNames : public QObject {
    Q_OBJECT
private slots:
    void namesOfEveryValue_data() {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("ascii");
        QTest::addColumn<QString>("key");
        // Guards the v - 33 indexing: Printable must hold exactly the 94 characters from 33 to
        // 126.
        QCOMPARE(int(qstrlen(Printable)), 126 - 33 + 1);
        // Each row name shows the value and its argument, for example "65 as '&H41'".
        for (int v = 0; v <= 255; ++v)
            QTest::addRow("%d as '%s'", v, qPrintable(argumentFor(v)))
                << argumentFor(v) << expectedAscii(v) << expectedKey(v);
    }
    void namesOfEveryValue() {
        QFETCH(QString, argument);
        QFETCH(QString, ascii);
        QFETCH(QString, key);
        QCOMPARE(CharCodeName(argument), ascii);
        QCOMPARE(KeyCodeName(argument), key);
    }

    void namesOfOddArguments_data() {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("ascii");
        QTest::addColumn<QString>("key");
        // Nothing readable counts as 0.
        QTest::newRow("empty") << "" << "NUL" << " ";
        QTest::newRow("blanks only") << " \t \n" << "NUL" << " ";
        QTest::newRow("letters") << "abc" << "NUL" << " ";
        QTest::newRow("&H without digits") << "&H" << "NUL" << " ";
        // "-0" reads as zero rather than as a negative value, so it names 0 like the empty
        // argument.
        QTest::newRow("minus zero") << "-0" << "NUL" << " ";
        // Hexadecimal, with blanks between "&" and "H" and among the digits.
        QTest::newRow("&H41 with blanks") << " & H 4 1 " << "A" << "A";
        QTest::newRow("&H7F") << "&H7F" << "DEL" << "";
        QTest::newRow("&H80") << "&H80" << "" << "";
        QTest::newRow("&HFF") << "&HFF" << "" << "";
        QTest::newRow("&H1A") << "&H1A" << "SUB" << "";
        QTest::newRow("&H1C") << "&H1C" << "FS" << "S-Tab";
        QTest::newRow("&HC") << "&HC" << "FF" << "F 12";
        // Above 255 and negative.
        QTest::newRow("&H100") << "&H100" << "" << "";
        QTest::newRow("256") << "256" << "" << "";
        // 321 is not reduced modulo 256: any value above 255 names nothing, even when its low byte
        // is 65.
        QTest::newRow("&H141 (65 + 256)") << "&H141" << "" << "";
        QTest::newRow("-1") << "-1" << "" << "";
        QTest::newRow("-65") << "-65" << "" << "";
        QTest::newRow("huge hexadecimal") << "&HFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF" << "" << "";
        QTest::newRow("huge decimal") << QString(400, QLatin1Char('9')) << "" << "";
        QTest::newRow("plus sign") << "+65" << "A" << "A";
        // Reading stops at "e", so the argument counts as 1.
        QTest::newRow("exponent is not read") << "1e2" << "SOH" << "F 1";
        // Fractions: the single values are exact, the ranges closed, characters rounded.
        QTest::newRow("0.5") << "0.5" << "" << "";
        // Between F 1 and F 12 the key name keeps the fraction as written, while the character
        // name of 1.5 is empty.
        QTest::newRow("1.5") << "1.5" << "" << "F 1.5";
        QTest::newRow("12.5") << "12.5" << "" << "";
        QTest::newRow("13.0") << "13.0" << "CR" << "Enter";
        QTest::newRow("32.5") << "32.5" << "" << "";
        QTest::newRow("32.9") << "32.9" << "" << "";
        QTest::newRow("33.0") << "33.0" << "!" << "!";
        QTest::newRow("65.4") << "65.4" << "A" << "A";
        // Halves round to the even neighbour, so 65.5 and 66.5 both become 66, which is 'B'.
        QTest::newRow("65.5 to the even 66") << "65.5" << "B" << "B";
        QTest::newRow("66.5 to the even 66") << "66.5" << "B" << "B";
        QTest::newRow("126.4") << "126.4" << "" << "";
        QTest::newRow("126.0") << "126.0" << "~" << "~";
        QTest::newRow("127.0") << "127.0" << "DEL" << "";
        QTest::newRow("-0.4") << "-0.4" << "" << "";
    }
    void namesOfOddArguments() {
        QFETCH(QString, argument);
        QFETCH(QString, ascii);
        QFETCH(QString, key);
        QCOMPARE(CharCodeName(argument), ascii);
        QCOMPARE(KeyCodeName(argument), key);
    }
};

// Runs the slots without creating a QApplication.
QTEST_APPLESS_MAIN(TestCharNames)
#include "tst_charnames.moc"
