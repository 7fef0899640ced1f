#include "Docking.h"

#include "Application.h"

namespace hvx {

// Placeholder until the main window lands: pages stand alone.
QWidget* pageArea() { return nullptr; }

void PlaceBesideMenu(Form*) {}

Form* ShowPage(const QString& name) {
    Form* f = app().forms.get(name);
    if (f) f->show();
    return f;
}

void ActivatePage(Form* page) {
    if (!page) return;
    page->raise();
    page->Form_Activate();
}

} // namespace hvx
