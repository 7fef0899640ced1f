/*
 * Keeps an in-memory tree of registry keys rooted at the local-machine key, with names lower-cased
 * on both storage and lookup. The set-up calls create missing keys along a path through make,
 * while the Reg* calls walk the tree with find and never create anything. Each opened key gets a
 * numbered handle that maps to its node until RegCloseKey erases it; the root needs no handle.
 * Nodes are never removed, so a handle's node pointer stays valid.
 */
#include "KeyTreeRegistry.h"

#include <QList>
#include <cstring>

namespace hvx {

namespace {

// Both storing and lookup pass names through here, which is what makes names match regardless of
// letter case.
QByteArray folded(const QByteArray& name) { return name.toLower(); }

// Empty parts are dropped, so "\A\\B\" and "A\B" name the same key, and an empty path names the
// starting node itself.
QList<QByteArray> partsOf(const QByteArray& path) {
    QList<QByteArray> parts;
    for (const QByteArray& p : path.split('\\'))
        if (!p.isEmpty()) parts.append(p);
    return parts;
}

} // namespace

KeyTreeRegistry::KeyTreeRegistry() : m_root(std::make_unique<Node>()) {}
KeyTreeRegistry::~KeyTreeRegistry() = default;

KeyTreeRegistry::Node* KeyTreeRegistry::make(const QByteArray& path) {
    Node* n = m_root.get();
    for (const QByteArray& part : partsOf(path)) {
        // operator[] inserts an empty slot for a new name, which is filled just below.
        auto& child = n->keys[folded(part)];
        if (!child) child = std::make_unique<Node>();
        n = child.get();
    }
    return n;
}

void KeyTreeRegistry::addKey(const QByteArray& path) { make(path); }

void KeyTreeRegistry::setValue(const QByteArray& keyPath, const QByteArray& name, const QByteArray& data,
                               quint32 type) {
    // Replaces any earlier value of the same name, whatever its type.
    make(keyPath)->values[folded(name)] = Value{type, data};
}

void KeyTreeRegistry::setString(const QByteArray& keyPath, const QByteArray& name, const QByteArray& text) {
    // The NUL is counted in the stored size, so "COM3" is kept as 5 bytes.
    setValue(keyPath, name, text + '\0', RegString);
}

KeyTreeRegistry::Node* KeyTreeRegistry::nodeFor(RegKey key) const {
    // The root needs no entry in m_handles; any other unknown handle, including a closed one,
    // gives nullptr.
    if (key == LocalMachineKey) return m_root.get();
    const auto it = m_handles.find(key);
    return it == m_handles.end() ? nullptr : it->second;
}

KeyTreeRegistry::Node* KeyTreeRegistry::find(Node* from, const QByteArray& path) const {
    Node* n = from;
    for (const QByteArray& part : partsOf(path)) {
        const auto it = n->keys.find(folded(part));
        // A missing part ends the walk without creating anything.
        if (it == n->keys.end()) return nullptr;
        n = it->second.get();
    }
    return n;
}

qint32 KeyTreeRegistry::RegOpenKeyA(RegKey key, const QByteArray& subKey, RegKey& result) {
    Node* parent = nodeFor(key);
    if (!parent) return RegInvalidHandle;
    Node* n = find(parent, subKey);
    if (!n) return RegFileNotFound;
    // Every open, even of the same key, takes a new handle, so each must be closed separately;
    // openHandles counts them.
    result = m_nextHandle++;
    m_handles[result] = n;
    return RegSuccess;
}

qint32 KeyTreeRegistry::RegOpenKeyExA(RegKey key, const QByteArray& subKey, quint32, quint32, RegKey& result) {
    // Options and access are ignored.
    return RegOpenKeyA(key, subKey, result);
}

qint32 KeyTreeRegistry::RegQueryValueExA(RegKey key, const QByteArray& valueName, quint32*, quint32* type,
                                         quint8* data, quint32& size) {
    Node* n = nodeFor(key);
    if (!n) return RegInvalidHandle;
    const auto it = n->values.find(folded(valueName));
    if (it == n->values.end()) return RegFileNotFound;
    const Value& v = it->second;
    if (type) *type = v.type;
    const auto needed = static_cast<quint32>(v.data.size());
    // A null data only asks for the size and skips both the room check and the copy. For example,
    // a 5-byte value with size 4 sets size to 5 and returns RegMoreData with nothing copied.
    if (data && needed > size) {
        size = needed;
        return RegMoreData;
    }
    if (data && needed > 0) std::memcpy(data, v.data.constData(), needed);
    size = needed;
    return RegSuccess;
}

qint32 KeyTreeRegistry::RegCloseKey(RegKey key) {
    // Closing the root succeeds any number of times. Any other handle succeeds once and then
    // reports RegInvalidHandle.
    if (key == LocalMachineKey) return RegSuccess;
    return m_handles.erase(key) ? RegSuccess : RegInvalidHandle;
}

} // namespace hvx
