#pragma once
#include <QList>
#include <QString>
#include <QWidget>

namespace hvx {

// Places a control at a position and size given in twips.
void place(QWidget* w, int left, int top, int width, int height);

// A control of a page, named as the code names it, at a place given in twips.
template <class W> W* placed(W* w, const QString& name, int left, int top, int width, int height) {
    w->setObjectName(name);
    place(w, left, top, width, height);
    return w;
}

// The controls inside `container` that can take the focus by Tab, as they are laid out: in
// rows from the top down, each row from left to right. A child that takes no focus itself but
// holds controls (a frame) stands in its row as one; its controls follow each other there,
// ordered the same way among themselves.
QList<QWidget*> layoutOrder(const QWidget* container);

} // namespace hvx
