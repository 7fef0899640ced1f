#pragma once
#include <QString>
#include <optional>

namespace hvx {

// COM port number -> device. On Windows COMn; elsewhere the [Ports] section of
// hvx/ports.conf in the user's config folder, or /dev/ttyUSB<n-1> without an entry.
class PortMap {
public:
    // Reads the user's config folder.
    PortMap();
    // Reads the given ports.conf file (tests).
    explicit PortMap(QString configFile);

    // Nothing for a number the map rejects (0 or negative).
    std::optional<QString> deviceFor(int comNumber) const;
    // The COM number whose device is `device` (an entry naming it, else ttyUSB<k> -> k+1);
    // nothing when none maps to it.
    std::optional<int> comNumberFor(const QString& device) const;

    QString configFile() const { return m_file; }
    static QString defaultConfigFile();

private:
    QString m_file;
};

} // namespace hvx
