/*
 * Tests the sysfs-backed bridge library and registry. SysfsCp210xLibrary counts, opens and reads
 * the USB interfaces that FakeSysfs lays out under a temporary root. SysfsRegistry turns the same
 * tree, plus a COM port map, into what the port lookup reads. listing runs EnumDevices and then
 * GetDeviceData, so the end-to-end cases compare the text that is produced. Each case builds its
 * own FakeSysfs, and unplugging between calls checks that each call reads the tree as it is at
 * that moment.
 */
#include "DeviceList.h"
#include "FakeSysfs.h"
#include "SysfsBridges.h"
#include "SysfsRegistry.h"

#include <QTest>

using namespace hvx;
using namespace hvx::test;

namespace {

// A device with FakeSysfs's defaults, which the cases show as vendor 10C4, product EA60 and serial
// 0001, bound to cp210x; a tty of -1 gives no COM port, as the no-tty case shows.
FakeSysfs::Device device(const QString& name, int tty) {
    FakeSysfs::Device d;
    d.name = name;
    d.tty = tty;
    return d;
}

// A fresh modMain on each call, so nothing found by an earlier listing carries over.
QString listing(SysfsCp210xLibrary& library, Registry& registry) {
    modMain state;
    const FixedVersionWord version;
    EnumDevices(state, library);
    return GetDeviceData(state, BridgeServices{library, registry, version});
}

} // namespace

class TestSysfsBridges : public QObject {
    Q_OBJECT
private slots:
    // Bridges are the interfaces bound to cp210x, whatever their IDs; ordered by tty number.
    void boundDriverMakesABridge() {
        // Four interfaces: two bound to cp210x, one with the bridge IDs but bound to ftdi_sio, and
        // one usbhid; only the first two count.
        FakeSysfs sys;
        sys.add(device("1-1", 1));
        FakeSysfs::Device odd = device("1-2", 0);
        odd.idVendor = "1234";
        odd.idProduct = "5678";
        sys.add(odd);
        FakeSysfs::Device ftdi = device("1-3", 2); // the bridges' own IDs, another driver
        ftdi.driver = "ftdi_sio";
        sys.add(ftdi);
        FakeSysfs::Device hid = device("1-4", -1);
        hid.driver = "usbhid";
        sys.add(hid);

        SysfsCp210xLibrary lib(sys.root());
        // count starts at 99, so the check proves the call writes it.
        quint32 count = 99;
        QCOMPARE(lib.CP210x_GetNumDevices(count), quint16(BridgeSuccess));
        QCOMPARE(count, 2u);
        QList<quint32> vids;
        for (quint32 i = 0; i < count; ++i) {
            quint32 handle = 0, vid = 0;
            QCOMPARE(lib.CP210x_Open(i, handle), quint16(BridgeSuccess));
            QCOMPARE(lib.CP210x_GetDeviceVid(handle, vid), quint16(BridgeSuccess));
            vids.append(vid);
            QCOMPARE(lib.CP210x_Close(handle), quint16(BridgeSuccess));
        }
        // Index 0 is 1-2, because its tty 0 sorts before 1-1's tty 1; the odd IDs are reported
        // unchanged.
        QCOMPARE(vids, QList<quint32>({0x1234, 0x10C4}));
        quint32 handle = 0;
        // Index 2 is one past the two bridges, so Open fails.
        QVERIFY(lib.CP210x_Open(2, handle) != BridgeSuccess);

        QStringList ttys;
        for (const SysfsBridge& b : findCp210xBridges(sys.root())) ttys.append(b.tty);
        QCOMPARE(ttys, QStringList({"/dev/ttyUSB0", "/dev/ttyUSB1"}));
    }

    void noUsbAtAll() {
        QTemporaryDir empty;
        SysfsCp210xLibrary lib(empty.path());
        quint32 count = 5;
        QCOMPARE(lib.CP210x_GetNumDevices(count), quint16(BridgeSuccess));
        QCOMPARE(count, 0u);
    }

    // A missing or malformed attribute fails its read only.
    void attributeReads_data() {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QByteArray>("content"); // null: the file is missing
        QTest::addColumn<QList<int>>("statuses"); // vid, pid, serial, product
        // Only the row's attribute file is removed and, unless content is null, written again; the
        // other attributes keep their defaults.
        const int ok = BridgeSuccess, bad = BridgeReadFailed;
        QTest::newRow("all present") << "" << QByteArray() << QList<int>({ok, ok, ok, ok});
        QTest::newRow("no idVendor") << "idVendor" << QByteArray() << QList<int>({bad, ok, ok, ok});
        QTest::newRow("idVendor not hex") << "idVendor" << QByteArray("zz12") << QList<int>({bad, ok, ok, ok});
        // Five hex digits are more than the 16-bit product ID holds, so this read alone fails.
        QTest::newRow("idProduct too long") << "idProduct" << QByteArray("1ea60") << QList<int>({ok, bad, ok, ok});
        QTest::newRow("empty idProduct") << "idProduct" << QByteArray("") << QList<int>({ok, bad, ok, ok});
        QTest::newRow("no serial") << "serial" << QByteArray() << QList<int>({ok, ok, bad, ok});
        // An empty serial reads successfully; only a missing serial file fails.
        QTest::newRow("empty serial") << "serial" << QByteArray("") << QList<int>({ok, ok, ok, ok});
        QTest::newRow("no product") << "product" << QByteArray() << QList<int>({ok, ok, ok, bad});
    }
    void attributeReads() {
        QFETCH(QString, attribute);
        QFETCH(QByteArray, content);
        QFETCH(QList<int>, statuses);
        FakeSysfs sys;
        sys.add(device("1-1", 0));
        if (!attribute.isEmpty()) {
            const QString path = sys.deviceDir("1-1") + "/" + attribute;
            QVERIFY(QFile::remove(path));
            if (!content.isNull()) FakeSysfs::write(path, content);
        }

        SysfsCp210xLibrary lib(sys.root());
        quint32 count = 0, handle = 0, vid = 0, pid = 0, length = 0;
        lib.CP210x_GetNumDevices(count);
        QCOMPARE(lib.CP210x_Open(0, handle), quint16(BridgeSuccess));
        std::array<quint8, 127> buffer{};
        QList<int> got;
        got.append(lib.CP210x_GetDeviceVid(handle, vid));
        got.append(lib.CP210x_GetDevicePid(handle, pid));
        // The serial gets a 64-byte span of the 127-byte buffer.
        got.append(lib.CP210x_GetDeviceSerialNumber(handle, std::span(buffer).first(64), length, true));
        got.append(lib.CP210x_GetDeviceProductString(handle, buffer, length, true));
        QCOMPARE(got, statuses);
        if (got[0] == BridgeSuccess) QCOMPARE(vid, 0x10C4u);
        if (got[1] == BridgeSuccess) QCOMPARE(pid, 0xEA60u);
    }

    // Strings never run past the buffer, the serial number never past 64 bytes; one byte a
    // character, or UTF-16 when not converted.
    void strings_data() {
        QTest::addColumn<QByteArray>("serial"); // as sysfs holds it (UTF-8)
        QTest::addColumn<int>("room");
        QTest::addColumn<bool>("ascii");
        QTest::addColumn<QByteArray>("delivered");
        QTest::newRow("plain") << QByteArray("0001") << 64 << true << QByteArray("0001");
        // 70 bytes with room for 100 deliver 64, because the serial's own cap comes before the
        // buffer's.
        QTest::newRow("cut at 64") << QByteArray(70, 'S') << 100 << true << QByteArray(64, 'S');
        QTest::newRow("cut at the buffer") << QByteArray("0123456789") << 4 << true << QByteArray("0123");
        // Each of the two UTF-8 characters becomes one Windows-1252 byte, so six bytes arrive as
        // three.
        QTest::newRow("Windows-1252") << QByteArray("\xC3\x84\xE2\x82\xAC" "1") << 64 << true
                                      << QByteArray("\xC4\x80" "1");
        // A character with no Windows-1252 byte is delivered as ?.
        QTest::newRow("not in the code page") << QByteArray("\xE2\x98\x83") << 64 << true << QByteArray("?");
        // Without conversion each character takes two bytes, low byte first.
        QTest::newRow("UTF-16") << QByteArray("AB") << 64 << false << QByteArray("A\0B\0", 4);
    }
    void strings() {
        QFETCH(QByteArray, serial);
        QFETCH(int, room);
        QFETCH(bool, ascii);
        QFETCH(QByteArray, delivered);
        FakeSysfs sys;
        FakeSysfs::Device d = device("1-1", 0);
        d.serial = serial;
        sys.add(d);

        SysfsCp210xLibrary lib(sys.root());
        quint32 count = 0, handle = 0, length = 0;
        lib.CP210x_GetNumDevices(count);
        QCOMPARE(lib.CP210x_Open(0, handle), quint16(BridgeSuccess));
        std::array<quint8, 128> buffer;
        // 0xEE marks untouched bytes; the byte at index room must keep it, which proves nothing
        // was written past the span.
        buffer.fill(0xEE);
        QCOMPARE(lib.CP210x_GetDeviceSerialNumber(handle, std::span(buffer).first(room), length, ascii),
                 quint16(BridgeSuccess));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(buffer.data()), length), delivered);
        QCOMPARE(buffer[static_cast<std::size_t>(room)], quint8(0xEE));
    }

    void unplugged() {
        FakeSysfs sys;
        sys.add(device("1-1", 0));
        sys.add(device("1-2", 1));
        SysfsCp210xLibrary lib(sys.root());
        quint32 count = 0, first = 0, second = 0, vid = 0;
        lib.CP210x_GetNumDevices(count);
        QCOMPARE(lib.CP210x_Open(0, first), quint16(BridgeSuccess));
        // Unplugged after Open, the handle still closes once, but reads through it fail and
        // opening by index no longer finds a device.
        sys.unplug("1-1");
        sys.unplug("1-2");
        QCOMPARE(lib.CP210x_GetDeviceVid(first, vid), quint16(BridgeReadFailed));
        QCOMPARE(lib.CP210x_Open(1, second), quint16(BridgeNoSuchDevice));
        QCOMPARE(lib.CP210x_Close(first), quint16(BridgeSuccess));
        // A second Close of the same handle is refused.
        QCOMPARE(lib.CP210x_Close(first), quint16(BridgeInvalidHandle));
        QCOMPARE(lib.CP210x_GetNumDevices(count), quint16(BridgeSuccess));
        QCOMPARE(count, 0u);
    }

    // The registry built from sysfs and the COM port map gives the lookup the COM number that
    // maps to the bridge's tty.
    void portFromTheMap_data() {
        QTest::addColumn<QByteArray>("serial");
        QTest::addColumn<int>("tty");
        QTest::addColumn<QByteArray>("portsConf"); // empty: no file
        QTest::addColumn<QString>("port");
        // Without ports.conf, ttyUSBn maps to COM n+1. The number is printed two characters wide,
        // so 4 shows as " 4" and -1 as -1.
        QTest::newRow("ttyUSB3 is COM4") << QByteArray("0001") << 3 << QByteArray() << " 4";
        QTest::newRow("entry naming the tty") << QByteArray("0001") << 3
                                              << QByteArray("[Ports]\nCOM9=/dev/ttyUSB3\n") << " 9";
        // Once COM4 names another device, ttyUSB3 gets no COM number at all.
        QTest::newRow("COM4 mapped elsewhere") << QByteArray("0001") << 3
                                               << QByteArray("[Ports]\nCOM4=/dev/ttyS0\n") << "-1";
        QTest::newRow("blank in the serial") << QByteArray("A 1") << 0 << QByteArray() << " 1";
        // Blanks, lower case and a backslash in the serial still lead the lookup to the port.
        QTest::newRow("lower case and backslash") << QByteArray("ab\\c") << 0 << QByteArray() << " 1";
        // A 70-byte serial, cut to 64 by the library, still leads to ttyUSB5's COM6.
        QTest::newRow("serial of 70 bytes") << QByteArray(70, 'S') << 5 << QByteArray() << " 6";
        QTest::newRow("no tty") << QByteArray("0001") << -1 << QByteArray() << "-1";
    }
    void portFromTheMap() {
        QFETCH(QByteArray, serial);
        QFETCH(int, tty);
        QFETCH(QByteArray, portsConf);
        QFETCH(QString, port);
        FakeSysfs sys;
        FakeSysfs::Device d = device("1-1", tty);
        d.serial = serial;
        sys.add(d);
        QTemporaryDir config;
        const QString conf = config.path() + "/ports.conf";
        // An empty row leaves the file absent, so the default map applies.
        if (!portsConf.isEmpty()) {
            QFile f(conf);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(portsConf);
        }

        SysfsCp210xLibrary lib(sys.root());
        SysfsRegistry registry(sys.root(), conf);
        const QString text = listing(lib, registry);
        // The port ends the single device's block, followed by the listing's trailing line ends.
        QVERIFY2(text.endsWith("  This device is on COM Port : " + port + "\r\n\r\n\r\n\r\n"), qPrintable(text));
        QVERIFY2(text.startsWith("  Serial Num = "), qPrintable(text));
    }

    // Each lookup sees the bridges of its time.
    void registryFollowsThePlugging() {
        FakeSysfs sys;
        SysfsCp210xLibrary lib(sys.root());
        // none.conf is never written, so the default ttyUSBn to COM n+1 map applies throughout.
        SysfsRegistry registry(sys.root(), sys.root() + "/none.conf");
        // With no bridges the text is only the two closing line ends.
        QCOMPARE(listing(lib, registry), QString("\r\n\r\n"));
        sys.add(device("1-1", 2));
        QVERIFY(listing(lib, registry).endsWith("COM Port :  3\r\n\r\n\r\n\r\n"));
        sys.unplug("1-1");
        FakeSysfs::Device d = device("1-1", 6);
        // Added again under the same name with tty 6, the bridge shows COM7, so nothing from the
        // earlier listing is reused.
        sys.add(d);
        QVERIFY(listing(lib, registry).endsWith("COM Port :  7\r\n\r\n\r\n\r\n"));
    }
};

// Runs the cases without a GUI application.
QTEST_GUILESS_MAIN(TestSysfsBridges)
#include "tst_sysfsbridges.moc"
