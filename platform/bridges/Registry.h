#pragma once
#include <QByteArray>
#include <QtGlobal>

namespace hvx {

// A key handle of the registry.
using RegKey = quint32;
// The predefined local-machine root; it is always open and closing it does nothing.
constexpr RegKey LocalMachineKey = 0x80000002;
constexpr quint32 RegFullAccess = 0xF003F;

// Results of the registry calls.
constexpr qint32 RegSuccess = 0;
constexpr qint32 RegFileNotFound = 2;
constexpr qint32 RegInvalidHandle = 6;
constexpr qint32 RegMoreData = 234;

// Value types.
constexpr quint32 RegString = 1;
constexpr quint32 RegBinary = 3;

// The registry's read calls (ANSI names). Key and value names are compared without regard to
// the case of ASCII letters; a path's parts are separated by "\", and empty parts are skipped.
class Registry {
public:
    virtual ~Registry() = default;
    virtual qint32 RegOpenKeyExA(RegKey key, const QByteArray& subKey, quint32 options, quint32 access,
                                 RegKey& result) = 0;
    virtual qint32 RegOpenKeyA(RegKey key, const QByteArray& subKey, RegKey& result) = 0;
    // size holds the room in data on entry. On success the value is in data and size is its
    // size; when it does not fit, nothing is written, RegMoreData is returned and size is the
    // size it needs. Without data only the size is returned.
    virtual qint32 RegQueryValueExA(RegKey key, const QByteArray& valueName, quint32* reserved, quint32* type,
                                    quint8* data, quint32& size) = 0;
    virtual qint32 RegCloseKey(RegKey key) = 0;
};

} // namespace hvx
