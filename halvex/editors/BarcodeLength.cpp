// The "Barcode Length" frames of the two-of-five tabs: the length in one of two modes, four
// hexadecimal digits in two cells or six in three, with a mode bit telling which.
#include "frmBarcode.h"

#include "Application.h"
#include "DialogService.h"
#include "HexBox.h"
#include "MultiRowTab.h"
#include "Numbers.h"
#include "Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace hvx {

// Builds frame f on tab page f + 1. Each of its two rows holds an option, a hex box, a keypad
// button and a "(Hex)" label. The options use the caller's Option6 indexes, while the boxes,
// buttons and labels use index 2f for the four-digit row and 2f + 1 for the six-digit row; for f =
// 1 these are Text1[2] and Text1[3].
void frmBarcode::buildLengthFrame(int f, int lengthOption, int userOption, int modeCell, int modeMask, int firstCell,
                                  const QString& factory4, const QString& factory6) {
    auto* frame = new QGroupBox(QStringLiteral("Barcode Length"), SSTab1->page(f + 1));
    frame->setObjectName(QStringLiteral("Frame11_%1").arg(f));
    frame->setGeometry(tw(360), tw(3690), tw(7320), tw(1410));
    Frame11[f] = frame;

    // Row 0 holds the four-digit box (Text1 of index 2f), row 1 the six-digit box (2f+1).
    const int options[2] = {lengthOption, userOption};
    const QString captions[2] = {QStringLiteral("Barcode Length Setting :"),
                                 QStringLiteral("Uset Define Length Setting :")};
    for (int row = 0; row < 2; ++row) {
        const int i = 2 * f + row;
        // The rows sit 480 twips apart, with tops at 330 and 810.
        const int top = 330 + 480 * row;
        auto* option = new QRadioButton(captions[row], frame);
        option->setObjectName(QStringLiteral("Option6_%1").arg(options[row]));
        option->setGeometry(tw(240), tw(top), tw(2835), tw(330));
        Option6[options[row]] = option;

        auto* box = new HexLineEdit(frame);
        box->setObjectName(QStringLiteral("Text1_%1").arg(i));
        box->setMaxLength(row == 0 ? 4 : 6);
        box->setGeometry(tw(3150), tw(top), tw(1110), tw(330));
        // Each lambda captures its own index i, so one handler serves every box and button.
        box->keyPress = [this, i](QString& text) { return Text1_KeyPress(i, text); };
        Text1[i] = box;

        auto* pad = new QPushButton(frame);
        pad->setObjectName(QStringLiteral("Command3_%1").arg(i));
        pad->setIcon(keypadIcon());
        pad->setGeometry(tw(4335), tw(top - 8), tw(375), tw(345));
        Command3[i] = pad;
        connect(pad, &QPushButton::clicked, this, [this, i] { Command3_Click(i); });

        auto* label = new QLabel(QStringLiteral("(Hex)"), frame);
        label->setObjectName(QStringLiteral("Label2_%1").arg(i));
        label->setGeometry(tw(4800), tw(top), tw(600), tw(330));
        Label2[i] = label;
    }
    for (int index : options)
        connect(Option6[index], &QRadioButton::toggled, this, [this, index](bool on) {
            if (on) Option6_Click(index);
        });

    // The frame keeps its own widgets and cells, so the later methods need only the frame number
    // f.
    LengthFrame& l = m_length[f];
    l.lengthOption = Option6[lengthOption];
    l.userOption = Option6[userOption];
    l.box4 = Text1[2 * f];
    l.box6 = Text1[2 * f + 1];
    l.pad4 = Command3[2 * f];
    l.pad6 = Command3[2 * f + 1];
    l.modeCell = modeCell;
    l.modeMask = modeMask;
    l.firstCell = firstCell;
    l.factory4 = factory4;
    l.factory6 = factory6;

    // The frame's state before its first showing; the tab's enabling rule disables the rest.
    l.lengthOption->setChecked(true);
}

void frmBarcode::Option6_Click(int Index) {
    // The frame is found as Index / 2, so frame f's options must be numbered 2f and 2f + 1; for
    // example, Index 5 gives frame 2.
    const LengthFrame& l = m_length.at(static_cast<std::size_t>(Index / 2));
    const bool four = Option6[Index] == l.lengthOption;
    (four ? l.box4 : l.box6)->setEnabled(true);
    (four ? l.box6 : l.box4)->setEnabled(false);
    (four ? l.pad4 : l.pad6)->setEnabled(true);
    (four ? l.pad6 : l.pad4)->setEnabled(false);
}

void frmBarcode::lengthEnable(int f, bool enabled) {
    const LengthFrame& l = m_length[f];
    // enabled gates both rows, and only the checked mode's box and pad can be switched on.
    const bool four = l.lengthOption->isChecked();
    l.box4->setEnabled(enabled && four);
    l.pad4->setEnabled(enabled && four);
    l.box6->setEnabled(enabled && !four);
    l.pad6->setEnabled(enabled && !four);
}

void frmBarcode::lengthShow(int f, const SettingsImage& cells) {
    const LengthFrame& l = m_length[f];
    (cells.bit(l.modeCell, l.modeMask) ? l.userOption : l.lengthOption)->setChecked(true);
    const QString first = hex2(cells[l.firstCell]) + hex2(cells[l.firstCell + 1]);
    l.box4->setText(first);
    l.box6->setText(first + hex2(cells[l.firstCell + 2]));
}

bool frmBarcode::lengthCheck(int f) {
    const LengthFrame& l = m_length[f];
    // Both boxes are checked whatever the mode; the first box of the wrong length is selected and
    // focused, and false is returned.
    if (l.box4->text().size() != 4) {
        app().dialogs().message(this, QStringLiteral("Barcode length must four characters. "), MsgButtons::OK,
                                MsgIcon::Exclamation, QString());
        l.box4->setSelection(0, static_cast<int>(l.box4->text().size()));
        l.box4->setFocus();
        return false;
    }
    if (l.box6->text().size() != 6) {
        app().dialogs().message(this, QStringLiteral("User define length must six characters. "), MsgButtons::OK,
                                MsgIcon::Exclamation, QString());
        l.box6->setFocus();
        l.box6->setSelection(0, static_cast<int>(l.box6->text().size()));
        return false;
    }
    return true;
}

void frmBarcode::lengthWrite(int f, SettingsImage& cells) {
    const LengthFrame& l = m_length[f];
    // Four-digit mode takes digit pairs 0 and 2, clears the third cell and clears the mode bits.
    // Six-digit mode stores "001234" as 0x00, 0x12 and 0x34 and sets every bit of modeMask.
    if (l.lengthOption->isChecked()) {
        const QString text = l.box4->text();
        cells.set(l.firstCell, hexPair(text, 0));
        cells.set(l.firstCell + 1, hexPair(text, 2));
        cells.set(l.firstCell + 2, 0);
        cells.setBits(l.modeCell, l.modeMask, 0);
    } else {
        const QString text = l.box6->text();
        for (int k = 0; k < 3; ++k) cells.set(l.firstCell + k, hexPair(text, 2 * k));
        cells.setBits(l.modeCell, l.modeMask, l.modeMask);
    }
}

void frmBarcode::lengthDefault(int f) {
    const LengthFrame& l = m_length[f];
    l.lengthOption->setChecked(true);
    // The factory texts passed to buildLengthFrame refill both boxes; only the four-digit box is
    // left enabled.
    l.box4->setText(l.factory4);
    l.box6->setText(l.factory6);
    l.box4->setEnabled(true);
    l.box6->setEnabled(false);
}

// Keypad button i fills box i; at() refuses an index outside Text1.
void frmBarcode::Command3_Click(int Index) { PadIntoBox(Text1.at(static_cast<std::size_t>(Index))); }

bool frmBarcode::Text1_KeyPress(int Index, QString& KeyText) {
    // Keys are filtered for box Index against HexDigits; the result tells the caller whether the
    // key is kept.
    return HexKeyFilter(this, Text1.at(static_cast<std::size_t>(Index)), KeyText, HexDigits);
}

} // namespace hvx
