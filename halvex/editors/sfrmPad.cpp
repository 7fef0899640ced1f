/*
 * A modal hexadecimal keypad whose entry lives in the window title. CB_Click edits the title for
 * each key. Enter copies the title to PadValue and unloads the pad, while any close without Enter
 * clears PadValue through Form_Unload. Form_Activate runs once per opening and starts from an
 * empty title.
 */
#include "sfrmPad.h"

#include "Application.h"
#include "Twips.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>

namespace hvx {

namespace {

constexpr int KeyBackspace = 16;
constexpr int KeyClear = 17;
constexpr int KeyEnter = 18;
const char* const Digits = "0123456789ABCDEF";

} // namespace

sfrmPad::sfrmPad(QWidget* parent) : Form(QStringLiteral("sfrmPad"), parent) {
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(tw(1920), tw(2355));

    const int columns[] = {90, 540, 990, 1440};
    for (int i = 0; i < 16; ++i) {
        CB[i] = new QPushButton(QString(QChar::fromLatin1(Digits[i])), this);
        // Keys sit four to a row, in columns at 90, 540, 990 and 1440 twips and rows 450 twips
        // apart, so key 6 lands at column 990, 540 twips down.
        CB[i]->setGeometry(tw(columns[i % 4]), tw(90 + 450 * (i / 4)), tw(405), tw(405));
    }
    CB[KeyBackspace] = new QPushButton(this);
    CB[KeyBackspace]->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    CB[KeyBackspace]->setIconSize(QSize(16, 16));
    CB[KeyBackspace]->setGeometry(tw(90), tw(1890), tw(405), tw(405));
    CB[KeyClear] = new QPushButton(QStringLiteral("CLR"), this);
    CB[KeyClear]->setGeometry(tw(540), tw(1890), tw(525), tw(405));
    CB[KeyEnter] = new QPushButton(QStringLiteral("Enter"), this);
    CB[KeyEnter]->setGeometry(tw(1110), tw(1890), tw(735), tw(405));

    for (int i = 0; i < static_cast<int>(CB.size()); ++i) {
        CB[i]->setObjectName(QStringLiteral("CB%1").arg(i));
        // No button becomes default on focus, so Enter from the keyboard presses none of them.
        CB[i]->setAutoDefault(false);
        connect(CB[i], &QPushButton::clicked, this, [this, i] { CB_Click(i); });
    }
}

void sfrmPad::Form_Activate() {
    setWindowTitle(QString());
    PadEntered = false;
}

void sfrmPad::CB_Click(int Index) {
    if (Index >= 0 && Index < 16) {
        setWindowTitle(windowTitle() + QChar::fromLatin1(Digits[Index]));
    } else if (Index == KeyBackspace) {
        // Backspace on an empty title chops nothing.
        setWindowTitle(windowTitle().chopped(windowTitle().isEmpty() ? 0 : 1));
    } else if (Index == KeyClear) {
        setWindowTitle(QString());
    } else if (Index == KeyEnter) {
        app().state.PadValue = windowTitle();
        // PadEntered is set before unloading because Form_Unload clears PadValue whenever it is
        // false.
        PadEntered = true;
        unloadForm();
    }
}

void sfrmPad::Form_Unload() {
    if (!PadEntered) app().state.PadValue.clear();
}

void sfrmPad::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    // The pad is modal and lives for one opening: it becomes the active window once.
    if (!m_activated) {
        m_activated = true;
        Form_Activate();
    }
}

void sfrmPad::closeEvent(QCloseEvent* event) {
    // Form_Unload runs before the base close handling, so PadValue is settled on every close that
    // passes through here.
    Form_Unload();
    Form::closeEvent(event);
}

void sfrmPad::keyPressEvent(QKeyEvent* event) {
    // The pad has no keys of its own: Esc does not close it, Enter presses no button.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // These keys are accepted without being passed on, so Form's handler never sees them.
        event->accept();
        return;
    }
    Form::keyPressEvent(event);
}

} // namespace hvx
