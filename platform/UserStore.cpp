/*
 * Reads and writes each value through a fresh QSettings in the user's native store, organization
 * "hvx" and the given application, under the key "section/key".
 */
#include "UserStore.h"

#include <QSettings>

namespace hvx {

QString QSettingsStore::get(const QString& app, const QString& section, const QString& key,
                            const QString& fallback) const {
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("hvx"), app);
    return s.value(section + '/' + key, fallback).toString();
}

void QSettingsStore::set(const QString& app, const QString& section, const QString& key, const QString& value) {
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("hvx"), app);
    s.setValue(section + '/' + key, value);
    // Writes the change to permanent storage now rather than only when the object is destroyed.
    s.sync();
}

} // namespace hvx
