#include "Numbers.h"

#include <QTest>

using namespace hvx;

class TestNumbers : public QObject {
    Q_OBJECT
private slots:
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
        QTest::newRow("hex blanks around the H") << " & h\t1 a" << 26.0;
        QTest::newRow("ampersand alone") << "& 5" << 0.0;
        QTest::newRow("dashes") << "--" << 0.0;
        QTest::newRow("CR is not skipped") << "1\r2" << 1.0;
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
    }
    void hexField() {
        QFETCH(QByteArray, field);
        QFETCH(int, value);
        QCOMPARE(readHexField(field), value);
    }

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
    }
    void wholeNumber() {
        QFETCH(QString, text);
        QFETCH(int, value);
        const auto r = convertWholeNumber(text);
        if (value == -99999) QVERIFY(!r.has_value());
        else {
            QVERIFY(r.has_value());
            QCOMPARE(*r, value);
        }
    }

    void hex2() {
        QCOMPARE(hvx::hex2(0), QString("00"));
        QCOMPARE(hvx::hex2(10), QString("0A"));
        QCOMPARE(hvx::hex2(255), QString("FF"));
    }
};

QTEST_APPLESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
