/*
 * Keeps a UserStore's values in a map in memory, keyed by app, section and key joined with
 * slashes. get returns the fallback for any key never set, and set overwrites.
 */
#pragma once
#include "UserStore.h"

#include <QMap>

namespace hvx::test {

class MemoryStore : public UserStore {
public:
    QMap<QString, QString> values; // "app/section/key"

    QString get(const QString& app, const QString& section, const QString& key,
                const QString& fallback) const override {
        return values.value(app + '/' + section + '/' + key, fallback);
    }
    void set(const QString& app, const QString& section, const QString& key, const QString& value) override {
        values.insert(app + '/' + section + '/' + key, value);
    }
};

} // namespace hvx::test
