/*
 * Tests the bridge listing. They cover the byte-to-text conversion and the layout of the listing
 * text, then whole runs: EnumDevices counts bridges through FakeBridgeLibrary, and GetDeviceData
 * reads each bridge and looks its port up in a KeyTreeRegistry. The version word decides which
 * registry layout is searched. The runs check the exact text, the order of library calls, that
 * every opened bridge and registry key is closed, and what a failed call or an oversized length
 * does to the listing.
 */
#include "DeviceList.h"
#include "FakeBridgeLibrary.h"
#include "KeyTreeRegistry.h"

#include <QTest>

using namespace hvx;
using namespace hvx::test;

namespace {

// Non-negative port numbers follow this with a leading space, so the tests write ports as " 4" or
// "-1".
const QString portLine = "  This device is on COM Port : ";

// The block for a fully identified bridge: serial, name and port line, then a blank line.
QString listed(const QString& serial, const QString& name, const QString& port) {
    return "  Serial Num = " + serial + "\r\n  Device Name = " + name + "\r\n" + portLine + port + "\r\n\r\n";
}
// The block for a bridge that could not be fully read: only its port line.
QString portOnly(const QString& port) { return portLine + port + "\r\n\r\n"; }
// Every listing ends with this, even an empty one.
const QString closing = "\r\n\r\n";

// The 2000/XP keys of bridges with serial numbers 0001 (COM4) and 0002 (COM7), and the 95/98/Me
// instance of 0001 (COM3).
void addKeys(KeyTreeRegistry& tree) {
    const QByteArray usb = "SYSTEM\\CurrentControlSet\\Enum\\USB\\Vid_10c4&Pid_ea60&Mi_00\\";
    tree.setString(usb + "0001_00\\Device Parameters", "PortName", "COM4");
    tree.setString(usb + "0002_00\\Device Parameters", "PortName", "COM7");
    // The 95/98/Me instance ties the bridge with serial 0001 to COM3 through its lower device ID.
    tree.setString("Enum\\SLABCR\\guid\\0000", "CRLowerDeviceID", "USB\\VID_10C4&PID_EA60&MI_00\\0001_00");
    tree.setString("Enum\\SLABCR\\guid\\0000", "PortName", "COM3");
}

FakeBridge bridge(const QByteArray& serial, const QByteArray& product = "CP2102 USB to UART Bridge Controller") {
    FakeBridge b;
    b.serial = serial;
    b.product = product;
    return b;
}

// A fresh world for each test. The modMain state is kept between runs, so a second run can see
// what the first left behind.
struct Listing {
    FakeBridgeLibrary library;
    KeyTreeRegistry tree;
    FixedVersionWord version;
    modMain state;
    explicit Listing(quint32 word = versionWordXp) : version(word) { addKeys(tree); }
    QString run() {
        EnumDevices(state, library);
        return GetDeviceData(state, BridgeServices{library, tree, version});
    }
};

} // namespace

class TestDeviceList : public QObject {
    Q_OBJECT
private slots:
    // The count decides how many bytes are converted: 0 or a negative count gives nothing, and a
    // count past the buffer stops at the buffer's end. Bytes are read as Windows-1252, not Latin-1
    // or UTF-8.
    void convertToString_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("count 0") << QByteArray("ABC") << qint64(0) << QString();
        QTest::newRow("first count bytes") << QByteArray("ABC") << qint64(2) << QString("AB");
        QTest::newRow("Windows-1252") << QByteArray("\x80\xC4\x9F\x81", 4) << qint64(4) << QString::fromUtf16(u"€ÄŸ\u0081");
        QTest::newRow("count beyond the buffer") << QByteArray("ABC") << qint64(200) << QString("ABC");
        QTest::newRow("negative count") << QByteArray("ABC") << qint64(-1) << QString();
    }
    void convertToString() {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, count);
        QFETCH(QString, text);
        const std::span<const quint8> buffer(reinterpret_cast<const quint8*>(bytes.constData()),
                                             static_cast<std::size_t>(bytes.size()));
        QCOMPARE(ConvertToString(buffer, count), text);
    }

    // Only entries whose first field is true get serial and name lines. Every listing ends with
    // the extra closing pair, so an empty list gives just "\r\n\r\n".
    void deviceListText_data() {
        QTest::addColumn<QList<DeviceListEntry>>("entries");
        QTest::addColumn<QString>("text");
        QTest::newRow("no bridges") << QList<DeviceListEntry>() << QString("\r\n\r\n");
        QTest::newRow("port 3: two blanks")
            << QList<DeviceListEntry>{{true, "0001", "CP2102", 3}}
            << QString("  Serial Num = 0001\r\n  Device Name = CP2102\r\n  This device is on COM Port :  3\r\n\r\n"
                       "\r\n\r\n");
        QTest::newRow("-1: one blank") << QList<DeviceListEntry>{{false, {}, {}, -1}}
                                       << QString("  This device is on COM Port : -1\r\n\r\n\r\n\r\n");
        QTest::newRow("0 and 12") << QList<DeviceListEntry>{{false, {}, {}, 0}, {false, {}, {}, 12}}
                                  << QString("  This device is on COM Port :  0\r\n\r\n"
                                             "  This device is on COM Port :  12\r\n\r\n\r\n\r\n");
    }
    void deviceListText() {
        QFETCH(QList<DeviceListEntry>, entries);
        QFETCH(QString, text);
        QCOMPARE(DeviceListText(entries), text);
    }

    // Each bridge is opened, read in a fixed order and closed before the next is opened, and no
    // registry key stays open afterwards.
    void twoGoodBridges() {
        Listing l;
        l.library.bridges = {bridge("0001"), bridge("0002", "Scanner cradle")};
        const QString text = l.run();
        QCOMPARE(text, listed("0001", "CP2102 USB to UART Bridge Controller", " 4") +
                           listed("0002", "Scanner cradle", " 7") + closing);
        // Six lines of text, an empty line after each port line, then two more.
        QCOMPARE(text.split("\r\n"), QStringList({"  Serial Num = 0001",
                                                  "  Device Name = CP2102 USB to UART Bridge Controller",
                                                  portLine + " 4", "", "  Serial Num = 0002",
                                                  "  Device Name = Scanner cradle", portLine + " 7", "", "", "",
                                                  ""}));
        QCOMPARE(l.library.calls, QStringList({"count", "open 0", "vid 0", "pid 0", "serial 0", "product 0",
                                               "close 0", "open 1", "vid 1", "pid 1", "serial 1", "product 1",
                                               "close 1"}));
        QCOMPARE(l.tree.openHandles(), 0);
        QVERIFY(!l.state.DeviceOpen);
    }

    // The first failing call ends the reads of its bridge; an opened bridge is closed once. A
    // bridge not fully identified does not show the port of the bridge before it.
    void firstFailureStopsTheReads_data() {
        QTest::addColumn<QString>("failAt");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("port");
        // A refused open ends the bridge at once, so nothing is closed.
        QTest::newRow("open") << "open" << QStringList({"open 1"}) << "-1";
        QTest::newRow("vendor ID") << "vid" << QStringList({"open 1", "vid 1", "close 1"}) << "-1";
        QTest::newRow("product ID") << "pid" << QStringList({"open 1", "vid 1", "pid 1", "close 1"}) << "-1";
        QTest::newRow("serial number") << "serial"
                                       << QStringList({"open 1", "vid 1", "pid 1", "serial 1", "close 1"}) << "-1";
        // Only a failed product read still finds the port: the serial was already read, so its key
        // gives COM7, but the bridge gets no serial or name lines.
        QTest::newRow("product string")
            << "product" << QStringList({"open 1", "vid 1", "pid 1", "serial 1", "product 1", "close 1"}) << " 7";
    }
    void firstFailureStopsTheReads() {
        QFETCH(QString, failAt);
        QFETCH(QStringList, calls);
        QFETCH(QString, port);
        Listing l;
        l.library.bridges = {bridge("0001"), bridge("0002"), bridge("0003")};
        l.library.bridges[1].failAt = failAt;
        // The third bridge reads fully but has no registry key, so it is listed with port -1, and
        // the failure of the bridge before it does not leak into it.
        l.library.bridges[2].serial = "0009"; // no key: not found

        const QString text = l.run();
        QCOMPARE(text, listed("0001", "CP2102 USB to UART Bridge Controller", " 4") + portOnly(port) +
                           listed("0009", "CP2102 USB to UART Bridge Controller", "-1") + closing);
        // Keeps only the calls on bridge index 1. "count" has no index and drops out.
        const QStringList second = l.library.calls.filter(QRegularExpression(" 1$"));
        QCOMPARE(second, calls);
        QCOMPARE(l.library.opens, l.library.closes);
    }

    void noBridges() {
        Listing l;
        QCOMPARE(l.run(), closing);
    }

    // The NT 4 and Vista rows take neither lookup and show port 0, unlike the -1 of a bridge whose
    // key is missing.
    void versionChoosesTheLookup_data() {
        QTest::addColumn<quint32>("word");
        QTest::addColumn<QString>("port");
        QTest::newRow("2000/XP") << versionWordXp << " 4";
        QTest::newRow("2000") << 0x08930005u << " 4";
        QTest::newRow("95/98/Me") << versionWord98 << " 3";
        QTest::newRow("95") << 0xC3B60004u << " 3";
        QTest::newRow("NT 4") << 0x05650004u << " 0";
        QTest::newRow("Vista") << 0x17700006u << " 0";
    }
    void versionChoosesTheLookup() {
        QFETCH(quint32, word);
        QFETCH(QString, port);
        Listing l(word);
        // Two bridges with one serial number both resolve to the same port.
        l.library.bridges = {bridge("0001"), bridge("0001")};
        QCOMPARE(l.run(), listed("0001", "CP2102 USB to UART Bridge Controller", port) +
                              listed("0001", "CP2102 USB to UART Bridge Controller", port) + closing);
    }

    // The lookups rewrite the serial number in its buffer after it was shown.
    void serialShownAsRead() {
        // The key is built from the serial upper-cased with its space turned into an underscore,
        // AB_1_00, yet the listing shows "ab 1" as it was read.
        Listing l(versionWord98);
        l.library.bridges = {bridge("ab 1")};
        l.tree.setString("Enum\\SLABCR\\guid\\0001", "CRLowerDeviceID", "USB\\VID_10C4&PID_EA60&MI_00\\AB_1_00");
        l.tree.setString("Enum\\SLABCR\\guid\\0001", "PortName", "COM6");
        QCOMPARE(l.run(), listed("ab 1", "CP2102 USB to UART Bridge Controller", " 6") + closing);
    }

    // A failing count leaves the count of the listing before.
    void failingCountKeepsThePreviousCount() {
        // The second count fails and the count of 2 from the first run is kept. Index 1 no longer
        // exists, so its open is refused and it shows only port -1.
        Listing l;
        l.library.bridges = {bridge("0001"), bridge("0002")};
        l.run();
        l.library.bridges.removeLast();
        l.library.countFails = true;
        QCOMPARE(l.run(), listed("0001", "CP2102 USB to UART Bridge Controller", " 4") + portOnly("-1") + closing);
    }

    // A library that reports more bytes than the buffers hold: only the buffers are read.
    void lengthBeyondTheBuffer() {
        // An 80-byte serial with a reported length of 500 is cut to 64 bytes, both in the listing
        // and in the key used to find COM2.
        Listing l;
        const QByteArray serial(80, 'S');
        FakeBridge b = bridge(serial);
        b.reportedSerialLength = 500;
        l.library.bridges = {b};
        l.tree.setString("SYSTEM\\CurrentControlSet\\Enum\\USB\\Vid_10c4&Pid_ea60&Mi_00\\" + serial.left(64) +
                             "_00\\Device Parameters",
                         "PortName", "COM2");
        QCOMPARE(l.run(), listed(QString(64, 'S'), "CP2102 USB to UART Bridge Controller", " 2") + closing);
    }
};

// Runs the tests without a GUI application, since nothing here shows a window.
QTEST_GUILESS_MAIN(TestDeviceList)
#include "tst_devicelist.moc"
