#include "MDIfrmMain.h"

#include "Application.h"
#include "Docking.h"
#include "FileCommands.h"
#include "MenuIcons.h"
#include "Twips.h"
#include "frmMenu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTimer>

namespace hvx {

MDIfrmMain::MDIfrmMain() : Form(QStringLiteral("MDIfrmMain")), m_client(new QWidget(this)) {
    setWindowTitle(QStringLiteral("Halvex Setting Utility "));
    setWindowIcon(programIcon());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // The main window is never a dialog: closing it ends the program.
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_client->setObjectName(QStringLiteral("MDIClient"));
    m_client->setBackgroundRole(QPalette::Dark);
    m_client->setAutoFillBackground(true);
    m_client->setGeometry(rect());
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (m_pressMovesFocus) return;
        if (Form* child = childOf(now)) setActiveChild(child);
    });
}

MDIfrmMain::~MDIfrmMain() {
    // The children go after this part of the window: their focus changes must not reach it.
    disconnect(qApp, nullptr, this, nullptr);
    qApp->removeEventFilter(this);
}

void MDIfrmMain::MDIForm_Load() {
    ShowPage(QStringLiteral("frmMenu"));
    ShowPage(QStringLiteral("frmBase"));
    setOuterSize(tw(OuterWidthTwips), tw(OuterHeightTwips));
}

int MDIfrmMain::innerWidth() const { return m_client->width(); }
int MDIfrmMain::innerHeight() const { return m_client->height(); }

void MDIfrmMain::setOuterSize(int width, int height) {
    const QSize frame = frameGeometry().size() - size();
    const QSize inner(width - frame.width(), height - frame.height());
    if (size() != inner) resize(inner);
}

void MDIfrmMain::fixSize() {
    if (windowState() & Qt::WindowMaximized) setWindowState(windowState() & ~Qt::WindowMaximized);
    // A minimized window reports no size worth forcing.
    if (isMinimized()) return;
    const QSize outer = frameGeometry().size();
    if (outer.height() > tw(500) && outer.width() > tw(1500)) setOuterSize(tw(OuterWidthTwips), tw(OuterHeightTwips));
}

void MDIfrmMain::MDIForm_Resize() {
    m_client->setGeometry(rect());
    fixSize();
    if (auto* menu = qobject_cast<frmMenu*>(app().forms.loaded(QStringLiteral("frmMenu"))))
        menu->setPanelHeight(innerHeight());
}

void MDIfrmMain::MDIForm_QueryUnload(bool& cancel) { cancel = !LeavingSaveAccepted(this); }

void MDIfrmMain::setActiveChild(Form* child) {
    if (!child || child == m_active) return;
    m_active = child;
    child->Form_Activate();
}

Form* MDIfrmMain::childOf(QWidget* w) const {
    // Pop-ups and boxes parented to the inner area are windows of their own, not children.
    while (w && !w->isWindow()) {
        if (w->parentWidget() == m_client) return qobject_cast<Form*>(w);
        w = w->parentWidget();
    }
    return nullptr;
}

bool MDIfrmMain::event(QEvent* e) {
    const bool handled = Form::event(e);
    // The window manager may report the frame only once the window is placed.
    if (e->type() == QEvent::Show || e->type() == QEvent::Move) fixSize();
    return handled;
}

void MDIfrmMain::resizeEvent(QResizeEvent* e) {
    Form::resizeEvent(e);
    MDIForm_Resize();
}

void MDIfrmMain::changeEvent(QEvent* e) {
    Form::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange) MDIForm_Resize();
}

void MDIfrmMain::closeEvent(QCloseEvent* e) {
    if (app().ended()) {
        e->accept();
        return;
    }
    bool cancel = false;
    MDIForm_QueryUnload(cancel);
    if (cancel) {
        e->ignore();
        return;
    }
    e->accept();
    // The program ends with its main window, every other window with it; not from inside
    // this window's own close handling, which still runs on it.
    QTimer::singleShot(0, qApp, [] {
        if (Application::exists() && !app().ended()) app().endNow();
    });
}

void MDIfrmMain::keyPressEvent(QKeyEvent* e) {
    // Esc does not close the main window.
    if (e->key() == Qt::Key_Escape) {
        e->ignore();
        return;
    }
    Form::keyPressEvent(e);
}

bool MDIfrmMain::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::Show && watched->isWidgetType()) {
        const auto* shown = static_cast<QWidget*>(watched);
        if (shown->isWindow() && shown->isModal()) ++m_modalShows;
        return false;
    }
    if (e->type() != QEvent::MouseButtonPress) return false;
    const auto* press = static_cast<QMouseEvent*>(e);
    if (watched->isWindowType()) {
        if (m_windowPresses.size() >= 16) m_windowPresses.removeFirst();
        m_windowPresses.append({press->timestamp(), m_modalShows});
        return false;
    }
    if (!watched->isWidgetType()) return false;
    // The toolkit gives a clicked control the focus before the press reaches it.
    quint64 modalsBefore = m_modalShows;
    if (press->timestamp() != 0)
        for (const auto& [timestamp, modals] : std::as_const(m_windowPresses))
            if (timestamp == press->timestamp()) modalsBefore = modals;
    // A message that leaving a box showed took the release of this press with it: the click
    // is cancelled, so the control is not left drawn pressed, waiting for a release, and the
    // page that kept the focus stays the active one. The focus stays where that message's
    // handler put it: it is pending while the window waits to be active again, and no
    // widget holds the focus meanwhile.
    const auto cancelled = [&] { return m_modalShows != modalsBefore; };
    if (cancelled()) return true;
    // A click into the panel or a page makes it the active child, also where nothing takes
    // the focus (the empty background page).
    auto* clicked = static_cast<QWidget*>(watched);
    Form* child = childOf(clicked);
    // The active child holds the focus, also where the click gives it to no control.
    if (child && !(clicked->focusPolicy() & Qt::ClickFocus) && !child->isAncestorOf(QApplication::focusWidget())) {
        // Which child is active is settled below, once it is known whether the click stands.
        const QScopedValueRollback moving(m_pressMovesFocus, true);
        child->setFocus(Qt::MouseFocusReason);
    }
    // Leaving a box for the focus given just now can show a message too.
    if (cancelled()) return true;
    if (child) {
        child->raise();
        setActiveChild(child);
    }
    return false;
}

} // namespace hvx
