/*
 * Builds the bench window: a port box, a masked password field, the two display checkboxes, a
 * plain-text report area, and the buttons that call the control's members. Each button handler
 * runs its control call through guarded, so ControlError, SerialError or any other std::exception
 * is shown in a message instead of leaving the handler. The "Opened" box only mirrors the
 * control's state, and clicking it puts that state back. Form_Load runs at the end of construction
 * and fills the port and the two options from the control.
 */
#include "frmMain.h"

#include "DialogService.h"
#include "HVXController.h"
#include "Numbers.h"
#include "SerialPort.h"
#include "TextBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace hvx {

frmMain::frmMain(HVXController& control, DialogService& dialogs, QWidget* parent)
    : QWidget(parent), m_control(control), m_dialogs(dialogs) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("HVXController.ocx Demo"));

    Label1 = new QLabel(QStringLiteral("Comm Port:"), this);
    Combo1 = new QComboBox(this);
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert); // a typed port is used, never added to the list
    // Ports 1 to 16 are offered; any other number may be typed.
    for (int i = 1; i <= 16; ++i) Combo1->addItem(QString::number(i));
    Label2 = new QLabel(QStringLiteral("Password:"), this);
    // The password starts as eight blanks and accepts at most eight characters.
    Text1 = new QLineEdit(QString(8, ' '), this);
    Text1->setMaxLength(8);
    Text1->setEchoMode(QLineEdit::Password);
    Check2 = new QCheckBox(QStringLiteral("Show RTC"), this);
    Check3 = new QCheckBox(QStringLiteral("Show MachineID"), this);

    // This frame is a horizontal rule separating the settings row from the report.
    HVXController1 = new QFrame(this);
    HVXController1->setFrameShape(QFrame::HLine);
    HVXController1->setFixedHeight(4);
    RichTextBox1 = new TextBox(this);
    RichTextBox1->setAcceptRichText(false);
    RichTextBox1->setLineWrapMode(QTextEdit::NoWrap);

    Command1 = new QPushButton(QStringLiteral("OpenHVX"), this);
    Check1 = new QCheckBox(QStringLiteral("Opened"), this);
    Command4 = new QPushButton(QStringLiteral("CloseHVX"), this);
    Command5 = new QPushButton(QStringLiteral("Sync Up With Host Time"), this);
    Command2 = new QPushButton(QStringLiteral("Download Data "), this);
    Command3 = new QPushButton(QStringLiteral("Erase Data "), this);

    auto* top = new QHBoxLayout;
    // The casts give the initializer list one element type, QWidget*.
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Combo1), static_cast<QWidget*>(Label2),
                       static_cast<QWidget*>(Text1), static_cast<QWidget*>(Check2), static_cast<QWidget*>(Check3)})
        top->addWidget(w);
    top->addStretch();
    auto* bottom = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(Command1), static_cast<QWidget*>(Check1),
                       static_cast<QWidget*>(Command4), static_cast<QWidget*>(Command5),
                       static_cast<QWidget*>(Command2), static_cast<QWidget*>(Command3)})
        bottom->addWidget(w);
    auto* rows = new QVBoxLayout(this);
    rows->addLayout(top);
    rows->addWidget(HVXController1);
    // Stretch factor 1 gives the report area all the extra height.
    rows->addWidget(RichTextBox1, 1);
    rows->addLayout(bottom);
    resize(720, 480);

    // A change made by code runs the same handler as a click.
    connect(Command1, &QPushButton::clicked, this, &frmMain::Command1_Click);
    connect(Command4, &QPushButton::clicked, this, &frmMain::Command4_Click);
    connect(Command2, &QPushButton::clicked, this, &frmMain::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmMain::Command3_Click);
    connect(Command5, &QPushButton::clicked, this, &frmMain::Command5_Click);
    connect(Check1, &QCheckBox::toggled, this, &frmMain::Check1_Click);
    connect(Check2, &QCheckBox::toggled, this, &frmMain::Check2_Click);
    connect(Check3, &QCheckBox::toggled, this, &frmMain::Check3_Click);

    Form_Load();
}

void frmMain::say(const QString& text) {
    m_dialogs.message(this, text, MsgButtons::OK, MsgIcon::None, QString());
}

// ControlError derives from std::runtime_error, so it must be caught before std::exception to show
// its own message.
template <class F> void frmMain::guarded(F&& f) {
    try {
        f();
    } catch (const ControlError& e) {
        say(e.message());
    } catch (const SerialError& e) {
        say(e.message());
    } catch (const std::exception& e) {
        say(QString::fromLocal8Bit(e.what()));
    }
}

void frmMain::Form_Load() {
    Combo1->setCurrentText(QStringLiteral("1"));
    Check2->setChecked(m_control.ShowRTC());
    Check3->setChecked(m_control.ShowMachineID());
}

void frmMain::Command1_Click() {
    // Example: "3" gives 3; "abc" or "40000" gives nothing and only the message is shown.
    const auto number = convertWholeNumber(Combo1->currentText());
    if (!number) {
        say(QStringLiteral("The COM port \"%1\" is not a whole number from -32768 to 32767.")
                .arg(Combo1->currentText()));
        return;
    }
    std::int16_t port = static_cast<std::int16_t>(*number);
    // An emptied field is sent as eight blanks, the same as the field's starting text.
    const QString password = Text1->text().isEmpty() ? QString(8, ' ') : Text1->text();
    guarded([&] {
        // On refusal the box is unticked even if the control was open before, since OpenDevice
        // clears its state first.
        if (!m_control.OpenDevice(password, port)) {
            Check1->setChecked(false);
            say(QStringLiteral("Failed."));
            return;
        }
        // The report area is cleared after a successful login so an older report is not taken for
        // this scanner's.
        Check1->setChecked(m_control.Opened());
        RichTextBox1->clear();
    });
}

void frmMain::Command4_Click() {
    guarded([&] {
        m_control.CloseDevice();
        Check1->setChecked(m_control.Opened());
    });
}

void frmMain::Command2_Click() {
    // Cleared first, so a failed download leaves the area empty rather than showing the previous
    // report.
    RichTextBox1->clear();
    guarded([&] { RichTextBox1->setPlainText(m_control.DownloadData()); });
}

void frmMain::Command3_Click() {
    guarded([&] {
        m_control.EraseData();
        // Reached only when EraseData returned without throwing.
        say(QStringLiteral("Data erased! "));
    });
}

void frmMain::Command5_Click() {
    guarded([&] { say(m_control.SyncHostTime() ? QStringLiteral("OK ") : QStringLiteral("Failed ")); });
}

// A click flips the box and this sets it back. That emits toggled once more, but the value already
// matches, so Qt emits nothing further.
void frmMain::Check1_Click() { Check1->setChecked(m_control.Opened()); }

// The option takes effect on the next download.
void frmMain::Check2_Click() { m_control.setShowRTC(Check2->isChecked()); }

void frmMain::Check3_Click() { m_control.setShowMachineID(Check3->isChecked()); }

} // namespace hvx
