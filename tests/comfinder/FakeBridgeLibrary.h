#pragma once
#include "BridgeLibrary.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>

namespace hvx::test {

// One attached bridge as the fake library gives it.
struct FakeBridge {
    // These defaults match the Vid_10c4&Pid_ea60 keys the tests put into the registry.
    quint32 vid = 0x10C4;
    quint32 pid = 0xEA60;
    QByteArray serial = "0001";
    QByteArray product = "CP2102 USB to UART Bridge Controller";
    // "open", "vid", "pid", "serial" or "product": that call fails for this bridge.
    QString failAt;
    // When not negative, the serial-number length reported (whatever was stored).
    qint64 reportedSerialLength = -1;
};

// A scripted bridge library that logs every call ("count", "open 0", "vid 0", ..., "close 0").
class FakeBridgeLibrary : public Cp210xLibrary {
public:
    // Indexed by the index passed to CP210x_Open.
    QList<FakeBridge> bridges;
    bool countFails = false;
    QStringList calls;
    // Runs after a call is logged and before it answers.
    std::function<void(const QString& call)> onCall;

    // Successful opens and closes.
    int opens = 0;
    int closes = 0;

    // A failing count leaves NumDevices untouched, so the caller keeps whatever it held before.
    quint16 CP210x_GetNumDevices(quint32& NumDevices) override {
        log("count");
        if (countFails) return BridgeReadFailed;
        NumDevices = static_cast<quint32>(bridges.size());
        return BridgeSuccess;
    }
    // The call is logged before it can fail. A refused open is neither counted nor mapped, so no
    // close is expected for it.
    quint16 CP210x_Open(quint32 index, quint32& handle) override {
        log(QStringLiteral("open %1").arg(index));
        if (index >= static_cast<quint32>(bridges.size()) || bridges[index].failAt == "open")
            return BridgeNoSuchDevice;
        // Handles are offset from indexes so a handle is never mistaken for an index: bridge 2
        // gets handle 102.
        handle = 100 + index;
        ++opens;
        m_open[handle] = static_cast<int>(index);
        return BridgeSuccess;
    }
    quint16 CP210x_GetDeviceVid(quint32 handle, quint32& vid) override {
        const FakeBridge* b = read("vid", handle);
        if (!b) return BridgeReadFailed;
        vid = b->vid;
        return BridgeSuccess;
    }
    quint16 CP210x_GetDevicePid(quint32 handle, quint32& pid) override {
        const FakeBridge* b = read("pid", handle);
        if (!b) return BridgeReadFailed;
        pid = b->pid;
        return BridgeSuccess;
    }
    // The length is what was copied, at most the buffer size, unless reportedSerialLength replaces
    // it. That lets a test claim more bytes than the buffer can hold.
    quint16 CP210x_GetDeviceSerialNumber(quint32 handle, std::span<quint8> buffer, quint32& length,
                                         bool) override {
        const FakeBridge* b = read("serial", handle);
        if (!b) return BridgeReadFailed;
        length = store(b->serial, buffer);
        if (b->reportedSerialLength >= 0) length = static_cast<quint32>(b->reportedSerialLength);
        return BridgeSuccess;
    }
    quint16 CP210x_GetDeviceProductString(quint32 handle, std::span<quint8> buffer, quint32& length,
                                          bool) override {
        const FakeBridge* b = read("product", handle);
        if (!b) return BridgeReadFailed;
        length = store(b->product, buffer);
        return BridgeSuccess;
    }
    // An unknown or already closed handle is logged as "close -1" and refused, so a second close
    // of one handle counts once.
    quint16 CP210x_Close(quint32 handle) override {
        const auto it = m_open.find(handle);
        log(QStringLiteral("close %1").arg(it == m_open.end() ? -1 : it->second));
        if (it == m_open.end()) return BridgeInvalidHandle;
        m_open.erase(it);
        ++closes;
        return BridgeSuccess;
    }

private:
    void log(const QString& call) {
        calls.append(call);
        if (onCall) onCall(call);
    }
    // Logs "WHAT INDEX", or "WHAT -1" for an unknown handle, and returns the bridge unless the
    // handle is unknown or failAt names this read.
    const FakeBridge* read(const QString& what, quint32 handle) {
        const auto it = m_open.find(handle);
        log(QStringLiteral("%1 %2").arg(what).arg(it == m_open.end() ? -1 : it->second));
        const auto again = m_open.find(handle); // the call above may have closed it
        if (again == m_open.end()) return nullptr;
        // Safe only because tests do not shrink bridges while a handle is open.
        const FakeBridge& b = bridges[again->second];
        return b.failAt == what ? nullptr : &b;
    }
    // Copies as many bytes as fit, with no terminating zero. An 80-byte value in a 64-byte buffer
    // copies 64 and returns 64.
    static quint32 store(const QByteArray& bytes, std::span<quint8> buffer) {
        const auto n = std::min<std::size_t>(static_cast<std::size_t>(bytes.size()), buffer.size());
        std::memcpy(buffer.data(), bytes.constData(), n);
        return static_cast<quint32>(n);
    }

    // Open handle to bridge index; an entry is removed on close.
    std::map<quint32, int> m_open;
};

} // namespace hvx::test
