#pragma once
#include <QMetaType>
#include <QString>

class QAbstractScrollArea;

namespace hvx::test {

// What the clipboard holds when the user pastes.
enum class Clip {
    // Data with no format at all: what an X clipboard whose owner has gone hands over.
    NoFormat,
    // Whatever the platform gives once the clipboard is cleared: nothing, or data with no format.
    Cleared,
    // The text `PastedText`.
    Text,
};

// How the user pastes.
enum class PasteWay { CtrlV, ShiftInsert, ContextMenu, MiddleClick };

inline const QString PastedText = QStringLiteral("pasted");

// Adds the columns "clip" and "way" with a row for each pair; a middle click only where the
// platform has a selection for it to paste.
void addPasteRows();

// Gives the clipboard (and the selection) `clip`, then pastes into `box` as the user does. The
// context menu is opened while the clipboard still holds text, and `clip` arrives before its
// Paste is chosen, as when the program that copied ends while the menu is open.
void pasteInto(QAbstractScrollArea* box, Clip clip, PasteWay way);

// True when `after` is `before` with the pasted text put in once, anywhere.
bool gainedThePaste(const QString& before, const QString& after);

} // namespace hvx::test

Q_DECLARE_METATYPE(hvx::test::Clip)
Q_DECLARE_METATYPE(hvx::test::PasteWay)
