#pragma once
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

namespace hvx::test {

// A sysfs tree in a temporary folder, laid out as the kernel lays it out: USB devices under
// devices/, each with one interface, both linked from bus/usb/devices/, the interface's
// "driver" link naming the driver it is bound to and, for a serial driver, a ttyUSBn folder.
class FakeSysfs {
public:
    struct Device {
        QString name = "1-1";
        QString driver = "cp210x";
        std::optional<QByteArray> idVendor = QByteArray("10c4");
        std::optional<QByteArray> idProduct = QByteArray("ea60");
        std::optional<QByteArray> serial = QByteArray("0001");
        std::optional<QByteArray> product = QByteArray("CP2102 USB to UART Bridge Controller");
        int tty = 0; // ttyUSB<tty>; negative: none
    };

    FakeSysfs() {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir().mkpath(root() + "/bus/usb/devices"));
        QVERIFY(QDir().mkpath(root() + "/bus/usb/drivers/usb"));
    }

    QString root() const { return m_dir.path(); }
    QString deviceDir(const QString& name) const { return root() + "/devices/pci0000:00/usb1/" + name; }
    QString interfaceDir(const QString& name) const { return deviceDir(name) + "/" + name + ":1.0"; }

    void add(const Device& d) {
        const QString dev = deviceDir(d.name);
        const QString iface = interfaceDir(d.name);
        QVERIFY(QDir().mkpath(iface));
        QVERIFY(QDir().mkpath(root() + "/bus/usb/drivers/" + d.driver));
        write(dev + "/idVendor", d.idVendor);
        write(dev + "/idProduct", d.idProduct);
        write(dev + "/serial", d.serial);
        write(dev + "/product", d.product);
        write(iface + "/bInterfaceNumber", QByteArray("00"));
        QVERIFY(QFile::link(root() + "/bus/usb/drivers/usb", dev + "/driver"));
        QVERIFY(QFile::link(root() + "/bus/usb/drivers/" + d.driver, iface + "/driver"));
        if (d.tty >= 0) QVERIFY(QDir().mkpath(iface + QString("/ttyUSB%1/tty/ttyUSB%1").arg(d.tty)));
        QVERIFY(QFile::link(dev, root() + "/bus/usb/devices/" + d.name));
        QVERIFY(QFile::link(iface, root() + "/bus/usb/devices/" + d.name + ":1.0"));
    }

    // The device is unplugged: its folders and links go.
    void unplug(const QString& name) {
        QVERIFY(QDir(deviceDir(name)).removeRecursively());
        QVERIFY(QFile::remove(root() + "/bus/usb/devices/" + name));
        QVERIFY(QFile::remove(root() + "/bus/usb/devices/" + name + ":1.0"));
    }

    static void write(const QString& path, const std::optional<QByteArray>& value) {
        if (!value) return;
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(*value + '\n');
    }

private:
    QTemporaryDir m_dir;
};

} // namespace hvx::test
