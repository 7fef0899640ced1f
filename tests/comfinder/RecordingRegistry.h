/*
 * Wraps another Registry and forwards every call to it unchanged while writing one log line per
 * call. Opens and closes are logged by path. Successful opens remember their handle's path in
 * m_paths, so a later close can name it. Queries log the size passed in, the status and the size
 * handed back, and every passed size is also collected in sizesPassed. Tests then check the log
 * whole or filtered, and can read the access mask of the last RegOpenKeyExA.
 */
#pragma once
#include "Registry.h"

#include <QStringList>
#include <map>

namespace hvx::test {

// Passes every call to another registry and logs it:
//   "open PATH" / "miss PATH" for opens (PATH as passed), "close PATH" (the path the handle was
//   opened with, "root" for the local-machine root), "query NAME SIZE -> STATUS SIZE".
class RecordingRegistry : public Registry {
public:
    explicit RecordingRegistry(Registry& inner) : m_inner(inner) {}

    QStringList log;
    // Every size passed to a value query.
    QList<quint32> sizesPassed;

    // The log without its query lines, for checking that every open has its close.
    QStringList opensAndCloses() const {
        QStringList out;
        for (const QString& line : log)
            if (!line.startsWith("query ")) out.append(line);
        return out;
    }
    // For example, count("miss ") gives the number of failed opens.
    int count(const QString& prefix) const {
        int n = 0;
        for (const QString& line : log) n += line.startsWith(prefix) ? 1 : 0;
        return n;
    }

    // Only this kind of open records the access mask; RegOpenKeyA leaves lastAccess as it was.
    qint32 RegOpenKeyExA(RegKey key, const QByteArray& subKey, quint32 options, quint32 access,
                         RegKey& result) override {
        m_lastAccess = access;
        const qint32 status = m_inner.RegOpenKeyExA(key, subKey, options, access, result);
        return opened(status, subKey, result);
    }
    qint32 RegOpenKeyA(RegKey key, const QByteArray& subKey, RegKey& result) override {
        const qint32 status = m_inner.RegOpenKeyA(key, subKey, result);
        return opened(status, subKey, result);
    }
    qint32 RegQueryValueExA(RegKey key, const QByteArray& valueName, quint32* reserved, quint32* type,
                            quint8* data, quint32& size) override {
        // Taken before the inner call, because the inner registry writes the size it needs or
        // wrote back into size.
        const quint32 passed = size;
        sizesPassed.append(passed);
        const qint32 status = m_inner.RegQueryValueExA(key, valueName, reserved, type, data, size);
        log.append(QStringLiteral("query %1 %2 -> %3 %4")
                       .arg(QString::fromLatin1(valueName))
                       .arg(passed)
                       .arg(status)
                       .arg(size));
        return status;
    }
    // The local-machine root is named "root". A handle that was never opened through this wrapper,
    // or is closed a second time, is named "?", since its entry is erased on the first close. The
    // close is forwarded in every case.
    qint32 RegCloseKey(RegKey key) override {
        const auto it = m_paths.find(key);
        log.append("close " + (key == LocalMachineKey ? QStringLiteral("root")
                               : it == m_paths.end()  ? QStringLiteral("?")
                                                      : it->second));
        if (it != m_paths.end()) m_paths.erase(it);
        return m_inner.RegCloseKey(key);
    }

    quint32 lastAccess() const { return m_lastAccess; }

private:
    // A failed open logs "miss" and maps nothing, since result holds no handle worth naming then.
    qint32 opened(qint32 status, const QByteArray& path, RegKey key) {
        const QString p = QString::fromLatin1(path);
        log.append((status == RegSuccess ? "open " : "miss ") + p);
        if (status == RegSuccess) m_paths[key] = p;
        return status;
    }

    Registry& m_inner;
    std::map<RegKey, QString> m_paths;
    quint32 m_lastAccess = 0;
};

} // namespace hvx::test
