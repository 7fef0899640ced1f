#include "Docking.h"

#include "Application.h"
#include "MDIfrmMain.h"

namespace hvx {

namespace {

// Gives the focus to the control of `page` that last had it, else to its first control in tab
// order, else to the page itself.
void focusInto(Form* page) {
    QWidget* last = page->focusWidget();
    if (last && last != page && page->isAncestorOf(last) && last->isVisible() && last->isEnabled()) {
        last->setFocus(Qt::OtherFocusReason);
        return;
    }
    QWidget* w = page->nextInFocusChain();
    for (int guard = 0; w && w != page && guard < 10000; w = w->nextInFocusChain(), ++guard) {
        if (page->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    page->setFocus(Qt::OtherFocusReason);
}

} // namespace

QWidget* pageArea() {
    auto* main = qobject_cast<MDIfrmMain*>(app().forms.get(QStringLiteral("MDIfrmMain")));
    return main ? main->clientArea() : nullptr;
}

MDIfrmMain* mainWindow() { return qobject_cast<MDIfrmMain*>(app().forms.loaded(QStringLiteral("MDIfrmMain"))); }

void PlaceBesideMenu(Form* page) {
    MDIfrmMain* main = mainWindow();
    if (!main || !page) return;
    Form* panel = app().forms.get(QStringLiteral("frmMenu"));
    if (!panel || panel == page) return;
    const int top = panel->y();
    const int left = panel->x() + panel->width();
    const int rest = main->innerWidth() - panel->width();
    const int width = rest > 0 ? rest : page->width();
    page->setGeometry(left, top, width, main->innerHeight());
}

Form* ShowPage(const QString& name) {
    Form* page = app().forms.get(name);
    if (!page) return nullptr;
    page->show();
    page->raise();
    return page;
}

void ActivatePage(Form* page) {
    if (!page) return;
    page->raise();
    MDIfrmMain* main = mainWindow();
    if (!main || !main->clientArea()->isAncestorOf(page)) {
        // A page standing alone (no main window): every activation counts.
        page->Form_Activate();
        return;
    }
    main->setActiveChild(page);
    focusInto(page);
}

} // namespace hvx
