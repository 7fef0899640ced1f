/*
 * Tests the two registry lookups that find a bridge's COM number. The XP/2000 lookup opens one
 * device key under Enum\USB, built from the vendor, product and serial, and reads its PortName.
 * The 95/98/Me lookup walks the numbered bridge-driver instances and compares each CRLowerDeviceID
 * with an ID built the same way. Each case fills a KeyTreeRegistry and wraps it in a
 * RecordingRegistry. The test then compares the returned number, the log of opens, misses, queries
 * and closes, and the sizes passed. The checks also require the lookups to close every key they
 * opened, innermost first, down to the root.
 */
#include "KeyTreeRegistry.h"
#include "PortLookup.h"
#include "RecordingRegistry.h"

#include <QTest>

using namespace hvx;
using namespace hvx::test;

namespace {

const QByteArray usbKeys = "SYSTEM\\CurrentControlSet\\Enum\\USB\\";

// Copies at most the buffer's size of the serial into a zeroed SerialBuffer and reports through
// length how many bytes were copied, so a longer serial is cut rather than run past the buffer.
SerialBuffer serialBuffer(const QByteArray& serial, quint32& length) {
    SerialBuffer b{};
    length = static_cast<quint32>(std::min<qsizetype>(serial.size(), b.size()));
    std::copy_n(serial.constData(), length, b.begin());
    return b;
}

// Runs the XP/2000 lookup on a serial given as bytes; the cases expect the COM number, or -1 when
// nothing usable is found.
qint16 lookUpXp(Registry& registry, quint32 vid, quint32 pid, const QByteArray& serial) {
    quint32 length = 0;
    SerialBuffer b = serialBuffer(serial, length);
    return GetPortNumXP2000(registry, vid, pid, b, length);
}

// Same as lookUpXp, for the 95/98/Me instance walk.
qint16 lookUp98(Registry& registry, quint32 vid, quint32 pid, const QByteArray& serial) {
    quint32 length = 0;
    SerialBuffer b = serialBuffer(serial, length);
    return GetPortNum98(registry, vid, pid, b, length);
}

// Instances 0000, 0001, ... of the 95/98/Me bridge driver: "device ID|port name"; an entry
// without "|" has no port name, an empty entry leaves that number out.
void addInstances(KeyTreeRegistry& tree, const QByteArrayList& instances) {
    // The key's last part is 000 followed by n, so entry 1 becomes ...\guid\0001; a skipped entry
    // leaves a gap where the walk stops.
    for (int n = 0; n < instances.size(); ++n) {
        if (instances[n].isEmpty()) continue;
        const QByteArray key = "Enum\\SLABCR\\guid\\000" + QByteArray::number(n);
        // parts[0] always exists, because split returns the whole entry when it holds no '|'.
        const QByteArrayList parts = instances[n].split('|');
        tree.setString(key, "CRLowerDeviceID", parts[0]);
        if (parts.size() > 1) tree.setString(key, "PortName", parts[1]);
    }
}

// The instance ID the 98 walk expects for vendor 10C4, product EA60 and serial 0001: upper-case
// hex, then the serial followed by _00. It is 35 characters, or 36 bytes with its terminating
// zero, which is the 36 seen in the logged sizes.
const QByteArray bridgeId = "USB\\VID_10C4&PID_EA60&MI_00\\0001_00";

} // namespace

class TestPortLookup : public QObject {
    Q_OBJECT
private slots:
    // The device key uses lower-case four-digit hex, so Vid_0403 keeps its leading zero. The
    // serial keeps its case, each blank becomes _, and _00 follows it. The expected port is the
    // number after COM in the value.
    void xp_data() {
        QTest::addColumn<quint32>("vid");
        QTest::addColumn<quint32>("pid");
        QTest::addColumn<QByteArray>("serial");
        QTest::addColumn<QByteArray>("portName"); // raw value bytes; null: no value
        QTest::addColumn<QString>("deviceKey");  // the device key opened under Enum\USB\ and holding the value
        QTest::addColumn<int>("port");

        const QString dev = "Vid_10c4&Pid_ea60&Mi_00\\0001_00";
        QTest::newRow("COM4") << 0x10C4u << 0xEA60u << QByteArray("0001") << QByteArray("COM4\0", 5) << dev << 4;
        QTest::newRow("COM7") << 0x10C4u << 0xEA60u << QByteArray("0001") << QByteArray("COM7\0", 5) << dev << 7;
        QTest::newRow("COM12") << 0x10C4u << 0xEA60u << QByteArray("0001") << QByteArray("COM12\0", 6) << dev
                               << 12;
        QTest::newRow("lower-case hex") << 0x1A2Bu << 0x00C5u << QByteArray("0001") << QByteArray("COM2\0", 5)
                                        << QString("Vid_1a2b&Pid_00c5&Mi_00\\0001_00") << 2;
        QTest::newRow("vendor 403 keeps its zero")
            << 0x403u << 0x6001u << QByteArray("0001") << QByteArray("COM3\0", 5)
            << QString("Vid_0403&Pid_6001&Mi_00\\0001_00") << 3;
        QTest::newRow("blank becomes _") << 0x10C4u << 0xEA60u << QByteArray("A 1") << QByteArray("COM5\0", 5)
                                         << QString("Vid_10c4&Pid_ea60&Mi_00\\A_1_00") << 5;
        QTest::newRow("lower case kept") << 0x10C4u << 0xEA60u << QByteArray("ab 1") << QByteArray("COM6\0", 5)
                                         << QString("Vid_10c4&Pid_ea60&Mi_00\\ab_1_00") << 6;
        // Without the value the lookup gives -1, but xp still requires every key to be opened and
        // closed as usual.
        QTest::newRow("no PortName") << 0x10C4u << 0xEA60u << QByteArray("0001") << QByteArray() << dev << -1;
        // 100 bytes fit the first query's size, 101 do not.
        QTest::newRow("100-byte port name") << 0x10C4u << 0xEA60u << QByteArray("0001")
                                            << "COM" + QByteArray(95, '0') + "8" + '\0' << dev << 8;
        // COM, 96 zeros, 8 and the terminating zero make 101 bytes, one more than the single
        // 100-byte query allows, so the lookup gives -1 and does not read again.
        QTest::newRow("101-byte port name: more data")
            << 0x10C4u << 0xEA60u << QByteArray("0001") << "COM" + QByteArray(96, '0') + "8" + '\0' << dev << -1;
        // 99999 does not fit the qint16 result, so the case expects -1, as does the 80-digit
        // number below.
        QTest::newRow("number beyond 16 bits") << 0x10C4u << 0xEA60u << QByteArray("0001")
                                               << QByteArray("COM99999\0", 9) << dev << -1;
        QTest::newRow("huge number") << 0x10C4u << 0xEA60u << QByteArray("0001")
                                     << "COM" + QByteArray(80, '9') + '\0' << dev << -1;
    }
    void xp() {
        QFETCH(quint32, vid);
        QFETCH(quint32, pid);
        QFETCH(QByteArray, serial);
        QFETCH(QByteArray, portName);
        QFETCH(QString, deviceKey);
        QFETCH(int, port);

        // The tree holds only the path down to Device Parameters; PortName is added only when the
        // row gives one.
        KeyTreeRegistry tree;
        const QByteArray params = usbKeys + deviceKey.toLatin1() + "\\Device Parameters";
        tree.addKey(params);
        if (!portName.isNull()) tree.setValue(params, "PortName", portName, RegString);
        RecordingRegistry registry(tree);

        QCOMPARE(lookUpXp(registry, vid, pid, serial), port);
        // Keys are opened one path part at a time and closed in reverse order, ending with the
        // root, whether or not a port was found.
        QCOMPARE(registry.opensAndCloses(),
                 QStringList({"open SYSTEM\\CurrentControlSet\\", "open Enum\\USB\\", "open " + deviceKey,
                              "open Device Parameters", "close Device Parameters", "close " + deviceKey,
                              "close Enum\\USB\\", "close SYSTEM\\CurrentControlSet\\", "close root"}));
        // PortName is queried exactly once, with a size of 100.
        QCOMPARE(registry.sizesPassed, QList<quint32>({100}));
        // The last open asked for RegFullAccess.
        QCOMPARE(registry.lastAccess(), RegFullAccess);
    }

    // Whatever key is missing, the keys opened before it are closed, the innermost first.
    void xpClosesWhatItOpened_data() {
        QTest::addColumn<QByteArray>("present"); // the deepest key in the tree
        QTest::addColumn<QStringList>("expected");
        const QString dev = "Vid_10c4&Pid_ea60&Mi_00\\0001_00";
        // The device key exists but has no Device Parameters, so the miss follows three opens, and
        // those three are closed innermost first.
        QTest::newRow("no Device Parameters")
            << usbKeys + dev.toLatin1()
            << QStringList({"open SYSTEM\\CurrentControlSet\\", "open Enum\\USB\\", "open " + dev,
                            "miss Device Parameters", "close " + dev, "close Enum\\USB\\",
                            "close SYSTEM\\CurrentControlSet\\", "close root"});
        // A sibling device key (0002_00) makes Enum\USB exist while the wanted key does not.
        QTest::newRow("no device key") << usbKeys + "Vid_10c4&Pid_ea60&Mi_00\\0002_00"
                                       << QStringList({"open SYSTEM\\CurrentControlSet\\", "open Enum\\USB\\",
                                                       "miss " + dev, "close Enum\\USB\\",
                                                       "close SYSTEM\\CurrentControlSet\\", "close root"});
        QTest::newRow("no Enum\\USB") << QByteArray("SYSTEM\\CurrentControlSet\\Enum")
                                      << QStringList({"open SYSTEM\\CurrentControlSet\\", "miss Enum\\USB\\",
                                                      "close SYSTEM\\CurrentControlSet\\", "close root"});
        // With nothing in the tree the first open misses and only the root is closed.
        QTest::newRow("empty registry") << QByteArray()
                                        << QStringList({"miss SYSTEM\\CurrentControlSet\\", "close root"});
    }
    void xpClosesWhatItOpened() {
        QFETCH(QByteArray, present);
        QFETCH(QStringList, expected);
        KeyTreeRegistry tree;
        if (!present.isEmpty()) tree.addKey(present);
        RecordingRegistry registry(tree);

        QCOMPARE(lookUpXp(registry, 0x10C4, 0xEA60, "0001"), qint16(-1));
        QCOMPARE(registry.opensAndCloses(), expected);
        QCOMPARE(registry.count("open "), registry.count("close ") - 1); // the root is closed as well
        // The tree itself must hold no open handle afterwards, beyond what the log records.
        QCOMPARE(tree.openHandles(), 0);
    }

    // The walk compares IDs case-sensitively against upper-case hex and the serial in upper case
    // with blanks as _, so ab 1 matches AB_1_00. Every instance is read. A later match replaces
    // the port, but a later match without PortName keeps the earlier port.
    void walk98_data() {
        QTest::addColumn<quint32>("vid");
        QTest::addColumn<quint32>("pid");
        QTest::addColumn<QByteArray>("serial");
        QTest::addColumn<QByteArrayList>("instances");
        QTest::addColumn<int>("port");

        const QByteArray other = "USB\\VID_10C4&PID_EA60&MI_00\\0002_00";
        QTest::newRow("one match") << 0x10C4u << 0xEA60u << QByteArray("0001")
                                   << QByteArrayList({other + "|COM2", bridgeId + "|COM3"}) << 3;
        QTest::newRow("no instances") << 0x10C4u << 0xEA60u << QByteArray("0001") << QByteArrayList() << -1;
        QTest::newRow("no match") << 0x10C4u << 0xEA60u << QByteArray("0001") << QByteArrayList({other + "|COM2"})
                                  << -1;
        QTest::newRow("later match wins")
            << 0x10C4u << 0xEA60u << QByteArray("0001")
            << QByteArrayList({bridgeId + "|COM3", other + "|COM5", bridgeId + "|COM9"}) << 9;
        QTest::newRow("later match without port name")
            << 0x10C4u << 0xEA60u << QByteArray("0001") << QByteArrayList({bridgeId + "|COM3", bridgeId}) << 3;
        QTest::newRow("COM12") << 0x10C4u << 0xEA60u << QByteArray("0001") << QByteArrayList({bridgeId + "|COM12"})
                               << 12;
        QTest::newRow("blank and lower case") << 0x10C4u << 0xEA60u << QByteArray("ab 1")
                                              << QByteArrayList({"USB\\VID_10C4&PID_EA60&MI_00\\AB_1_00|COM6"}) << 6;
        QTest::newRow("case counts in the comparison")
            << 0x10C4u << 0xEA60u << QByteArray("0001")
            << QByteArrayList({"usb\\vid_10c4&pid_ea60&mi_00\\0001_00|COM6"}) << -1;
        QTest::newRow("vendor 403 keeps its zero") << 0x403u << 0x6001u << QByteArray("0001")
                                                   << QByteArrayList({"USB\\VID_0403&PID_6001&MI_00\\0001_00|COM2"})
                                                   << 2;
        // The empty entry leaves out instance 0001, so the walk stops there and never reaches the
        // match at 0002.
        QTest::newRow("walk ends at the first gap")
            << 0x10C4u << 0xEA60u << QByteArray("0001") << QByteArrayList({other + "|COM2", "", bridgeId + "|COM4"})
            << -1;
        // Ten instances that do not match put the bridge at n = 10, past the single-digit numbers.
        QByteArrayList ten(10, other + "|COM1");
        QTest::newRow("instance 10") << 0x10C4u << 0xEA60u << QByteArray("0001") << QByteArrayList(ten + QByteArrayList{bridgeId + "|COM10"})
                                     << 10;
        // After a short value the size left is too small for the next ID: it is read again.
        QTest::newRow("short value before") << 0x10C4u << 0xEA60u << QByteArray("0001")
                                            << QByteArrayList({"X|COM1", bridgeId + "|COM5"}) << 5;
        // A value needing up to 102 bytes is read again with that size; beyond it is skipped.
        QTest::newRow("101-byte ID read again") << 0x10C4u << 0xEA60u << QByteArray("0001")
                                                << QByteArrayList({QByteArray(100, 'L') + "|COM1", bridgeId + "|COM8"})
                                                << 8;
        // 101 L's plus the zero make 102 bytes, the largest size that is read again. 102 L's make
        // 103 bytes, and that instance is skipped; in each row the walk goes on to find the bridge
        // after it.
        QTest::newRow("102-byte ID matching") << 0x10C4u << 0xEA60u << QByteArray("0001")
                                              << QByteArrayList({QByteArray(101, 'L') + "|COM1", bridgeId + "|COM8"})
                                              << 8;
        QTest::newRow("103-byte ID skipped") << 0x10C4u << 0xEA60u << QByteArray("0001")
                                             << QByteArrayList({QByteArray(102, 'L') + "|COM1", bridgeId + "|COM8"})
                                             << 8;
    }
    void walk98() {
        QFETCH(quint32, vid);
        QFETCH(quint32, pid);
        QFETCH(QByteArray, serial);
        QFETCH(QByteArrayList, instances);
        QFETCH(int, port);

        KeyTreeRegistry tree;
        addInstances(tree, instances);
        RecordingRegistry registry(tree);

        QCOMPARE(lookUp98(registry, vid, pid, serial), port);
        // No query may ask for more than 102 bytes; on failure the whole log is printed.
        for (quint32 size : registry.sizesPassed) QVERIFY2(size <= 102, qPrintable(registry.log.join('\n')));
        QCOMPARE(tree.openHandles(), 0);
        QCOMPARE(registry.log.last(), QString("close root"));
        // Exactly one miss: the walk ends at the first instance key that is absent.
        QVERIFY(registry.log.filter("miss ").size() == 1);
    }

    // The more-data answer: the same instance is opened again and read with the size it needs,
    // and a value the buffer cannot hold counts as no match.
    void walk98MoreData_data() {
        QTest::addColumn<QByteArrayList>("instances");
        QTest::addColumn<QStringList>("log");
        // X and its zero leave 2 as the size. The bridge ID then needs 36, so its instance is
        // closed, opened again and read with 36. PortName is then read with that size; COM5 and
        // its zero take 5 bytes.
        QTest::newRow("size left by a short value")
            << QByteArrayList({"X|COM1", bridgeId + "|COM5"})
            << QStringList({"open Enum\\SLABCR\\guid\\0000", "query CRLowerDeviceID 100 -> 0 2",
                            "close Enum\\SLABCR\\guid\\0000", "open Enum\\SLABCR\\guid\\0001",
                            "query CRLowerDeviceID 2 -> 234 36", "close Enum\\SLABCR\\guid\\0001",
                            "open Enum\\SLABCR\\guid\\0001", "query CRLowerDeviceID 36 -> 0 36",
                            "query PortName 36 -> 0 5", "close Enum\\SLABCR\\guid\\0001",
                            "miss Enum\\SLABCR\\guid\\0002", "close root"});
        // The 103-byte value is not read again, and the next instance starts again from 100.
        QTest::newRow("beyond the buffer")
            << QByteArrayList({QByteArray(102, 'L') + "|COM1", bridgeId + "|COM5"})
            << QStringList({"open Enum\\SLABCR\\guid\\0000", "query CRLowerDeviceID 100 -> 234 103",
                            "close Enum\\SLABCR\\guid\\0000", "open Enum\\SLABCR\\guid\\0001",
                            "query CRLowerDeviceID 100 -> 0 36", "query PortName 36 -> 0 5",
                            "close Enum\\SLABCR\\guid\\0001", "miss Enum\\SLABCR\\guid\\0002", "close root"});
    }
    void walk98MoreData() {
        QFETCH(QByteArrayList, instances);
        QFETCH(QStringList, log);
        KeyTreeRegistry tree;
        addInstances(tree, instances);
        RecordingRegistry registry(tree);

        QCOMPARE(lookUp98(registry, 0x10C4, 0xEA60, "0001"), qint16(5));
        // The whole log must match, query sizes and answers included.
        QCOMPARE(registry.log, log);
    }
};

// Runs the test class without a GUI application.
QTEST_GUILESS_MAIN(TestPortLookup)
#include "tst_portlookup.moc"
