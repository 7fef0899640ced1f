/*
 * Runs the login dialog: the user picks or types a COM port in Combo1 and types the scanner's
 * password into txtUserName, whose key filter admits letters and digits up to eight of them.
 * cmdOK_Click sends a login frame up to three times, blocking for half a second after each, and
 * sorts the last reply into acknowledged, refused or failed. Only an exact AckFrame stores the
 * padded password and sets LoginOK. closeEvent is reached by OK, Cancel and Esc alike, and copies
 * LoginOK into LoggedIn, which Form_Load cleared. The dialog's counters live in the application's
 * form fields, looked up under the dialog's name.
 */
#include "frmPword.h"

#include "Application.h"
#include "Clock.h"
#include "DialogService.h"
#include "Frames.h"
#include "Numbers.h"
#include "SerialPort.h"
#include "Waits.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace hvx {

namespace {

const QString LoginError = QStringLiteral("Login Error");

// The port text is not wholly a number.
struct NotAPortNumber : std::exception {};

// ASCII only: accented letters and other scripts count as neither, so the key filter beeps at
// them.
bool isLetterOrDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// The number that the port is set to: the text read as a number, rounded halves to even.
// Beyond what a port number can hold, the port rejects it.
int readPortNumber(const QString& text) {
    const auto port = roundedWithin(readNumber(text), -32767, 32767);
    if (!port) throw SerialError(SerialError::Kind::InvalidPort, QStringLiteral("Invalid port number"));
    return *port;
}

} // namespace

frmPword::frmPword()
    : Form(QStringLiteral("frmPword")), Label2(new QLabel(QStringLiteral("Ver. 1.27"), this)),
      lbEYP{new QLabel(QStringLiteral("Enter Your Password:"), this)}, txtUserName(new QLineEdit(this)),
      Label1(new QLabel(QStringLiteral("Comm Port :"), this)), Combo1(new QComboBox(this)),
      cmdOK(new QPushButton(QStringLiteral("OK"), this)), cmdCancel(new QPushButton(QStringLiteral("Cancel"), this)),
      MSComm1(app().ports().create()) {
    setWindowTitle(QStringLiteral("HVX Utility: Login"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    Label2->setObjectName(QStringLiteral("Label2"));
    lbEYP[0]->setObjectName(QStringLiteral("lbEYP(0)"));
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Combo1->setObjectName(QStringLiteral("Combo1"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    txtUserName->setEchoMode(QLineEdit::Password);
    txtUserName->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    txtUserName->installEventFilter(this);

    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    // Only 1 to 12 are listed; NoInsert keeps a typed number out of the list, while cmdOK_Click
    // still reads whatever text was typed.
    for (int i = 1; i <= 12; ++i) Combo1->addItem(QString::number(i));
    Combo1->setToolTip(QStringLiteral("Type or select a COM port # from the list."));

    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmPword::cmdOK_Click);
    // An editable combo box keeps Enter to itself; the dialog opens with the focus there, and
    // Enter must still press the default button.
    connect(Combo1->lineEdit(), &QLineEdit::returnPressed, cmdOK, &QPushButton::click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPword::cmdCancel_Click);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label2, 0, 1, Qt::AlignRight);
    grid->addWidget(lbEYP[0], 1, 0);
    grid->addWidget(txtUserName, 1, 1);
    grid->addWidget(Label1, 2, 0);
    grid->addWidget(Combo1, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 3, 0, 1, 2);

    setTabOrder(Combo1, txtUserName);
    setTabOrder(txtUserName, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    Combo1->setFocus();
}

frmPword::~frmPword() = default;

// The application keeps Fields under the dialog's name, so they survive the dialog's widgets; each
// call looks them up again.
frmPword::Fields& frmPword::fields() { return app().forms.fields<Fields>(QStringLiteral("frmPword")); }

// Resets the fail count and the login result for this showing and shows the last accepted port;
// LoggedIn stays false until closeEvent copies LoginOK.
void frmPword::Form_Load() {
    Fields& f = fields();
    f.FailCount = 0;
    f.LoginOK = false;
    Combo1->setEditText(QString::number(app().state.CommPortNumber));
    app().state.LoggedIn = false;
    app().state.Rs232Mode = true;
}

bool frmPword::eventFilter(QObject* watched, QEvent* e) {
    if (watched == txtUserName) {
        if (e->type() == QEvent::KeyPress) return txtUserName_KeyPress(static_cast<QKeyEvent*>(e));
        // A left click in a box that already holds eight or more characters grants one extra
        // letter or digit, used up by the next such key.
        if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton &&
            txtUserName->text().size() >= 8)
            fields().AllowOneMore = true;
    }
    return Form::eventFilter(watched, e);
}

bool frmPword::txtUserName_KeyPress(QKeyEvent* e) {
    switch (e->key()) {
    // Enter and Esc belong to the default and cancel buttons, Tab to the dialog.
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return false;
    default: break;
    }
    const QString typed = e->text();
    // Keys that type nothing (arrows, Home, Shift...) are not filtered.
    if (typed.isEmpty()) return false;
    // Letters and digits pass while the box holds fewer than eight characters, and past that only
    // when a click granted one more. Example: with eight characters, a click followed by 'x' gives
    // nine, and a following 'y' is beeped away. Space, punctuation and anything else that types a
    // character is always dropped with a beep.
    if (typed.size() == 1 && isLetterOrDigit(typed[0])) {
        if (txtUserName->text().size() < 8) return false;
        Fields& f = fields();
        if (f.AllowOneMore) {
            f.AllowOneMore = false;
            return false;
        }
    }
    app().dialogs().beep();
    return true;
}

void frmPword::emptyPasswordBox() {
    txtUserName->clear();
    txtUserName->setFocus();
}

// number runs from 1 to 3 and picks texts[number - 1]: 1 for a failed exchange, 2 for a refused
// password, 3 once refusals pass three.
void frmPword::loginMessage(int number) {
    static const QString texts[] = {
        QStringLiteral("Communications failed to establish. Check physical connections \r\nand make sure your HVX "
                       "scanner is powered up."),
        QStringLiteral("HVX Scanner faild to authenticate your password and is exiting ...."),
        QStringLiteral("HVX faild to authenticate your password \r\nand is exiting ...."),
    };
    app().dialogs().message(this, texts[number - 1], MsgButtons::OK, MsgIcon::Exclamation, LoginError);
}

void frmPword::cmdOK_Click() {
    AppState& s = app().state;
    Fields& f = fields();
    Clock& clock = app().clock();
    // A port left open by an earlier press is closed before its number can change.
    if (MSComm1->isOpen()) MSComm1->close();
    const QString portText = Combo1->currentText();
    // An empty port box does nothing and shows no message.
    if (portText.isEmpty()) return;

    QByteArray reply;
    QByteArray padded;
    try {
        // The port takes the rounded number, but CommPortNumber is stored only when the text is
        // also a whole number. Otherwise NotAPortNumber leads to message 1 like any port failure,
        // and the stored number stays unchanged.
        MSComm1->setPortNumber(readPortNumber(portText));
        const auto whole = convertWholeNumber(portText);
        if (!whole) throw NotAPortNumber();
        s.CommPortNumber = static_cast<std::int16_t>(*whole);

        // The typed bytes go into the frame; padded, the text widened to eight characters with
        // blanks, is what LoginPassword keeps on success.
        const QByteArray typed = txtUserName->text().toLatin1();
        padded = typed;
        PadPassword(padded);
        const QByteArray frame = LoginFrame(typed);

        MSComm1->open();
        // Each try clears stale input, writes the frame, then blocks for more than half a second
        // before reading. Only an exact AckFrame ends the loop early, so reply holds the last
        // read.
        for (int attempt = 0; attempt < 3; ++attempt) {
            MSComm1->clearInput();
            MSComm1->write(frame);
            // A blocking wait: the window does not respond meanwhile.
            WaitUntil(clock, Waiting::Blocking, WaitLimit::moreThan(0.5, clock.secondsSinceMidnight()));
            reply = MSComm1->readAll();
            if (!reply.isEmpty() && reply == s.AckFrame) break;
        }
        MSComm1->close();
    } catch (const std::exception&) {
        try {
            MSComm1->close();
        } catch (const std::exception&) {
        }
        loginMessage(1);
        return;
    }

    // Fewer than two bytes counts as no answer.
    if (reply.size() < 2) {
        loginMessage(1);
        emptyPasswordBox();
    } else if (reply == s.AckFrame) {
        s.LoginPassword = padded;
        f.LoginOK = true;
        close();
    } else if (reply == s.NakFrame) {
        // FailCount persists across presses until the next Form_Load. The first three refusals
        // empty the box; from the fourth on, message 3 is shown and the typed text stays.
        ++f.FailCount;
        if (f.FailCount > 3) {
            loginMessage(3);
        } else {
            emptyPasswordBox();
            loginMessage(2);
        }
    } else {
        // Any other reply, including an AckFrame or NakFrame with extra bytes, is treated as a
        // failed exchange.
        loginMessage(1);
        emptyPasswordBox();
    }
}

void frmPword::cmdCancel_Click() {
    fields().LoginOK = false;
    close();
}

// OK, Cancel, Esc and the close button all end here, so LoggedIn always equals LoginOK after the
// dialog closes.
void frmPword::closeEvent(QCloseEvent* e) {
    app().state.LoggedIn = fields().LoginOK;
    e->accept();
}

} // namespace hvx
