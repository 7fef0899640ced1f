#pragma once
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

} // namespace hvx
