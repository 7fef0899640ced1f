/*
 * A paste is taken only from a non-null source with at least one format.
 */
#include "TextBoxes.h"

#include <QMimeData>

namespace hvx {

bool HasPasteContent(const QMimeData* source) {
    return source && !source->formats().isEmpty();
}

} // namespace hvx
