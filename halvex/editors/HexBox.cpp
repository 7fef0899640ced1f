/*
 * Helpers for the hexadecimal boxes: a line edit that passes typed text through its owner's
 * handler and reports leaving, and the filter such handlers use. Also a keypad hand-over through
 * the shared PadValue, a two-character hex reader and the keypad icon.
 */
#include "HexBox.h"

#include "Application.h"
#include "DialogService.h"
#include "Numbers.h"
#include "sfrmPad.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <algorithm>

namespace hvx {

namespace {

// C0 controls, DEL and the C1 range.
bool isControl(QChar c) { return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F); }

// Keys held with Ctrl (or Ctrl+Shift) are shortcuts: the box types nothing for them, whatever
// text the platform gives (the letter itself on some), so the filter must not refuse them.
// Formatting characters are typed even so, as the box does.
bool isShortcut(const QKeyEvent* event) {
    const Qt::KeyboardModifiers m = event->modifiers();
    if (m != Qt::ControlModifier && m != (Qt::ControlModifier | Qt::ShiftModifier)) return false;
    // A Ctrl key with no text, or whose text is not a formatting character, counts as a shortcut.
    return event->text().isEmpty() || event->text().at(0).category() != QChar::Other_Format;
}

} // namespace

HexLineEdit::HexLineEdit(QWidget* parent) : QLineEdit(parent) { setAttribute(Qt::WA_InputMethodEnabled, false); }

void HexLineEdit::keyPressEvent(QKeyEvent* event) {
    QString text = event->text();
    if (text.isEmpty() || !keyPress || isShortcut(event)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // A refused key is accepted so that it does not go on to the parent.
    if (!keyPress(text)) {
        event->accept();
        return;
    }
    if (text == event->text()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // When the handler changed the text, say "a" to "A", a copy of the event carrying the new text
    // is typed instead.
    QKeyEvent changed(event->type(), event->key(), event->modifiers(), text, event->isAutoRepeat(),
                      static_cast<quint16>(event->count()));
    QLineEdit::keyPressEvent(&changed);
    event->setAccepted(changed.isAccepted());
}

void HexLineEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    const Qt::FocusReason reason = event->reason();
    if (lostFocus && isVisible() && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        lostFocus();
}

bool HexKeyFilter(QWidget* page, QLineEdit* box, QString& text, const QString& hexDigits) {
    // Empty text counts as all control characters, so it passes too.
    if (std::all_of(text.cbegin(), text.cend(), isControl)) return true;
    text = text.toUpper();
    const bool allHex = std::all_of(text.cbegin(), text.cend(), [&](QChar c) { return hexDigits.contains(c); });
    if (allHex) return true;
    app().dialogs().message(page,
                            QStringLiteral("Use the following characters only:   \r\n\r\n0123456789ABCDEF "),
                            MsgButtons::OK, MsgIcon::Information, QStringLiteral("Format Error"));
    box->setFocus();
    return false;
}

void PadIntoBox(QLineEdit* box) {
    // Cleared first, so an empty value after the keypad closes means no entry.
    app().state.PadValue.clear();
    auto* pad = app().forms.get<sfrmPad>(QStringLiteral("sfrmPad"));
    if (!pad) return;
    // The modal loop may delete the box meanwhile; the guarded pointer shows whether it still
    // exists.
    const QPointer<QLineEdit> target(box);
    pad->exec();
    const QString value = app().state.PadValue;
    if (!value.isEmpty() && target) target->setText(value.left(target->maxLength()));
}

int hexPair(const QString& text, int from) {
    // "&H" makes readNumber read hexadecimal: "1A2B" from 2 reads "&H2B", which is 43.
    return static_cast<int>(readNumber(QStringLiteral("&H") + text.mid(from, 2)));
}

QIcon keypadIcon() {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(QColor(235, 235, 235));
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) p.drawRect(1 + col * 5, 1 + row * 5, 3, 3);
    return QIcon(pm);
}

} // namespace hvx
