/*
 * Builds comfinder's bridge listing. GetDeviceData opens each counted bridge, reads its IDs,
 * serial number and product name, closes it and looks up its COM port in the registry by platform
 * family. DeviceListText then turns the entries into the list box's text. The count comes from
 * EnumDevices, which must run first.
 */
#include "DeviceList.h"

#include "AnsiText.h"
#include "PortLookup.h"

#include <algorithm>

namespace hvx {

namespace {

// Version words masked with this tell the two families whose registries hold COM port keys.
constexpr quint32 familyMask = 0x8000000F;
constexpr quint32 family2000Xp = 5;
constexpr quint32 family98 = 0x80000004;

} // namespace

QString ConvertToString(std::span<const quint8> ConvertArray, qint64 ConvertLength) {
    // For example, a length of 70 on the 64-byte serial buffer gives 64 characters, and -3 gives
    // none.
    const qint64 n = std::clamp<qint64>(ConvertLength, 0, static_cast<qint64>(ConvertArray.size()));
    return ansiToText(QByteArrayView(reinterpret_cast<const char*>(ConvertArray.data()), n));
}

QString DeviceListText(const QList<DeviceListEntry>& entries) {
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    for (const DeviceListEntry& e : entries) {
        if (e.readsSucceeded)
            text += QStringLiteral("  Serial Num = ") + e.serial + crlf + QStringLiteral("  Device Name = ") +
                    e.name + crlf;
        // A port of 0 or more gets an extra space: 3 shows as "COM Port :  3", while -1 shows as
        // "COM Port : -1".
        text += QStringLiteral("  This device is on COM Port : ") +
                (e.port >= 0 ? QStringLiteral(" ") : QString()) + QString::number(e.port) + crlf + crlf;
    }
    // An empty list gives just CR LF CR LF.
    return text + crlf + crlf;
}

void EnumDevices(modMain& state, Cp210xLibrary& library) {
    state.DeviceStatus = library.CP210x_GetNumDevices(state.NumDevices);
}

QString GetDeviceData(modMain& state, const BridgeServices& services) {
    Cp210xLibrary& lib = services.library;
    QList<DeviceListEntry> entries;
    // These are declared outside the loop, so they keep a previous bridge's values when a read
    // fails; that is why the lookup depends on identified.
    quint32 Vid = 0, Pid = 0, SerialLength = 0, ProductLength = 0;
    SerialBuffer SerialString{};
    ProductBuffer ProductString{};
    qint16 port = 0;

    for (quint32 i = 0; i < state.NumDevices; ++i) {
        DeviceListEntry entry;
        // The lookup gets only IDs and a serial number read from this bridge: a bridge that
        // could not be read is not given the port of the one before it.
        bool identified = false;
        // Records every status in DeviceStatus; the && chain below stops at the first failure and
        // skips the later reads.
        auto ok = [&](quint16 status) {
            state.DeviceStatus = status;
            return status == BridgeSuccess;
        };
        if (ok(lib.CP210x_Open(i, state.DeviceHandle))) {
            state.DeviceOpen = true;
            if (ok(lib.CP210x_GetDeviceVid(state.DeviceHandle, Vid)) &&
                ok(lib.CP210x_GetDevicePid(state.DeviceHandle, Pid)) &&
                ok(lib.CP210x_GetDeviceSerialNumber(state.DeviceHandle, SerialString, SerialLength, true))) {
                identified = true;
                // A failed name read still leaves the bridge identified: its port is looked up,
                // but no serial or name lines are shown.
                if (ok(lib.CP210x_GetDeviceProductString(state.DeviceHandle, ProductString, ProductLength,
                                                         true))) {
                    entry.readsSucceeded = true;
                    entry.serial = ConvertToString(SerialString, SerialLength);
                    entry.name = ConvertToString(ProductString, ProductLength);
                }
            }
            if (state.DeviceOpen) {
                lib.CP210x_Close(state.DeviceHandle);
                state.DeviceOpen = false;
            }
        }
        // On any other family, port keeps the previous bridge's value, or 0 before the first
        // bridge.
        const quint32 family = services.version.GetVersion() & familyMask;
        if (family == family2000Xp)
            port = identified ? GetPortNumXP2000(services.registry, Vid, Pid, SerialString, SerialLength) : -1;
        else if (family == family98)
            port = identified ? GetPortNum98(services.registry, Vid, Pid, SerialString, SerialLength) : -1;
        entry.port = port;
        entries.append(entry);
    }
    return DeviceListText(entries);
}

} // namespace hvx
