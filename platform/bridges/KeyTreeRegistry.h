#pragma once
#include "Registry.h"

#include <map>
#include <memory>

namespace hvx {

// A registry held in memory: keys under the local-machine root, each with values and subkeys.
class KeyTreeRegistry : public Registry {
public:
    KeyTreeRegistry();
    ~KeyTreeRegistry() override;
    KeyTreeRegistry(const KeyTreeRegistry&) = delete;
    KeyTreeRegistry& operator=(const KeyTreeRegistry&) = delete;

    // Creates the key and every key above it under the local-machine root.
    void addKey(const QByteArray& path);
    // Stores a value as given, creating its key.
    void setValue(const QByteArray& keyPath, const QByteArray& name, const QByteArray& data,
                  quint32 type = RegBinary);
    // A string value, stored with its terminating NUL.
    void setString(const QByteArray& keyPath, const QByteArray& name, const QByteArray& text);

    // Handles opened and not closed yet.
    int openHandles() const { return static_cast<int>(m_handles.size()); }

    qint32 RegOpenKeyExA(RegKey key, const QByteArray& subKey, quint32 options, quint32 access,
                         RegKey& result) override;
    qint32 RegOpenKeyA(RegKey key, const QByteArray& subKey, RegKey& result) override;
    qint32 RegQueryValueExA(RegKey key, const QByteArray& valueName, quint32* reserved, quint32* type,
                            quint8* data, quint32& size) override;
    qint32 RegCloseKey(RegKey key) override;

private:
    struct Value {
        quint32 type = RegBinary;
        QByteArray data;
    };
    struct Node {
        std::map<QByteArray, std::unique_ptr<Node>> keys; // by lower-cased name
        std::map<QByteArray, Value> values;               // by lower-cased name
    };

    Node* nodeFor(RegKey key) const;
    Node* find(Node* from, const QByteArray& path) const;
    Node* make(const QByteArray& path);

    std::unique_ptr<Node> m_root;
    std::map<RegKey, Node*> m_handles;
    RegKey m_nextHandle = 1;
};

} // namespace hvx
