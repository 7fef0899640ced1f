/*
 * Translates between COM numbers and serial device names. On Windows the name is simply "COMn";
 * elsewhere a "Ports/COMn" entry of an INI file, by default under the user's generic config
 * location, overrides the default /dev/ttyUSB(n-1), and the reverse lookup consults the same file
 * before that pattern. The file is read anew on every call, so edits to it take effect at once.
 */
#include "PortMap.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

namespace hvx {

QString PortMap::defaultConfigFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/hvx/ports.conf");
}

PortMap::PortMap() : m_file(defaultConfigFile()) {}
PortMap::PortMap(QString configFile) : m_file(std::move(configFile)) {}

std::optional<QString> PortMap::deviceFor(int comNumber) const {
    // COM numbers start at 1; with no entry, COM3 maps to /dev/ttyUSB2.
    if (comNumber < 1) return std::nullopt;
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(comNumber);
#else
    if (QFileInfo::exists(m_file)) {
        QSettings s(m_file, QSettings::IniFormat);
        const QString v = s.value(QStringLiteral("Ports/COM%1").arg(comNumber)).toString().trimmed();
        if (!v.isEmpty()) return v;
    }
    return QStringLiteral("/dev/ttyUSB%1").arg(comNumber - 1);
#endif
}

std::optional<int> PortMap::comNumberFor(const QString& device) const {
#ifdef Q_OS_WIN
    static const QRegularExpression com(QStringLiteral("^COM(\\d+)$"));
    const auto m = com.match(device);
    if (m.hasMatch()) return m.captured(1).toInt();
    return std::nullopt;
#else
    const QString canon = QFileInfo(device).absoluteFilePath();
    if (QFileInfo::exists(m_file)) {
        QSettings s(m_file, QSettings::IniFormat);
        s.beginGroup(QStringLiteral("Ports"));
        std::optional<int> best;
        // Several entries may name the same device, by the same text or by the same absolute path;
        // the lowest number wins, so COM2 and COM5 both set to it give 2.
        for (const QString& key : s.childKeys()) {
            static const QRegularExpression com(QStringLiteral("^COM(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
            const auto m = com.match(key);
            if (!m.hasMatch()) continue;
            const QString v = s.value(key).toString().trimmed();
            if (v == device || QFileInfo(v).absoluteFilePath() == canon) {
                const int n = m.captured(1).toInt();
                if (!best || n < *best) best = n;
            }
        }
        if (best) return best;
    }
    static const QRegularExpression usb(QStringLiteral("^/dev/ttyUSB(\\d+)$"));
    const auto m = usb.match(device);
    if (m.hasMatch()) {
        // /dev/ttyUSB0 becomes COM1, the inverse of the default in deviceFor.
        const int n = m.captured(1).toInt() + 1;
        // Only when no entry moved that COM number elsewhere.
        if (deviceFor(n) == device) return n;
    }
    return std::nullopt;
#endif
}

} // namespace hvx
