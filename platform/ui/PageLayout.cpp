#include "PageLayout.h"

#include "Twips.h"

namespace hvx {

void place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(tw(left), tw(top), tw(width), tw(height));
}

} // namespace hvx
