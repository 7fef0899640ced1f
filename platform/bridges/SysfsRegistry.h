#pragma once
#include "KeyTreeRegistry.h"
#include "SysfsBridges.h"

#include <QString>
#include <memory>

namespace hvx {

class PortMap;

// For each bridge, the USB device key the 2000/XP family keeps under
// SYSTEM\CurrentControlSet\Enum\USB\ with its "Device Parameters" key, holding "PortName"
// "COMn" of the COM number that maps to the bridge's tty (no "PortName" when none does).
void addBridgeKeys(KeyTreeRegistry& tree, const QList<SysfsBridge>& bridges, const PortMap& map);

// The registry on Linux: a key tree built afresh from sysfs and the COM port map whenever a key
// is opened under the root while no key is open, so each lookup sees the bridges of its time.
class SysfsRegistry : public Registry {
public:
    // portsConf empty: the user's ports.conf.
    explicit SysfsRegistry(QString sysRoot = QStringLiteral("/sys"), QString portsConf = {});
    ~SysfsRegistry() override;

    qint32 RegOpenKeyExA(RegKey key, const QByteArray& subKey, quint32 options, quint32 access,
                         RegKey& result) override;
    qint32 RegOpenKeyA(RegKey key, const QByteArray& subKey, RegKey& result) override;
    qint32 RegQueryValueExA(RegKey key, const QByteArray& valueName, quint32* reserved, quint32* type,
                            quint8* data, quint32& size) override;
    qint32 RegCloseKey(RegKey key) override;

private:
    void refreshBeforeOpen(RegKey parent);

    QString m_root;
    QString m_portsConf;
    std::unique_ptr<KeyTreeRegistry> m_tree;
};

} // namespace hvx
