#pragma once
#include "AppState.h"
#include "Form.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

namespace hvx {

class Clock;
class DialogService;
class UserStore;
class SerialPortFactory;

// What the windows take from outside the program. The real program fills it with the
// platform's pieces; tests fill it with their own.
struct Services {
    Clock* clock = nullptr;
    DialogService* dialogs = nullptr;
    UserStore* store = nullptr;
    SerialPortFactory* ports = nullptr;
    QString programFolder; // where Default.mag is
};

// Single-instance windows, reached by name: created and loaded on first reference, created
// afresh after they were closed, with the fields they keep outside their controls.
class Forms {
public:
    using Factory = std::function<Form*()>;
    ~Forms();

    void registerForm(const QString& name, Factory factory);
    bool isRegistered(const QString& name) const { return m_factories.contains(name); }
    // The window, created and loaded first when it is not open; nullptr for a name that
    // nothing registered (a window not built yet).
    Form* get(const QString& name);
    template <class T> T* get(const QString& name) { return qobject_cast<T*>(get(name)); }
    // The window if it is open, without creating it.
    Form* loaded(const QString& name) const;
    bool isLoaded(const QString& name) const { return loaded(name) != nullptr; }
    // Closes every open window, running no close handler.
    void endAll();

    // Values a window keeps in its own fields: they outlive the window's controls.
    template <class T> T& fields(const QString& name) {
        auto& slot = m_fields[name];
        if (!slot) slot = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
        return *static_cast<T*>(slot.get());
    }

private:
    QHash<QString, Factory> m_factories;
    QHash<QString, QPointer<Form>> m_open;
    QHash<QString, std::shared_ptr<void>> m_fields;
};

// The program: its variables, its services and its windows. Exactly one exists at a time.
class Application {
public:
    explicit Application(Services services);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    AppState state;
    Services services;
    Forms forms;

    Clock& clock() const { return *services.clock; }
    DialogService& dialogs() const { return *services.dialogs; }
    UserStore& store() const { return *services.store; }
    SerialPortFactory& ports() const { return *services.ports; }

    // Ends the program at once: every window closes without its close handlers.
    void endNow();
    bool ended() const { return m_ended; }
    // Called by endNow (the real program quits its event loop here).
    std::function<void()> onEnd;

    static Application& instance();
    static bool exists();

private:
    bool m_ended = false;
};

// The running program.
inline Application& app() { return Application::instance(); }

} // namespace hvx
