/*
 * Holds the one running Application, set by its constructor and cleared by its destructor, and the
 * Forms registry that builds windows by name from registered factories. Forms keeps guarded
 * pointers to open windows, so a deleted or unloaded window counts as closed and the next get
 * builds it afresh. endNow marks the program ended, deletes every window without close handlers
 * and then calls onEnd.
 */
#include "Application.h"

#include <QCoreApplication>
#include <stdexcept>

namespace hvx {

namespace {
Application* g_current = nullptr;
}

Forms::~Forms() { endAll(); }

void Forms::registerForm(const QString& name, Factory factory) { m_factories.insert(name, std::move(factory)); }

Form* Forms::loaded(const QString& name) const {
    const auto it = m_open.constFind(name);
    if (it == m_open.constEnd() || it->isNull() || (*it)->isUnloaded()) return nullptr;
    return it->data();
}

Form* Forms::get(const QString& name) {
    if (Form* f = loaded(name)) return f;
    const auto it = m_factories.constFind(name);
    if (it == m_factories.constEnd()) return nullptr;
    Form* f = (*it)();
    // Recorded before the load handler runs, so a get from inside it finds this window instead of
    // building another.
    m_open.insert(name, f);
    f->Form_Load();
    // A load handler may unload its own window.
    return loaded(name);
}

void Forms::endAll() {
    const auto open = m_open;
    m_open.clear();
    for (const auto& p : open) {
        if (!p) continue;
        // Ending at once runs no close handler: the window goes without closeEvent.
        p->hide();
        delete p.data();
    }
}

Application::Application(Services s) : services(std::move(s)) {
    if (g_current) throw std::logic_error("a second Application");
    g_current = this;
}

Application::~Application() {
    forms.endAll();
    g_current = nullptr;
}

void Application::endNow() {
    m_ended = true;
    forms.endAll();
    if (onEnd) onEnd();
}

Application& Application::instance() {
    if (!g_current) throw std::logic_error("no Application");
    return *g_current;
}

bool Application::exists() { return g_current != nullptr; }

} // namespace hvx
