#pragma once
#include <QtGlobal>
#include <span>

namespace hvx {

// Results of the bridge library's calls; only BridgeSuccess counts as success.
enum BridgeStatus : quint16 {
    BridgeSuccess = 0,
    BridgeNoSuchDevice = 1, // index beyond the devices counted last, or the device is gone
    BridgeInvalidHandle = 2,
    BridgeReadFailed = 3, // the device did not give the value
};

// The CP210x USB-to-UART bridges' manufacturing library: count the bridges, open one by its
// index (from 0, in the order of the last count), read its identity, close it.
class Cp210xLibrary {
public:
    // The longest serial number the library delivers; longer ones are cut.
    static constexpr int maxSerialBytes = 64;

    virtual ~Cp210xLibrary() = default;
    // Counts the attached bridges; on failure NumDevices keeps its value.
    virtual quint16 CP210x_GetNumDevices(quint32& NumDevices) = 0;
    virtual quint16 CP210x_Open(quint32 index, quint32& handle) = 0;
    // The 16-bit USB vendor and product IDs.
    virtual quint16 CP210x_GetDeviceVid(quint32 handle, quint32& vid) = 0;
    virtual quint16 CP210x_GetDevicePid(quint32 handle, quint32& pid) = 0;
    // The string into buffer and its byte count into length; never more bytes than the buffer
    // holds. convertToAscii gives one byte per character (Windows-1252), otherwise UTF-16LE.
    virtual quint16 CP210x_GetDeviceSerialNumber(quint32 handle, std::span<quint8> buffer, quint32& length,
                                                 bool convertToAscii) = 0;
    virtual quint16 CP210x_GetDeviceProductString(quint32 handle, std::span<quint8> buffer, quint32& length,
                                                  bool convertToAscii) = 0;
    virtual quint16 CP210x_Close(quint32 handle) = 0;
};

} // namespace hvx
