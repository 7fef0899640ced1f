#pragma once
#include "BridgeLibrary.h"
#include "Registry.h"
#include "VersionWord.h"

#include <QList>
#include <QString>
#include <array>
#include <span>

namespace hvx {

// comfinder's program-wide variables.
struct modMain {
    quint32 NumDevices = 0;
    quint32 DeviceHandle = 0; // the bridge opened last
    quint16 DeviceStatus = 0; // status of the last library call that gave one; never read
    bool DeviceOpen = false;  // DeviceHandle is open: from a bridge's open to its close
};

// What a listing calls outside comfinder.
struct BridgeServices {
    Cp210xLibrary& library;
    Registry& registry;
    const VersionWord& version;
};

using SerialBuffer = std::array<quint8, 64>;
using ProductBuffer = std::array<quint8, 127>;

// Bytes 0 .. ConvertLength-1 of the buffer, one character each (Windows-1252); a count beyond
// the buffer stops at its end, a count of 0 or less gives "".
QString ConvertToString(std::span<const quint8> ConvertArray, qint64 ConvertLength);

// One bridge of a listing.
struct DeviceListEntry {
    bool readsSucceeded = false; // the serial number and name lines are shown
    QString serial;
    QString name;
    qint16 port = 0;
};

// The text of the list box: per bridge its serial number and name (when read) and its COM
// port line, each followed by an empty line; CR LF CR LF after the last.
QString DeviceListText(const QList<DeviceListEntry>& entries);

// Counts the bridges into NumDevices (left as it was when the library fails).
void EnumDevices(modMain& state, Cp210xLibrary& library);

// Reads every counted bridge, looks up its COM port by the platform's version and returns the
// listing's text. Every bridge it opens is closed again (unless closed meanwhile).
QString GetDeviceData(modMain& state, const BridgeServices& services);

} // namespace hvx
