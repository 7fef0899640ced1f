#include "Form.h"

#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace hvx {

Form::Form(const QString& name, QWidget* parent, bool isPage) : QDialog(parent), m_isPage(isPage) {
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
    if (isPage) {
        setWindowFlags(Qt::Widget);
        // Pages lie on top of each other: the one in front must hide the others.
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Window);
    }
}

void Form::unloadForm() {
    if (close()) m_unloaded = true;
}

void Form::done(int result) {
    QPointer<Form> self(this);
    const bool deletesOnClose = testAttribute(Qt::WA_DeleteOnClose);
    QDialog::done(result);
    // Qt clears the attribute when it schedules the deletion.
    if (self && deletesOnClose && !testAttribute(Qt::WA_DeleteOnClose)) m_unloaded = true;
}

bool Form::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::Close && event->isAccepted()) m_unloaded = true;
    return handled;
}

void Form::keyPressEvent(QKeyEvent* event) {
    // A page is no dialog: Esc and Enter must not close it.
    if (m_isPage && (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
                     event->key() == Qt::Key_Enter)) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Form::showEvent(QShowEvent* event) {
    // Only the window's default button answers Enter, not whichever button has the focus.
    for (auto* b : findChildren<QPushButton*>()) b->setAutoDefault(b->isDefault());
    QDialog::showEvent(event);
}

} // namespace hvx
