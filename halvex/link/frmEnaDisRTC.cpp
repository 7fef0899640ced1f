#include "frmEnaDisRTC.h"
#include "LinkTexts.h"

#include "Application.h"
#include "Clock.h"
#include "DialogService.h"
#include "Exchange.h"
#include "Frames.h"
#include "OptionDialog.h"
#include "SerialPort.h"
#include "Twips.h"
#include "UserStore.h"
#include "Waits.h"
#include "frmDownLoad.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QShowEvent>

namespace hvx {

namespace {

const QString kConfirmTitle = QStringLiteral(" Enable RTC Confirmation");
const QString kNotStamped = QStringLiteral("Record not to be timestamped. ");
const QString kStamped = QStringLiteral("Record to be timestamped  ");
const QString& kNoAnswer = ReaderNotAnsweringText;

void storeStampOption(bool on) {
    app().store().set(PersistedOptionsApp, PersistedOptionsSection, RtcOptionKey,
                      on ? QStringLiteral("True") : QStringLiteral("False"));
}

void message(QWidget* dialog, const QString& text, const QString& title) {
    // A closed dialog cannot hold the box.
    app().dialogs().message(dialog->isVisible() ? dialog : nullptr, text, MsgButtons::OK, MsgIcon::Information,
                            title);
}

// The scanner's clock as read back: today's date by the PC, and a time that is no nonsense.
bool clockReadBackHolds(const QByteArray& reply, const QDate& today) {
    const ClockFields f = DecodeClockBytes(reply.mid(1, 6));
    return f.year == today.year() && f.month == today.month() && f.day == today.day() && f.hour <= 24 &&
           f.minute <= 60 && f.second <= 60;
}

} // namespace

frmEnaDisRTC::frmEnaDisRTC(QWidget* parent) : Form(QStringLiteral("frmEnaDisRTC"), parent) {
    setWindowTitle(QStringLiteral("     HVX Utility: Enable/Disable RTC"));
    setModal(true);
    // Wide enough for the whole caption.
    setMinimumWidth(tw(4800));

    const OptionDialogControls c = buildOptionDialog(this, [this] {
        chkSyncUpHostTime = new QCheckBox(QStringLiteral("Sync Up with Host Time"), this);
        chkSyncUpHostTime->setObjectName(QStringLiteral("chkSyncUpHostTime"));
        return chkSyncUpHostTime;
    });
    optDisable = c.optDisable;
    optEnable = c.optEnable;
    cmdOK = c.cmdOK;
    cmdCancel = c.cmdCancel;

    chkSyncUpHostTime->setEnabled(false);

    connect(optEnable, &QRadioButton::toggled, this, [this](bool on) {
        if (on) chkSyncUpHostTime->setEnabled(true);
    });
    connect(optDisable, &QRadioButton::toggled, this, [this](bool on) {
        if (on) chkSyncUpHostTime->setEnabled(false);
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    MSComm1 = app().ports().create();
}

frmEnaDisRTC::~frmEnaDisRTC() = default;

void frmEnaDisRTC::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    if (!event->spontaneous()) Form_Activate();
}

void frmEnaDisRTC::Form_Activate() {
    AppState& s = app().state;
    s.BusyGuard = 0;
    if (s.RtcStampEnabled) {
        optEnable->setChecked(true);
        chkSyncUpHostTime->setChecked(s.SyncClockChecked != 0);
    } else {
        optDisable->setChecked(true);
        chkSyncUpHostTime->setChecked(false);
    }
}

void frmEnaDisRTC::cmdCancel_Click() { unloadForm(); }

void frmEnaDisRTC::cmdOK_Click() {
    AppState& s = app().state;
    if (m_syncing) return;
    if (s.BusyGuard > 1) {
        s.BusyGuard = 0;
        return;
    }
    const QByteArray clockBytes = ClockBytes(app().clock().now());

    if (!optEnable->isChecked()) {
        if (!optDisable->isChecked()) {
            s.BusyGuard = 0;
            return;
        }
        s.BusyGuard += 2;
        DelayMs(app().clock(), 400);
        unloadForm();
        message(this, kNotStamped, kConfirmTitle);
        s.RtcStampEnabled = false;
        storeStampOption(false);
        s.SyncClockChecked = 0;
        s.BusyGuard = 0;
        return;
    }

    PassEnd end;
    try {
        const QScopedValueRollback<bool> syncing(m_syncing, true);
        end = syncPass(clockBytes);
    } catch (const SerialError&) {
        // The line failed (the port is closed by now): nothing changes and the dialog stays
        // for another try.
        s.BusyGuard = 0;
        return;
    }

    switch (end) {
    case PassEnd::Confirmed:
        stampsOn();
        break;
    case PassEnd::EnableEnd:
        enableEnd();
        break;
    case PassEnd::NoAnswer:
        unloadForm();
        message(this, kNoAnswer, QString());
        s.BusyGuard = 0;
        break;
    case PassEnd::ReadBackTimeout:
        s.BusyGuard = 0;
        break;
    }
}

// The port is closed on every way out, an error included.
frmEnaDisRTC::PassEnd frmEnaDisRTC::syncPass(const QByteArray& clockBytes) {
    AppState& s = app().state;
    Clock& clock = app().clock();
    Exchange ex(*MSComm1, clock);
    QByteArray frame = SetClockFrame(s.LoginPassword, clockBytes);
    QByteArray reply;
    for (;;) {
        if (!chkSyncUpHostTime->isChecked()) {
            s.SyncClockChecked = 0;
            return PassEnd::EnableEnd;
        }
        ex.open(s.CommPortNumber);
        ex.send(frame);
        reply += ex.readRepeatedly(10, 50);
        if (reply.size() < 2) return PassEnd::NoAnswer;
        // Refused or garbled: the stamps go on without setting the clock.
        if (reply != s.AckFrame) return PassEnd::EnableEnd;

        // The scanner needs a moment to take the new time before it is read back.
        ex.pause(1.0, Exchange::Blocking);
        frame = ReadClockFrame(s.LoginPassword, clockBytes);
        ex.send(frame);
        if (!ex.waitForBytes(10, 3.0, Exchange::Blocking)) {
            message(this, kNoAnswer, QString());
            return PassEnd::ReadBackTimeout;
        }
        reply = ex.readAll();
        if (clockReadBackHolds(reply, clock.now().date())) return PassEnd::Confirmed;
        // Another date: one more pass, whose reads append to this reply and so end it.
        ex.close();
    }
}

void frmEnaDisRTC::enableEnd() {
    AppState& s = app().state;
    if (s.BusyGuard > 1) return;
    s.BusyGuard += 2;
    DelayMs(app().clock(), 400);
    stampsOn();
}

// Every completed enable: the option on, the dialog closed, and the Upload page's "Real Time
// Clock" indicator checked before the confirmation shows.
void frmEnaDisRTC::stampsOn() {
    app().state.RtcStampEnabled = true;
    storeStampOption(true);
    unloadForm();
    if (auto* page = qobject_cast<frmDownLoad*>(app().forms.loaded(QStringLiteral("frmDownLoad"))))
        page->ShowOptionIndicators();
    closingSteps();
}

void frmEnaDisRTC::closingSteps() {
    AppState& s = app().state;
    app().clock().processEvents();
    message(this, kStamped, kConfirmTitle);
    s.BusyGuard = 0;
    s.SyncClockChecked = 1;
}

} // namespace hvx
