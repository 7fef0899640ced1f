/*
 * Finds CP210x USB bridges in a sysfs tree and answers the bridge library's calls from their
 * attribute files. findCp210xBridges scans bus/usb/devices for interfaces whose driver link ends
 * in cp210x and orders them by tty number. CP210x_GetNumDevices keeps that list, and CP210x_Open
 * hands out a handle for an index into the list from the last count. The ID and string calls
 * reread idVendor, idProduct, serial or product in the USB device folder above the interface on
 * every call.
 */
#include "SysfsBridges.h"

#include "AnsiText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <limits>

namespace hvx {

namespace {

// sysfs attributes are at most a page long.
constexpr qint64 attributeLimit = 4096;

// Reads at most attributeLimit bytes and drops one trailing newline. An unopenable file or a
// failed read gives nothing, while an empty file gives an empty value.
std::optional<QByteArray> readAttribute(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = f.read(attributeLimit);
    if (f.error() != QFileDevice::NoError) return std::nullopt;
    if (bytes.endsWith('\n')) bytes.chop(1);
    return bytes;
}

// Returns the trailing decimal number of a name, so "/dev/ttyUSB12" gives 12. An empty name, or
// one not ending in a digit, gives -1.
int ttyNumber(const QString& tty) {
    static const QRegularExpression n(QStringLiteral("(\\d+)$"));
    const auto m = n.match(tty);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Returns the first subfolder named ttyUSB<n> in name order, as a /dev path, or empty when the
// interface has none.
QString ttyOf(const QString& interfaceDir) {
    static const QRegularExpression name(QStringLiteral("^ttyUSB\\d+$"));
    const QStringList entries = QDir(interfaceDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& e : entries)
        if (name.match(e).hasMatch()) return QStringLiteral("/dev/") + e;
    return {};
}

// UTF-16LE is built by hand, low byte first for each UTF-16 unit, so "AB" gives the four bytes 41
// 00 42 00.
QByteArray stringBytes(const QString& text, bool convertToAscii) {
    if (convertToAscii) return textToAnsi(text);
    QByteArray utf16;
    for (QChar c : text) {
        utf16.append(static_cast<char>(c.unicode() & 0xFF));
        utf16.append(static_cast<char>(c.unicode() >> 8));
    }
    return utf16;
}

} // namespace

QList<SysfsBridge> findCp210xBridges(const QString& sysRoot) {
    QList<SysfsBridge> bridges;
    QSet<QString> seen;
    const QFileInfoList entries =
        QDir(sysRoot + QStringLiteral("/bus/usb/devices")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // Resolving each entry lets seen drop a second entry that leads to the same interface. An
        // entry whose target is missing resolves to an empty path and is skipped.
        const QString iface = entry.canonicalFilePath();
        if (iface.isEmpty() || seen.contains(iface)) continue;
        // An interface without a driver link, or bound to another driver, is skipped; only the
        // last part of the link's target is compared.
        const QString driver = QFileInfo(iface + QStringLiteral("/driver")).symLinkTarget();
        if (driver.isEmpty() || QFileInfo(driver).fileName() != QLatin1String("cp210x")) continue;
        seen.insert(iface);
        SysfsBridge b;
        b.interfaceDir = iface;
        // The folder holding the interface is the USB device, where the ID and string attributes
        // are read.
        b.deviceDir = QFileInfo(iface).absolutePath();
        b.tty = ttyOf(iface);
        bool ok = false;
        // bInterfaceNumber is hexadecimal text, so "0a" gives 10; a missing or unparsable value
        // gives 0.
        const int number = readAttribute(iface + QStringLiteral("/bInterfaceNumber"))
                               .value_or(QByteArray())
                               .trimmed()
                               .toInt(&ok, 16);
        b.interfaceNumber = ok ? number : 0;
        bridges.append(b);
    }
    // Ports first, by number; the rest by their sysfs name.
    std::sort(bridges.begin(), bridges.end(), [](const SysfsBridge& a, const SysfsBridge& b) {
        const int na = ttyNumber(a.tty), nb = ttyNumber(b.tty);
        // When exactly one of the two has a number, the numbered one comes first, so bridges
        // without a tty sort last.
        if ((na < 0) != (nb < 0)) return nb < 0;
        // Compared as numbers, so ttyUSB2 precedes ttyUSB10.
        if (na != nb) return na < nb;
        // Equal numbers, or two bridges without one, fall back to the interface path.
        return a.interfaceDir < b.interfaceDir;
    });
    return bridges;
}

std::optional<quint16> readUsbId(const QString& deviceDir, const QString& attribute) {
    const auto bytes = readAttribute(deviceDir + QLatin1Char('/') + attribute);
    if (!bytes) return std::nullopt;
    // Accepts one to four hex digits after trimming, so "1a2b" gives 0x1A2B; anything longer or
    // non-hex gives nothing, which keeps the value within 16 bits.
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{1,4}$"));
    const QString text = QString::fromLatin1(bytes->trimmed());
    if (!hex.match(text).hasMatch()) return std::nullopt;
    return static_cast<quint16>(text.toUInt(nullptr, 16));
}

std::optional<QString> readUsbString(const QString& deviceDir, const QString& attribute) {
    const auto bytes = readAttribute(deviceDir + QLatin1Char('/') + attribute);
    if (!bytes) return std::nullopt;
    // Invalid UTF-8 sequences become replacement characters rather than failing.
    return QString::fromUtf8(*bytes);
}

QByteArray serialNumberBytes(const QString& serial) {
    // Gives the serial number in its one-byte form, cut to maxSerialBytes, so a 70-character
    // serial yields 64 bytes.
    return stringBytes(serial, true).left(Cp210xLibrary::maxSerialBytes);
}

SysfsCp210xLibrary::SysfsCp210xLibrary(QString sysRoot) : m_root(std::move(sysRoot)) {}

quint16 SysfsCp210xLibrary::CP210x_GetNumDevices(quint32& NumDevices) {
    // Each count replaces the list, so an index from an earlier count may now name another bridge.
    // Handles already open keep their own copy of the bridge they were opened on.
    m_counted = findCp210xBridges(m_root);
    NumDevices = static_cast<quint32>(m_counted.size());
    // Always succeeds; with no bridges the count is 0.
    return BridgeSuccess;
}

quint16 SysfsCp210xLibrary::CP210x_Open(quint32 index, quint32& handle) {
    // Before any count the list is empty, so every index fails.
    if (index >= static_cast<quint32>(m_counted.size())) return BridgeNoSuchDevice;
    const SysfsBridge& b = m_counted[static_cast<qsizetype>(index)];
    // A bridge unplugged since the last count fails here.
    if (!QFileInfo::exists(b.interfaceDir)) return BridgeNoSuchDevice;
    // Each open takes a new handle, even for the same index.
    handle = m_nextHandle++;
    m_open[handle] = b;
    return BridgeSuccess;
}

const SysfsBridge* SysfsCp210xLibrary::bridgeFor(quint32 handle) const {
    const auto it = m_open.find(handle);
    return it == m_open.end() ? nullptr : &it->second;
}

quint16 SysfsCp210xLibrary::readId(quint32 handle, const QString& attribute, quint32& id) const {
    const SysfsBridge* b = bridgeFor(handle);
    if (!b) return BridgeInvalidHandle;
    const auto value = readUsbId(b->deviceDir, attribute);
    // A missing or malformed attribute gives BridgeReadFailed and leaves id unchanged.
    if (!value) return BridgeReadFailed;
    id = *value;
    return BridgeSuccess;
}

quint16 SysfsCp210xLibrary::readString(quint32 handle, const QString& attribute, std::span<quint8> buffer,
                                       quint32& length, bool convertToAscii, qsizetype limit) const {
    const SysfsBridge* b = bridgeFor(handle);
    if (!b) return BridgeInvalidHandle;
    const auto text = readUsbString(b->deviceDir, attribute);
    if (!text) return BridgeReadFailed;
    const QByteArray bytes = stringBytes(*text, convertToAscii);
    // Copies the smallest of the encoded size, the limit and the buffer's room. For example, a
    // 40-character serial in UTF-16LE is 80 bytes and is cut to 64 (its first 32 characters), or
    // to 10 bytes if the buffer holds only 10.
    const qsizetype n = std::min({bytes.size(), limit, static_cast<qsizetype>(buffer.size())});
    if (n > 0) std::memcpy(buffer.data(), bytes.constData(), static_cast<size_t>(n));
    // length reports the bytes copied, not the full size; an empty buffer still succeeds with 0.
    length = static_cast<quint32>(n);
    return BridgeSuccess;
}

quint16 SysfsCp210xLibrary::CP210x_GetDeviceVid(quint32 handle, quint32& vid) {
    return readId(handle, QStringLiteral("idVendor"), vid);
}

quint16 SysfsCp210xLibrary::CP210x_GetDevicePid(quint32 handle, quint32& pid) {
    return readId(handle, QStringLiteral("idProduct"), pid);
}

quint16 SysfsCp210xLibrary::CP210x_GetDeviceSerialNumber(quint32 handle, std::span<quint8> buffer,
                                                         quint32& length, bool convertToAscii) {
    return readString(handle, QStringLiteral("serial"), buffer, length, convertToAscii, maxSerialBytes);
}

quint16 SysfsCp210xLibrary::CP210x_GetDeviceProductString(quint32 handle, std::span<quint8> buffer,
                                                          quint32& length, bool convertToAscii) {
    // The product string has no limit of its own, only the buffer's room.
    return readString(handle, QStringLiteral("product"), buffer, length, convertToAscii,
                      std::numeric_limits<qsizetype>::max());
}

quint16 SysfsCp210xLibrary::CP210x_Close(quint32 handle) {
    // An unknown or already closed handle gives BridgeInvalidHandle.
    return m_open.erase(handle) ? BridgeSuccess : BridgeInvalidHandle;
}

} // namespace hvx
