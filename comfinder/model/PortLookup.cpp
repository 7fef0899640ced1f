/*
 * Finds the COM port number given to a USB bridge by reading the Windows registry through the
 * Registry wrapper, with one lookup for each registry layout. Both lookups rewrite the caller's
 * serial buffer in place and build the device's instance name from the vendor id, product id and
 * serial. They then read the "PortName" value and parse the digits after its first three bytes.
 * Each query passes the byte count in `size`, and the count written back is used by the next
 * query. Every key a lookup opens is closed before it returns, and so is the local-machine root
 * key.
 */
#include "PortLookup.h"

#include "AnsiText.h"
#include "Numbers.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace hvx {

namespace {

constexpr quint32 valueBufferSize = 102;
// The size of the first query; later ones take the size the one before returned.
constexpr quint32 firstQuerySize = 100;
using ValueBuffer = std::array<quint8, valueBufferSize>;

// Gives four zero-padded hex digits in the chosen case, e.g. id 255 gives "00ff" or "00FF".
QString hex4(quint32 id, bool upper) { return QString::asprintf(upper ? "%04X" : "%04x", id); }

void rewriteSerial(SerialBuffer& serial, quint32 length, bool upperCase) {
    // Only min(length, buffer size) bytes are touched, so a length past the buffer cannot index
    // beyond it. For example, "ab c" with upperCase becomes "AB_C", since 0x20 is the ASCII gap
    // between the cases.
    const auto n = std::min<std::size_t>(length, serial.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (serial[i] == ' ') serial[i] = '_';
        else if (upperCase && serial[i] >= 'a' && serial[i] <= 'z') serial[i] -= 0x20;
    }
}

qint32 queryValue(Registry& registry, RegKey key, const QByteArray& name, ValueBuffer& buffer, quint32& size) {
    // The value's type is read but dropped; `size` goes in as the buffer count and comes back as
    // the value's size.
    quint32 type = 0;
    return registry.RegQueryValueExA(key, name, nullptr, &type, buffer.data(), size);
}

// A "PortName" value of `size` bytes: its first three bytes ("COM") become "0" so that only the
// number is read. Nothing when the value gives no 16-bit number.
std::optional<qint16> portNumberIn(ValueBuffer& buffer, quint32 size) {
    buffer[0] = buffer[1] = buffer[2] = '0';
    // The signed cast keeps a size of 0 from wrapping to a huge unsigned count. Example: "COM12"
    // plus its terminator is size 6, rewritten to "00012" and read over 5 bytes as 12.
    const double value = readNumber(ConvertToString(buffer, static_cast<qint64>(size) - 1));
    // A value outside 16 bits, e.g. 40000, gives nothing.
    const auto port = roundedWithin(value, -32768, 32767);
    if (!port) return std::nullopt;
    return static_cast<qint16>(*port);
}

} // namespace

qint16 GetPortNumXP2000(Registry& registry, quint32& Vid, quint32& Pid, SerialBuffer& SerialString,
                        quint32& SerialLength) {
    qint16 result = -1;
    quint32 size = firstQuerySize;
    ValueBuffer buffer{};
    std::vector<RegKey> opened;
    // A key is recorded only when it opens, so a failed step stops the && chain and only opened
    // keys get closed.
    auto openUnder = [&](RegKey parent, const QByteArray& path) {
        RegKey key = 0;
        if (registry.RegOpenKeyA(parent, path, key) != RegSuccess) return false;
        opened.push_back(key);
        return true;
    };

    RegKey control = 0;
    if (registry.RegOpenKeyExA(LocalMachineKey, "SYSTEM\\CurrentControlSet\\", 0, RegFullAccess, control) ==
        RegSuccess) {
        opened.push_back(control);
        if (openUnder(control, "Enum\\USB\\")) {
            rewriteSerial(SerialString, SerialLength, false);
            // Example: Vid 0x1A2B, Pid 3 and serial "A 1" give "Vid_1a2b&Pid_0003&Mi_00\A_1_00";
            // hex is lower-case and the serial keeps its case.
            const QString device = QStringLiteral("Vid_") + hex4(Vid, false) + QStringLiteral("&Pid_") +
                                   hex4(Pid, false) + QStringLiteral("&Mi_00\\") +
                                   ConvertToString(SerialString, SerialLength) + QStringLiteral("_00");
            // Each open starts at opened.back(), the key opened just before, so each step goes one
            // level deeper.
            if (openUnder(opened.back(), textToAnsi(device)) && openUnder(opened.back(), "Device Parameters") &&
                queryValue(registry, opened.back(), "PortName", buffer, size) == RegSuccess) {
                if (const auto port = portNumberIn(buffer, size)) result = *port;
            }
        }
    }
    // Reverse order closes each child key before its parent.
    for (auto it = opened.rbegin(); it != opened.rend(); ++it) registry.RegCloseKey(*it);
    registry.RegCloseKey(LocalMachineKey);
    return result;
}

qint16 GetPortNum98(Registry& registry, quint32& Vid, quint32& Pid, SerialBuffer& SerialString,
                    quint32& SerialLength) {
    qint16 result = -1;
    quint32 size = firstQuerySize;
    ValueBuffer buffer{};
    rewriteSerial(SerialString, SerialLength, true);
    const QString wanted = QStringLiteral("USB\\VID_") + hex4(Vid, true) + QStringLiteral("&PID_") +
                           hex4(Pid, true) + QStringLiteral("&MI_00\\") +
                           ConvertToString(SerialString, SerialLength) + QStringLiteral("_00");

    // Instance names are "000" followed by n, e.g. "0000" or "00012". The walk ends at the first
    // number whose key does not open.
    for (quint32 n = 0;;) {
        RegKey instance = 0;
        if (registry.RegOpenKeyA(LocalMachineKey, "Enum\\SLABCR\\guid\\000" + QByteArray::number(n), instance) !=
            RegSuccess)
            break;
        bool readAgain = false;
        const qint32 status = queryValue(registry, instance, "CRLowerDeviceID", buffer, size);
        // On RegMoreData the same instance is queried again with the returned size, but only if
        // the buffer can hold it; otherwise the walk moves on.
        if (status == RegMoreData) {
            // Read again with the size the value needs, as long as the buffer holds it.
            readAgain = size <= valueBufferSize;
        } else if (status == RegSuccess &&
                   ConvertToString(buffer, static_cast<qint64>(size) - 1) == wanted &&
                   queryValue(registry, instance, "PortName", buffer, size) == RegSuccess) {
            if (const auto port = portNumberIn(buffer, size)) result = *port;
        }
        // A size the buffer cannot hold is never passed to the next query.
        if (size > valueBufferSize) size = firstQuerySize;
        // n stays put for a reread, so the same key is queried again on the next pass.
        if (!readAgain) ++n;
        registry.RegCloseKey(instance);
    }
    registry.RegCloseKey(LocalMachineKey);
    return result;
}

} // namespace hvx
