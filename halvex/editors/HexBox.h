#pragma once
#include <QIcon>
#include <QLineEdit>
#include <functional>

namespace hvx {

// A box for hexadecimal text whose owner sees each typed character before the box takes it.
// Typed text reaches the box only as key presses (no input-method composition), so the
// owner's filter sees all of it; pasted text does not pass the filter.
class HexLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit HexLineEdit(QWidget* parent = nullptr);
    // The owner's key handler: gets the text of every key that types something (control
    // characters such as Backspace included) and may change it; false drops the key.
    // Shortcuts (Ctrl or Ctrl+Shift held) type nothing and go to the box unseen.
    std::function<bool(QString& text)> keyPress;
    // Runs when the user leaves the box for another control of its window. Another window or a
    // pop-up opening over the box does not leave it (the focus comes back with the window), and
    // neither does a box whose page is being hidden.
    std::function<void()> lostFocus;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// The key filter of the hexadecimal boxes: the text is upper-cased; printable text that is not
// wholly made of `hexDigits` is refused with the "Format Error" message, and the focus goes
// back into `box`. Control characters pass. True when the key may reach the box.
bool HexKeyFilter(QWidget* page, QLineEdit* box, QString& text, const QString& hexDigits);

// Opens the keypad modally and puts what it hands over into `box`, cut to the box's maximum
// length; the keypad closed without an entry leaves the box as it was.
void PadIntoBox(QLineEdit* box);

// The value of the two characters of `text` from `from`, read as a hexadecimal number by the
// numeric literal rule: text that is no hexadecimal number gives its leading digits' value, or 0.
int hexPair(const QString& text, int from = 0);

// The small picture of the buttons that open the keypad.
QIcon keypadIcon();

} // namespace hvx
