#pragma once
#include "BridgeLibrary.h"

#include <QList>
#include <QString>
#include <map>
#include <optional>

namespace hvx {

// A USB interface bound to the kernel's cp210x driver, as sysfs shows it.
struct SysfsBridge {
    QString interfaceDir;    // the bound interface
    QString deviceDir;       // the USB device above it: idVendor, idProduct, serial, product
    QString tty;             // "/dev/ttyUSB3", or empty when the interface has no port
    int interfaceNumber = 0;
};

// The bridges under sysRoot (normally "/sys"), matched by the driver they are bound to, in the
// order of their tty numbers.
QList<SysfsBridge> findCp210xBridges(const QString& sysRoot);

// A four-digit hexadecimal ID attribute of a USB device; nothing when missing or malformed.
std::optional<quint16> readUsbId(const QString& deviceDir, const QString& attribute);
// A string attribute of a USB device without the line end sysfs adds; nothing when missing.
std::optional<QString> readUsbString(const QString& deviceDir, const QString& attribute);
// The bytes the library delivers for a bridge's serial number when asked for one byte a character.
QByteArray serialNumberBytes(const QString& serial);

// The bridge library on Linux: each count takes a fresh look at sysfs; the reads of an open
// bridge read its attributes at the time of the call.
class SysfsCp210xLibrary : public Cp210xLibrary {
public:
    explicit SysfsCp210xLibrary(QString sysRoot = QStringLiteral("/sys"));

    quint16 CP210x_GetNumDevices(quint32& NumDevices) override;
    quint16 CP210x_Open(quint32 index, quint32& handle) override;
    quint16 CP210x_GetDeviceVid(quint32 handle, quint32& vid) override;
    quint16 CP210x_GetDevicePid(quint32 handle, quint32& pid) override;
    quint16 CP210x_GetDeviceSerialNumber(quint32 handle, std::span<quint8> buffer, quint32& length,
                                         bool convertToAscii) override;
    quint16 CP210x_GetDeviceProductString(quint32 handle, std::span<quint8> buffer, quint32& length,
                                          bool convertToAscii) override;
    quint16 CP210x_Close(quint32 handle) override;

private:
    const SysfsBridge* bridgeFor(quint32 handle) const;
    quint16 readId(quint32 handle, const QString& attribute, quint32& id) const;
    quint16 readString(quint32 handle, const QString& attribute, std::span<quint8> buffer, quint32& length,
                       bool convertToAscii, qsizetype limit) const;

    QString m_root;
    QList<SysfsBridge> m_counted;
    std::map<quint32, SysfsBridge> m_open;
    quint32 m_nextHandle = 1;
};

} // namespace hvx
