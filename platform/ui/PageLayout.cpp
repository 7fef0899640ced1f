#include "PageLayout.h"

#include "Twips.h"

#include <algorithm>

namespace hvx {

void place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(tw(left), tw(top), tw(width), tw(height));
}

QList<QWidget*> layoutOrder(const QWidget* container) {
    QList<QWidget*> items;
    for (QObject* child : container->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow()) items << w;
    std::stable_sort(items.begin(), items.end(), [](const QWidget* a, const QWidget* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    // Controls a few pixels higher or lower than their neighbours still share their row; a tall
    // frame shares the row of the controls beside its top.
    const auto sameRow = [](const QWidget* first, const QWidget* w) {
        return 2 * (w->y() - first->y()) < qMin(first->height(), w->height());
    };
    for (auto row = items.begin(); row != items.end();) {
        auto end = std::find_if_not(row + 1, items.end(), [&](const QWidget* w) { return sameRow(*row, w); });
        std::stable_sort(row, end, [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
        row = end;
    }

    QList<QWidget*> order;
    for (QWidget* w : std::as_const(items)) {
        if (w->focusPolicy() & Qt::TabFocus) order << w;
        else order << layoutOrder(w);
    }
    return order;
}

} // namespace hvx
