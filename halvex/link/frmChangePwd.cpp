#include "frmChangePwd.h"
#include "LinkTexts.h"

#include "Application.h"
#include "DialogService.h"
#include "Exchange.h"
#include "Frames.h"
#include "SerialPort.h"
#include "Waits.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QVBoxLayout>
#include <functional>

namespace hvx {

namespace {

const QString kInvalidPassword = QStringLiteral("Invalid password.  Try again. ");
const QString& kNoAnswer = ReaderNotAnsweringPasswordText;
const QString kChanged = QStringLiteral("Your password has been changed. ");
const QString kChangedTitle = QStringLiteral("Change  Password Confirmation");

constexpr int kMaxLength = 8;

bool isLetterOrDigit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

// A password box: shows "*" for every character, takes letters and digits up to eight (a
// refused key beeps), and reports when it receives the focus inside its window. Pasted or
// dropped text obeys the same rule, so nothing else can reach a frame.
class PasswordBox : public QLineEdit {
public:
    std::function<void()> gotFocus;

    explicit PasswordBox(QWidget* parent) : QLineEdit(parent) {
        setEchoMode(QLineEdit::Password);
        setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9A-Za-z]{0,%1}").arg(kMaxLength)), this));
        connect(this, &QLineEdit::inputRejected, this, [] { app().dialogs().beep(); });
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        // Enter and Esc belong to the dialog's OK and Cancel buttons.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_Backspace) {
            QLineEdit::keyPressEvent(event);
            return;
        }
        const QString typed = event->text();
        const auto mods = event->modifiers();
        const bool control = mods & (Qt::ControlModifier | Qt::MetaModifier);
        // Ctrl and a letter types a control character (the paste key among them): refused.
        const bool controlCharacter = control && key >= Qt::Key_A && key <= Qt::Key_Z;
        if (!controlCharacter && (control || typed.isEmpty() || (mods & Qt::AltModifier))) {
            // Moving and editing keys (arrows, Home, Delete) type nothing.
            QLineEdit::keyPressEvent(event);
            return;
        }
        if (!controlCharacter && typed.size() == 1 && isLetterOrDigit(typed.front()) &&
            text().size() < kMaxLength) {
            QLineEdit::keyPressEvent(event);
            return;
        }
        event->accept();
        app().dialogs().beep();
    }

    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        // Only a move inside the dialog counts, not the window coming back to the front
        // (after one of its own message boxes, say).
        if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason && gotFocus)
            gotFocus();
    }
};

QByteArray boxBytes(const QLineEdit* box) { return box->text().toLatin1(); }

} // namespace

frmChangePwd::frmChangePwd(QWidget* parent) : Form(QStringLiteral("frmChangePwd"), parent) {
    setWindowTitle(QStringLiteral("Change  Password"));
    setModal(true);

    lblLabels[0] = new QLabel(QStringLiteral("Current Password:"), this);
    lblLabels[1] = new QLabel(QStringLiteral("New Password:"), this);
    Label1 = new QLabel(QStringLiteral("Confirm New Password:"), this);
    auto* current = new PasswordBox(this);
    auto* fresh = new PasswordBox(this);
    auto* confirm = new PasswordBox(this);
    txtCurrentPwd = current;
    txtNewPwd = fresh;
    txtConfirmNewPwd = confirm;
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    lblLabels[0]->setObjectName(QStringLiteral("lblLabels0"));
    lblLabels[1]->setObjectName(QStringLiteral("lblLabels1"));
    Label1->setObjectName(QStringLiteral("Label1"));
    txtCurrentPwd->setObjectName(QStringLiteral("txtCurrentPwd"));
    txtNewPwd->setObjectName(QStringLiteral("txtNewPwd"));
    txtConfirmNewPwd->setObjectName(QStringLiteral("txtConfirmNewPwd"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* grid = new QGridLayout;
    grid->addWidget(lblLabels[0], 0, 0);
    grid->addWidget(txtCurrentPwd, 0, 1);
    grid->addWidget(lblLabels[1], 1, 0);
    grid->addWidget(txtNewPwd, 1, 1);
    grid->addWidget(Label1, 2, 0);
    grid->addWidget(txtConfirmNewPwd, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    txtConfirmNewPwd->setEnabled(false);
    cmdOK->setDefault(true);

    // Tab order: confirmation, current, OK, Cancel, new.
    setTabOrder(txtConfirmNewPwd, txtCurrentPwd);
    setTabOrder(txtCurrentPwd, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    setTabOrder(cmdCancel, txtNewPwd);
    txtCurrentPwd->setFocus();

    current->gotFocus = [this] { txtCurrentPwd_GotFocus(); };
    fresh->gotFocus = [this] { txtNewPwd_GotFocus(); };
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    ChgPwdComm = app().ports().create();
}

frmChangePwd::~frmChangePwd() = default;

void frmChangePwd::Form_Load() { app().state.BusyGuard = 0; }

void frmChangePwd::Form_Activate() { app().state.BusyGuard = 0; }

void frmChangePwd::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    if (!event->spontaneous()) Form_Activate();
}

void frmChangePwd::txtCurrentPwd_GotFocus() { txtNewPwd->setEnabled(true); }

void frmChangePwd::txtNewPwd_GotFocus() {
    QByteArray current = boxBytes(txtCurrentPwd);
    PadPassword(current);
    if (current == app().state.LoginPassword) {
        txtNewPwd->setEnabled(true);
        txtConfirmNewPwd->setEnabled(true);
        return;
    }
    // Both new-password boxes are shut until the current password is right; the focus goes
    // back to the current-password box, whose own rule opens this box again at once (so only
    // the confirmation box stays shut, and this box never has to give up the focus while
    // disabled).
    txtConfirmNewPwd->setEnabled(false);
    txtCurrentPwd->clear();
    txtCurrentPwd->setFocus(Qt::OtherFocusReason);
    txtCurrentPwd_GotFocus();
    DelayMs(app().clock(), 300);
    app().dialogs().message(this, kInvalidPassword, MsgButtons::OK, MsgIcon::Information, QString());
}

void frmChangePwd::emptyBoxes() {
    txtCurrentPwd->clear();
    txtNewPwd->clear();
    txtConfirmNewPwd->clear();
    txtCurrentPwd->setFocus(Qt::OtherFocusReason);
}

void frmChangePwd::refuse(int pauseMs) {
    AppState& s = app().state;
    DelayMs(app().clock(), pauseMs);
    app().dialogs().message(isVisible() ? this : nullptr, kInvalidPassword, MsgButtons::OK, MsgIcon::Information,
                            QString());
    emptyBoxes();
    s.BusyGuard = 0;
}

QByteArray frmChangePwd::exchange(const QByteArray& frame) {
    AppState& s = app().state;
    Exchange ex(*ChgPwdComm, app().clock());
    ex.open(s.CommPortNumber);
    ex.send(frame);
    QByteArray reply;
    for (int i = 0; i < 10; ++i) {
        ++s.BusyGuard;
        reply += ex.readAll();
        DelayMs(app().clock(), 100);
    }
    return reply;
}

void frmChangePwd::cmdOK_Click() {
    AppState& s = app().state;
    // A press while the exchange runs: the reads raise BusyGuard only from the first one on.
    if (m_exchanging || s.BusyGuard > 1) return;

    QByteArray current = boxBytes(txtCurrentPwd);
    PadPassword(current);
    if (current != s.LoginPassword) {
        s.BusyGuard += 1;
        refuse(400);
        return;
    }
    // As typed: letter case counts.
    if (txtNewPwd->text() != txtConfirmNewPwd->text()) {
        s.BusyGuard += 2;
        refuse(500);
        return;
    }
    QByteArray fresh = boxBytes(txtNewPwd);
    PadPassword(fresh);
    const QByteArray frame = ChangePasswordFrame(current, fresh);

    QByteArray reply;
    try {
        const QScopedValueRollback<bool> exchanging(m_exchanging, true);
        reply = exchange(frame);
    } catch (const SerialError&) {
        // The scanner's line failed (the port is closed by now): the dialog stays as it is,
        // silently.
        s.BusyGuard = 0;
        return;
    }

    if (reply.size() < 2) {
        unloadForm();
        app().dialogs().message(nullptr, kNoAnswer, MsgButtons::OK, MsgIcon::Information, QString());
        s.BusyGuard = 0;
    } else if (reply == s.AckFrame) {
        s.LoginPassword = fresh;
        unloadForm();
        app().dialogs().message(nullptr, kChanged, MsgButtons::OK, MsgIcon::Information, kChangedTitle);
        s.BusyGuard = 0;
    } else if (reply == s.NakFrame) {
        refuse(300);
    } else {
        s.BusyGuard = 0;
    }
}

void frmChangePwd::cmdCancel_Click() { unloadForm(); }

} // namespace hvx
