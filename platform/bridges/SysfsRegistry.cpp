/*
 * Builds a registry key tree from the cp210x bridges that sysfs shows, and answers the Reg* calls
 * from that tree. addBridgeKeys turns each bridge into a USB device key, with a PortName when the
 * port map knows its tty. The two open calls first run refreshBeforeOpen, which builds a whole new
 * KeyTreeRegistry and swaps it in. Queries and closes go straight to whichever tree is current.
 */
#include "SysfsRegistry.h"

#include "PortMap.h"

namespace hvx {

void addBridgeKeys(KeyTreeRegistry& tree, const QList<SysfsBridge>& bridges, const PortMap& map) {
    for (const SysfsBridge& b : bridges) {
        const auto vid = readUsbId(b.deviceDir, QStringLiteral("idVendor"));
        const auto pid = readUsbId(b.deviceDir, QStringLiteral("idProduct"));
        const auto serial = readUsbString(b.deviceDir, QStringLiteral("serial"));
        // The key's name needs all three attributes, so a bridge missing any of them gets no key
        // at all.
        if (!vid || !pid || !serial) continue;
        QByteArray instance = serialNumberBytes(*serial);
        // Example: serial "AB 12", vid 0x1a2b, pid 0x0003, interface 1 give
        // "...\USB\Vid_1a2b&Pid_0003&Mi_01\AB_12_00\Device Parameters", with the hex digits in
        // lower case.
        instance.replace(' ', '_');
        const QByteArray key = QByteArray("SYSTEM\\CurrentControlSet\\Enum\\USB\\") +
                               QString::asprintf("Vid_%04x&Pid_%04x&Mi_%02x\\", *vid, *pid,
                                                 b.interfaceNumber & 0xFF)
                                   .toLatin1() +
                               instance + "_00\\Device Parameters";
        // The key is added even for a bridge without a tty; such a bridge is listed with no
        // PortName.
        tree.addKey(key);
        if (b.tty.isEmpty()) continue;
        if (const auto com = map.comNumberFor(b.tty))
            tree.setString(key, "PortName", "COM" + QByteArray::number(*com));
    }
}

SysfsRegistry::SysfsRegistry(QString sysRoot, QString portsConf)
    : m_root(std::move(sysRoot)), m_portsConf(std::move(portsConf)), m_tree(std::make_unique<KeyTreeRegistry>()) {}

SysfsRegistry::~SysfsRegistry() = default;

void SysfsRegistry::refreshBeforeOpen(RegKey parent) {
    // Replacing the tree destroys the old one, so a handle it gave out would no longer be found; a
    // rebuild therefore waits until no key is open.
    if (parent != LocalMachineKey || m_tree->openHandles() > 0) return;
    auto tree = std::make_unique<KeyTreeRegistry>();
    // An empty path uses PortMap's default constructor rather than a path.
    const PortMap map = m_portsConf.isEmpty() ? PortMap() : PortMap(m_portsConf);
    addBridgeKeys(*tree, findCp210xBridges(m_root), map);
    // The new tree is built in full before it replaces the current one.
    m_tree = std::move(tree);
}

qint32 SysfsRegistry::RegOpenKeyExA(RegKey key, const QByteArray& subKey, quint32 options, quint32 access,
                                    RegKey& result) {
    refreshBeforeOpen(key);
    return m_tree->RegOpenKeyExA(key, subKey, options, access, result);
}

qint32 SysfsRegistry::RegOpenKeyA(RegKey key, const QByteArray& subKey, RegKey& result) {
    refreshBeforeOpen(key);
    return m_tree->RegOpenKeyA(key, subKey, result);
}

qint32 SysfsRegistry::RegQueryValueExA(RegKey key, const QByteArray& valueName, quint32* reserved,
                                       quint32* type, quint8* data, quint32& size) {
    // There is no refresh here: a query reads a key that an earlier open has already handed out.
    return m_tree->RegQueryValueExA(key, valueName, reserved, type, data, size);
}

qint32 SysfsRegistry::RegCloseKey(RegKey key) { return m_tree->RegCloseKey(key); }

} // namespace hvx
