/*
 * Declares a per-user settings interface keyed by application, section and key, and a QSettings
 * implementation of it.
 */
#pragma once
#include <QString>

namespace hvx {

// The per-user application settings store: (application, section, key) -> text.
class UserStore {
public:
    virtual ~UserStore() = default;
    // The empty default fallback applies only to calls made through UserStore; QSettingsStore's
    // override declares no default, so a call through it must pass one.
    virtual QString get(const QString& app, const QString& section, const QString& key,
                        const QString& fallback = QString()) const = 0;
    virtual void set(const QString& app, const QString& section, const QString& key, const QString& value) = 0;
};

class QSettingsStore : public UserStore {
public:
    QString get(const QString& app, const QString& section, const QString& key,
                const QString& fallback) const override;
    void set(const QString& app, const QString& section, const QString& key, const QString& value) override;
};

} // namespace hvx
